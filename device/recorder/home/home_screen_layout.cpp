/*
 * Works out every rectangle of the home screen from the screen size alone, and maps hardware
 * buttons to the control ids of their on-screen tap areas and back. One constant table feeds both
 * the tap rectangles and the two lookups, so a button's position and id change together. Nothing
 * is stored between calls.
 */
#include "recorder/home/home_screen_layout.h"

#include "recorder/home/home_screen_ids.h"
#include "recorder/shell/keypad_bitmap_ids.h"

namespace plx {
namespace {

constexpr int kTopBar = 26;

struct TapCentre {
  HardwareButton button;
  int id;
  int x;
  int fromBottom;  // the centre lies at H - fromBottom
  int width;
  int height;
};

constexpr TapCentre kTapCentres[] = {
    {HardwareButton::Button1, home::kTapButton1, 22, 39, 30, 18},
    {HardwareButton::Button2, home::kTapButton2, 60, 39, 30, 18},
    {HardwareButton::Button3, home::kTapButton3, 179, 39, 30, 18},
    {HardwareButton::Button4, home::kTapButton4, 216, 39, 30, 18},
    {HardwareButton::UpperLeft, home::kTapUpperLeft, 39, 64, 36, 16},
    {HardwareButton::UpperRight, home::kTapUpperRight, 201, 64, 36, 16},
    {HardwareButton::LeftNavPad, home::kTapLeft, 93, 52, 24, 16},
    {HardwareButton::RightNavPad, home::kTapRight, 145, 52, 24, 16},
    {HardwareButton::UpNavPad, home::kTapUp, 120, 68, 24, 16},
    {HardwareButton::DownNavPad, home::kTapDown, 120, 35, 24, 16},
    {HardwareButton::CenterNavPad, home::kTapCenter, 120, 51, 24, 16},
    {HardwareButton::SideButton, home::kTapSideButton, -100, 0, 24, 16},
};

}  // namespace

HomeLayout LayoutHomeScreen(int w, int h) {
  HomeLayout l;
  l.square = w == 320 && h == 320;
  // Centres the 240-pixel tap pattern on a wider screen. At 320 x 320 the same offset, (320 - 240)
  // / 2 = 40, is added as a constant instead.
  const int shift = w > 240 ? (w - 240) / 2 : 0;
  const int bar = kHomeBarHeight;
  l.menuModeButton = Rect::At(0, 1, 22, bar - 2);
  l.systemMenuButton = Rect::At(0, 1, 56, bar - 2);
  l.fileMenuButton = Rect::At(58, 1, 56, bar - 2);
  const int storageWidth = l.square ? 105 : 70;
  const int folderWidth = l.square ? 115 : 100;
  l.storageBox = Rect::At(24, 1, storageWidth, bar - 2);
  // Overlaps the storage box by two pixels. On a 240-pixel screen the storage box spans 24 to 94
  // and this one 92 to 192, exactly where the delete button begins (240 - 3 * 16 = 192), so
  // widening either box needs room taken elsewhere.
  l.folderBox = Rect::At(l.storageBox.right - 2, 1, folderWidth, bar - 2);
  // The three icon buttons share what is left at the right end.
  const int iconWidth = 16;
  l.helpButton = Rect::At(w - iconWidth, 1, iconWidth, bar - 2);
  l.systemInfoButton =
      Rect::At(l.helpButton.left - iconWidth - (l.square ? 6 : 0), 1, iconWidth, bar - 2);
  const int deleteWidth = l.square ? 26 : 16;
  l.deleteButton =
      Rect::At(l.systemInfoButton.left - deleteWidth - (l.square ? 6 : 0), 1, deleteWidth, bar - 2);
  l.separatorY = bar + 1;
  const int keypadTop = h - kTopBar - kKeypadHeight;
  l.keypad = Rect::At(0, keypadTop, l.square ? 320 : 240, kKeypadHeight);
  // These are edges, not a size: the list runs from just under the separator down to the keypad.
  l.list = Rect{0, bar + 2, w, keypadTop};
  l.keypadBitmap = l.square ? kKeypadBitmapSquare : kKeypadBitmap;
  l.deleteBitmap = l.square ? home::kDeleteBitmapSquare : home::kDeleteBitmap;
  l.menuModeBitmap = l.square ? home::kMenuModeBitmapSquare : home::kMenuModeBitmap;
  for (const TapCentre& t : kTapCentres) {
    const int cx = t.x + (l.square ? 40 : 0) + (l.square ? 0 : shift);
    // A fromBottom of 0 marks a button with no place on the screen and puts its area above the
    // window. Button1 at 240 x 320 gets centre (22, 281), hence x 7 to 37 and y 272 to 290.
    const int cy = t.fromBottom == 0 ? -100 : h - t.fromBottom;
    l.tapAreas[Index(t.button)] = Rect::At(cx - t.width / 2, cy - t.height / 2, t.width, t.height);
  }
  return l;
}

int TapAreaId(HardwareButton button) {
  for (const TapCentre& t : kTapCentres) {
    if (t.button == button) return t.id;
  }
  return 0;
}

// On false, *button is left untouched, so callers must test the result first.
bool ButtonOfTapArea(int id, HardwareButton* button) {
  for (const TapCentre& t : kTapCentres) {
    if (t.id == id) {
      *button = t.button;
      return true;
    }
  }
  return false;
}

}  // namespace plx
