/*
 * Supplies the dialogs and menus of the settings screens and the pictures of their buttons.
 * Templates come ready-made from the shell and are moved into the tables. Each bitmap is stored as
 * an id with a function that draws it later, so what such a function needs must outlive the call
 * that registers it. Most pictures go through Face, which paints the frame and fill and then lets
 * a callback add the glyph in the matching colour.
 */
#include "recorder/resources/settings_screen_resources.h"

#include "recorder/resources/drawing.h"
#include "recorder/shell/screen_mode.h"
#include "recorder/shell/settings_screen_ids.h"
#include "recorder/shell/settings_screen_layout.h"
#include "recorder/shell/settings_screen_templates.h"

namespace plx {
namespace {

using namespace settings;

constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kFrame = Rgb(150, 156, 170);
constexpr Color kFace = Rgb(226, 230, 238);

// A rounded face with a glyph; pressed: the glyph white on blue.
Image Face(int width, int height, bool pressed, const std::function<void(Painter&, Color)>& glyph) {
  // The painter callback holds references to this call's arguments, so it may run only until Face
  // returns.
  return art::Draw(width, height, kWhite, [&](Painter& p) {
    p.RoundRect(Rect{0, 0, width, height}, 3, kFrame, pressed ? art::kBlue : kFace);
    glyph(p, pressed ? kWhite : art::kInk);
  });
}

Image TextFace(std::u16string_view text, int width, int height, bool pressed) {
  return Face(width, height, pressed, [&](Painter& p, Color c) {
    art::CentredText(p, text, Rect{0, 0, width, height}, 11, c);
  });
}

// Ignores the colour Face offers and uses its own, which works because the face is always drawn
// unpressed.
Image Letter(std::u16string_view letter, Color color) {
  return Face(18, 22, false, [&](Painter& p, Color) {
    art::CentredText(p, letter, Rect{0, 0, 18, 22}, 13, color);
  });
}

// A small downward arrow: the menu buttons.
Image MenuArrow(bool pressed) {
  return art::Draw(10, 10, pressed ? art::kBlue : kFace, [pressed](Painter& p) {
    p.FrameRect(Rect{0, 0, 10, 10}, kFrame);
    art::FillTriangle(p, {2, 3}, {7, 3}, {5, 7}, pressed ? kWhite : art::kInk);
  });
}

// A keyboard: rows of keys.
Image Keyboard() {
  return Face(18, 22, false, [](Painter& p, Color c) {
    p.FrameRect(Rect{2, 7, 16, 16}, c);
    // Starts keys at x = 4, 7, 10 and 13; the last ends at 15, just inside the frame's right edge
    // at 16.
    for (int x = 4; x < 14; x += 3) p.FillRect(Rect{x, 9, x + 2, 11}, c);
    p.FillRect(Rect{5, 13, 13, 14}, c);
  });
}

Image Banner() {
  return art::Draw(186, 22, kWhite, [](Painter& p) {
    p.DrawText(u"Parlivox", Rect{6, 0, 186, 22}, Font{u"DejaVu Sans", 15, true, false, true},
               art::kBlue, kTextLeft | kTextVCenter);
    // The dot has a fixed place, so a change to the text or its font may need a new x here.
    p.Ellipse(Rect{92, 7, 100, 15}, art::kRed, art::kRed);
  });
}

}  // namespace

void AddSettingsScreenResources(Resources& resources, const DeviceInfo& screen) {
  for (DialogTemplate& dialog : SettingsScreenTemplates(screen)) {
    resources.dialogs.push_back(std::move(dialog));
  }
  for (MenuTemplate& menu : SettingsScreenMenus()) resources.menus.push_back(std::move(menu));
  auto add = [&](int id, std::function<Image()> make) {
    resources.bitmaps.push_back({id, std::move(make)});
  };
  add(kOkBitmap, [] { return TextFace(u"OK", 55, 24, false); });
  add(kOkPressedBitmap, [] { return TextFace(u"OK", 55, 24, true); });
  add(kSystemInfoBitmap, [] { return Letter(u"i", art::kBlue); });
  add(kTutorialBitmap, [] { return Letter(u"?", art::kGreen); });
  add(kTemplateHelpBitmap, [] { return Letter(u"?", art::kGreen); });
  add(kKeyboardBitmap, [] { return Keyboard(); });
  add(kMenuArrowBitmap, [] { return MenuArrow(false); });
  add(kMenuArrowPressedBitmap, [] { return MenuArrow(true); });
  add(kBannerBitmap, [] { return Banner(); });
  // The position in this list decides the bitmap ids of a tab, so the order must match the
  // numbering of the modes.
  const char16_t* tabs[kScreenModeCount] = {u"Home", u"Idle", u"Record", u"Play"};
  // Each tab is drawn at the size it has on this screen.
  const Rect tab = LayoutButtonSetup(screen.screenWidth, screen.screenHeight).RectOf(kHomeTab);
  // The Home tab's size is used for all the tabs, so the layout has to keep them equal.
  const int width = tab.right - tab.left;
  const int height = tab.bottom - tab.top;
  for (int m = 0; m < kScreenModeCount; ++m) {
    // Ids run in pairs, normal then pressed: m = 2 gives kFirstTabBitmap + 4 and + 5. The captures
    // are copies because the locals are gone when the function runs; the copied text pointer leads
    // to a string literal, which stays valid.
    add(kFirstTabBitmap + 2 * m,
        [=, text = tabs[m]] { return TextFace(text, width, height, false); });
    add(kFirstTabBitmap + 2 * m + 1,
        [=, text = tabs[m]] { return TextFace(text, width, height, true); });
  }
}

}  // namespace plx
