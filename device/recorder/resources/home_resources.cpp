/*
 * Describes the splash and the home screen as data: dialog templates with their control positions,
 * two menus, and bitmaps drawn in code. The bar's images share BarButton, which paints the face
 * and hands the glyph its colour. AddSplashResources and AddHomeResources append to the same
 * Resources but do not depend on each other, so either can be called first. Bitmaps are stored as
 * functions, and the drawing happens when one of them is called.
 */
#include "recorder/resources/home_resources.h"

#include "recorder/home/home_screen_ids.h"
#include "recorder/resources/drawing.h"
#include "recorder/shell/splash_screen_ids.h"

namespace plx {
namespace {

using namespace home;

// Puts the arguments into the field order of ControlTemplate, so that the tables below can leave
// out style and text.
ControlTemplate Control(ControlKind kind, int id, Rect rect, unsigned style = 0,
                        std::u16string text = u"") {
  return {kind, id, std::move(text), rect, style};
}

// The controls are placed for 240 x 320; the screen moves them for its size.
DialogTemplate HomeDialog() {
  DialogTemplate d;
  d.id = kDialogId;
  d.caption = u"Parlivox";
  d.style = kDialogTitleOk;
  d.font = Font{u"Tahoma", 12};
  using K = ControlKind;
  // The hidden Menu and File buttons lie over the mode button and the drop-downs, so showing one
  // group means hiding the other. The three buttons on the right fill the bar exactly, from 192 to
  // 240. The list ends at 26 + 212 = 238, where the keypad picture begins; moving one means moving
  // the other.
  d.controls = {
      Control(K::kImageButton, kMenuModeButton, Rect::At(0, 1, 22, 22)),
      Control(K::kImageButton, kSystemMenuButton, Rect::At(0, 1, 56, 22), kStyleHidden),
      Control(K::kImageButton, kFileMenuButton, Rect::At(58, 1, 56, 22), kStyleHidden),
      Control(K::kDropDown, kStorageBox, Rect::At(24, 1, 70, 22)),
      Control(K::kDropDown, kFolderBox, Rect::At(92, 1, 100, 22)),
      Control(K::kImageButton, kDeleteButton, Rect::At(192, 1, 16, 22)),
      Control(K::kImageButton, kSystemInfoButton, Rect::At(208, 1, 16, 22)),
      Control(K::kImageButton, kHelpButton, Rect::At(224, 1, 16, 22)),
      Control(K::kListView, kList, Rect::At(0, 26, 240, 212), kStyleOwnerDraw),
      Control(K::kPicture, kKeypadPicture, Rect::At(0, 238, 240, 56)),
  };
  return d;
}

DialogTemplate SplashDialog() {
  DialogTemplate d;
  d.id = kSplashDialogId;
  d.caption = u"Parlivox";
  using K = ControlKind;
  // Both pictures start at the top left corner and only the tall one is visible at first; a screen
  // that wants the short one must swap them. The texts start at 206, below the tall picture's 200
  // rows.
  d.controls = {
      Control(K::kPicture, kSplashTallPicture, Rect::At(0, 0, 240, 200)),
      Control(K::kPicture, kSplashShortPicture, Rect::At(0, 0, 240, 120), kStyleHidden),
      Control(K::kLabel, kSplashVersionText, Rect::At(0, 206, 240, 18), kStyleCenter,
              u"Version 4.2"),
      Control(K::kLabel, kSplashPlatformText, Rect::At(0, 226, 240, 18), kStyleCenter,
              u"POCKET PC"),
      Control(K::kLabel, kSplashLoadingText, Rect::At(0, 250, 240, 18), kStyleCenter | kStyleHidden,
              u"Loading files, Please wait..."),
  };
  return d;
}

MenuTemplate SystemMenu() {
  // One top entry with id 0, which carries no command of its own, holds the real items. A
  // separator has an empty text and id 0 too, so 0 must not be used for a command.
  return {kSystemMenuId,
          {{u"SystemInfo",
            0,
            0,
            {{u"Preferences", kCmdPreferences},
             {u"Button Setup", kCmdButtonSetup},
             {u"", 0, kMenuSeparator},
             {u"System", kCmdSystem},
             {u"Help", kCmdHelp},
             {u"About", kCmdAbout},
             {u"Companion Products", kCmdCompanionProducts}}}}};
}

MenuTemplate FileMenu() {
  // Built like the system menu; the separators split the items into work on files, work on
  // folders, and sending.
  return {kFileMenuId,
          {{u"File",
            0,
            0,
            {{u"Audio Info", kCmdAudioInfo},
             {u"Rename File", kCmdRenameFile},
             {u"Delete File", kCmdDeleteFile},
             {u"Delete All Files", kCmdDeleteAllFiles},
             {u"Move File", kCmdMoveFile},
             {u"", 0, kMenuSeparator},
             {u"Create Folder", kCmdCreateFolder},
             {u"Delete Folder", kCmdDeleteFolder},
             {u"", 0, kMenuSeparator},
             {u"Email as Attachment ", kCmdEmail},
             {u"Beam File", kCmdBeam}}}}};
}

// A bar button: a light face with a glyph, or pressed: the glyph white on blue.
Image BarButton(int width, bool pressed, const std::function<void(Painter&, Color)>& glyph) {
  // The glyph is painted after the face, or the face would cover it. It receives white or ink to
  // suit the face; a glyph with a fixed colour, such as the delete cross, ignores that argument.
  return art::Draw(width, 22, Rgb(255, 255, 255), [&](Painter& p) {
    const Color face = pressed ? art::kBlue : Rgb(226, 230, 238);
    p.RoundRect(Rect{0, 0, width, 22}, 3, Rgb(150, 156, 170), face);
    glyph(p, pressed ? Rgb(255, 255, 255) : art::kInk);
  });
}

Image TextButton(std::u16string_view text, bool pressed) {
  // The word is centred in the left 46 of the 56 pixels, which leaves room for the small arrow
  // pointing down at the right.
  return BarButton(56, pressed, [&](Painter& p, Color c) {
    art::CentredText(p, text, Rect{0, 0, 46, 22}, 11, c);
    art::FillTriangle(p, {44, 9}, {52, 9}, {48, 14}, c);
  });
}

Image MenuModeImage(int width) {
  return BarButton(width, false, [&](Painter& p, Color c) {
    // Bars 13 wide and centred: at width 22 they run from 5 to 18. Six rows stay free above the
    // first and below the last.
    for (int y : {6, 10, 14}) p.FillRect(Rect{width / 2 - 6, y, width / 2 + 7, y + 2}, c);
  });
}

Image DeleteImage(int width) {
  return BarButton(width, false, [&](Painter& p, Color) {
    // The cross keeps its size and only its centre moves with the width: columns 4 to 12 on a
    // button 16 wide, 9 to 17 on one 26 wide.
    const int cx = width / 2;
    p.Line({cx - 4, 7}, {cx + 4, 15}, art::kRed, 2);
    p.Line({cx + 4, 7}, {cx - 4, 15}, art::kRed, 2);
  });
}

Image LetterImage(std::u16string_view letter, Color color) {
  return BarButton(16, false, [&](Painter& p, Color) {
    art::CentredText(p, letter, Rect{0, 0, 16, 22}, 13, color);
  });
}

// The small images in the list's rows and headers.
Image FolderRowImage() {
  // The magenta background stays in the image here and in RecordingRowImage, whereas SortImage
  // cuts its own out.
  return art::Draw(14, 12, Rgb(255, 0, 255), [](Painter& p) {
    p.FillRect(Rect{0, 1, 6, 3}, Rgb(214, 170, 40));
    p.FillRect(Rect{0, 3, 14, 12}, Rgb(240, 196, 64));
    p.FrameRect(Rect{0, 3, 14, 12}, Rgb(170, 130, 20));
  });
}

Image RecordingRowImage() {
  return art::Draw(14, 12, Rgb(255, 0, 255), [](Painter& p) {
    for (int i = 0; i < 6; ++i) {
      const int heights[] = {4, 8, 11, 7, 9, 5};
      const int x = 1 + i * 2;
      // Bars are centred on row 6, and an odd height puts its extra row below: 11 covers rows 1 to
      // 11, five above the centre row and five beneath it.
      p.FillRect(Rect{x, 6 - heights[i] / 2, x + 1, 6 + (heights[i] + 1) / 2}, art::kBlue);
    }
  });
}

Image SortImage(bool up) {
  // The background colour passed to Draw and the key given to WithTransparent must be the same, or
  // the arrow keeps a magenta box.
  return art::WithTransparent(
      art::Draw(8, 8, Rgb(255, 0, 255),
                [up](Painter& p) {
                  if (up) {
                    art::FillTriangle(p, {4, 1}, {0, 6}, {7, 6}, Rgb(80, 80, 90));
                  } else {
                    art::FillTriangle(p, {4, 6}, {0, 1}, {7, 1}, Rgb(80, 80, 90));
                  }
                }),
      Rgb(255, 0, 255));
}

// The splash's artwork: the program's name over a sound wave, in two heights.
Image SplashImage(int height) {
  return art::Draw(240, height, Rgb(255, 255, 255), [height](Painter& p) {
    // The measures follow from the height, so one function serves both pictures: the wave's middle
    // is at 110 for height 200 and at 66 for 120.
    const int mid = height * 11 / 20;
    for (int i = 0; i < 40; ++i) {
      const int x = 20 + i * 5;
      // The product is formed before the division by 11, which keeps the small steps. At height
      // 200 the half height runs from 3 to 40, at 120 from 2 to 24.
      const int amplitude = (height / 5) * (1 + (i * 7 % 11)) / 11;
      p.FillRect(Rect{x, mid - amplitude, x + 3, mid + amplitude}, Rgb(200, 214, 240));
    }
    // Name, text and dot are painted after the bars, so they lie on top wherever they overlap
    // them.
    Font name{u"DejaVu Sans", height / 5, true};
    p.DrawText(u"Parlivox", Rect{0, height / 8, 240, height / 8 + height / 4}, name, art::kBlue,
               kTextCenter | kTextVCenter);
    art::CentredText(p, u"Dictation for your handheld", Rect{0, height - 28, 240, height - 8}, 11,
                     art::kInk, false);
    p.Ellipse(Rect{108, mid - 12, 132, mid + 12}, art::kRed, art::kRed);
  });
}

}  // namespace

void AddSplashResources(Resources& resources) {
  resources.dialogs.push_back(SplashDialog());
  resources.bitmaps.push_back({kSplashTallBitmap, [] { return SplashImage(200); }});
  resources.bitmaps.push_back({kSplashShortBitmap, [] { return SplashImage(120); }});
}

void AddHomeResources(Resources& resources) {
  resources.dialogs.push_back(HomeDialog());
  resources.menus.push_back(SystemMenu());
  resources.menus.push_back(FileMenu());
  // Takes the function by value and moves it into the list, so the entry owns it after this call
  // has returned.
  auto add = [&](int id, std::function<Image()> make) {
    resources.bitmaps.push_back({id, std::move(make)});
  };
  add(kMenuModeBitmap, [] { return MenuModeImage(22); });
  add(kMenuModeBitmapSquare, [] { return MenuModeImage(22); });
  add(kSystemMenuBitmap, [] { return TextButton(u"Menu", false); });
  add(kSystemMenuPressedBitmap, [] { return TextButton(u"Menu", true); });
  add(kFileMenuBitmap, [] { return TextButton(u"File", false); });
  add(kFileMenuPressedBitmap, [] { return TextButton(u"File", true); });
  add(kDeleteBitmap, [] { return DeleteImage(16); });
  // Only the delete button gets wider in its square variant; the menu mode image is 22 wide under
  // both ids.
  add(kDeleteBitmapSquare, [] { return DeleteImage(26); });
  add(kSystemInfoBitmap, [] { return LetterImage(u"i", art::kBlue); });
  add(kHelpBitmap, [] { return LetterImage(u"?", art::kGreen); });
  add(kFolderRowBitmap, [] { return FolderRowImage(); });
  add(kRecordingRowBitmap, [] { return RecordingRowImage(); });
  add(kSortUpBitmap, [] { return SortImage(true); });
  add(kSortDownBitmap, [] { return SortImage(false); });
}

}  // namespace plx
