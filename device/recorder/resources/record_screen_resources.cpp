/*
 * Builds the record screen's dialog, menu and two pictures and appends them to the shared resource
 * tables. The dialog joins two sources by control id: a constant table gives kind, text and style,
 * and the layout computed for the screen's size gives the rectangle and font. The pictures are
 * registered as functions, so adding the resources draws nothing; an image is made when its
 * function is called. Just the dialog depends on the screen's size.
 */
#include "recorder/resources/record_screen_resources.h"

#include <cmath>

#include "recorder/recordscreen/record_screen_ids.h"
#include "recorder/recordscreen/record_screen_layout.h"

namespace plx {

using namespace recordscreen;

namespace {

// Holds what stays the same on all screen sizes; a control's place comes from the layout.
struct ControlText {
  int id;
  ControlKind kind;
  const char16_t* text;
  unsigned style;
};

// The texts and styles are the starting state: the five labels from Recording to Playing begin
// hidden, as does the total suffix. The order of the rows becomes the order of the controls in the
// template.
constexpr ControlText kControls[] = {
    {kLocationLabel, ControlKind::kLabel, u"", 0},
    {kMenuButton, ControlKind::kButton, u"Menu", 0},
    {kNameField, ControlKind::kEdit, u"", kStyleBorder},
    {kRecordingLabel, ControlKind::kLabel, u"Recording :", kStyleHidden},
    {kPauseLabel, ControlKind::kLabel, u"Pause", kStyleHidden},
    {kReadyLabel, ControlKind::kLabel, u"Ready", kStyleHidden},
    {kRecordedLabel, ControlKind::kLabel, u"Recorded", kStyleHidden},
    {kPlayingLabel, ControlKind::kLabel, u"Playing:", kStyleHidden},
    {kTimeField, ControlKind::kLabel, u"00:00:00", 0},
    {kTotalSuffixField, ControlKind::kLabel, u"/00:00:00", kStyleHidden},
    {kAvailableCaption, ControlKind::kLabel, u"Avail.:", 0},
    {kAvailableField, ControlKind::kLabel, u"00:17:44", 0},
    {kAlarmStatusField, ControlKind::kLabel, u"Alarm Off", kStyleRight},
    {kAlarmButton, ControlKind::kImageButton, u"", 0},
    {kScaleCaption, ControlKind::kLabel, u"Scale :", 0},
    {kScaleField, ControlKind::kLabel, u"00:01", 0},
    {kTrackEndField, ControlKind::kLabel, u"00:00:00", kStyleRight},
    {kElapsedCopyField, ControlKind::kLabel, u"00:00:00", 0},
    {kVolumeCaption, ControlKind::kLabel, u"Volume :", 0},
    {kVolumeSlider, ControlKind::kTrackBar, u"", 0},
    {kMarkerButton, ControlKind::kImageButton, u"", 0},
    {kKeypadCenter, ControlKind::kImageButton, u"", 0},
    {kKeypadUp, ControlKind::kImageButton, u"", 0},
    {kKeypadDown, ControlKind::kImageButton, u"", 0},
    {kKeypadRight, ControlKind::kImageButton, u"", 0},
    {kKeypadLeft, ControlKind::kImageButton, u"", 0},
    {kKeypadButton1, ControlKind::kImageButton, u"", 0},
    {kKeypadButton2, ControlKind::kImageButton, u"", 0},
    {kKeypadUpperLeft, ControlKind::kImageButton, u"", 0},
    {kKeypadButton3, ControlKind::kImageButton, u"", 0},
    {kKeypadButton4, ControlKind::kImageButton, u"", 0},
    {kKeypadUpperRight, ControlKind::kImageButton, u"", 0},
};

}  // namespace

DialogTemplate RecordScreenDialogTemplate(int screenWidth, int screenHeight) {
  RecordScreenLayout layout = LayoutRecordScreen(screenWidth, screenHeight);
  DialogTemplate t;
  t.id = kDialogId;
  t.caption = kRecordScreenCaption;
  t.font = layout.font;
  t.style = kDialogTitleOk;
  // Each row is matched with the layout's rectangle for the same id, so a control added to the
  // table needs a place in the layout too.
  for (const ControlText& c : kControls) {
    t.controls.push_back({c.kind, c.id, c.text, layout.RectOf(c.id), c.style});
  }
  return t;
}

// A single top entry opens the popup. It carries command id 0, as the separator does, so neither
// has a command of its own.
MenuTemplate RecordScreenMenu() {
  return {kMenuId,
          {{u"Menu",
            0,
            0,
            {{u"Rename File", kMenuRenameFile},
             {u"Set Alarm", kMenuSetAlarm},
             {u"Audio Info", kMenuAudioInfo},
             {u"", 0, kMenuSeparator},
             {u"Email", kMenuEmail},
             {u"Beam", kMenuBeam}}}}};
}

// A dial: a dark ring with twelve marks around a red recording light.
Image DrawRecordingGraphic() {
  constexpr int kSize = 128;  // drawn at twice its 64-pixel size on the screen
  Image image = Image::Filled(kSize, kSize, Rgb(255, 255, 255));
  PaintImage(image, [](Painter& p) {
    // The centre is 64, so the outer disc has radius 62 and the inner one 56.
    const int c = kSize / 2;
    p.Ellipse(Rect::At(2, 2, kSize - 4, kSize - 4), Rgb(70, 74, 82), Rgb(236, 238, 242));
    p.Ellipse(Rect::At(8, 8, kSize - 16, kSize - 16), Rgb(150, 154, 162), Rgb(250, 250, 252));
    // Twelve marks stand 30 degrees apart and run from radius 50 to 58, across the edge of the
    // inner disc. For i = 0 the line goes from (114, 64) to (122, 64).
    for (int i = 0; i < 12; ++i) {
      double a = i * 3.1415926535 / 6;
      // The casts cut towards zero, which can pull a point less than a pixel towards the centre on
      // each axis.
      Point outer{c + static_cast<int>(58 * std::cos(a)), c + static_cast<int>(58 * std::sin(a))};
      Point inner{c + static_cast<int>(50 * std::cos(a)), c + static_cast<int>(50 * std::sin(a))};
      p.Line(inner, outer, Rgb(70, 74, 82), 3);
    }
    p.Ellipse(Rect::At(c - 12, c - 12, 24, 24), Rgb(150, 10, 10), Rgb(220, 30, 30));
  });
  return image;
}

Image DrawAlarmButton() {
  Image image = Image::Filled(40, 36, Rgb(255, 255, 255));
  PaintImage(image, [](Painter& p) {
    Color ink = Rgb(60, 64, 72);
    p.Ellipse(Rect::At(11, 4, 18, 22), ink, Rgb(250, 200, 60));
    // The bar from y 22 to 27 covers the bottom of the ellipse, which ends at 26, and so turns it
    // into a bell. All three shapes are centred on x = 20.
    p.FillRect(Rect::At(7, 22, 26, 5), ink);
    p.Ellipse(Rect::At(17, 27, 6, 6), ink, ink);
  });
  return image;
}

void AddRecordScreenResources(Resources& resources, int screenWidth, int screenHeight) {
  resources.dialogs.push_back(RecordScreenDialogTemplate(screenWidth, screenHeight));
  resources.menus.push_back(RecordScreenMenu());
  resources.bitmaps.push_back({kRecordingBitmapId, DrawRecordingGraphic});
  resources.bitmaps.push_back({kAlarmBitmapId, DrawAlarmButton});
}

}  // namespace plx
