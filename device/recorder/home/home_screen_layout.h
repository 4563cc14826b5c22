// Where the home screen's controls lie on each screen size, in the window's client pixels
// (the window starts below the 26-pixel top bar and is as high as the screen, so the
// screen's bottom edge is at client y H - 26).
#pragma once

#include <array>

#include "platform/ui_geometry.h"
#include "recorder/shell/hardware_button.h"

namespace plx {

inline constexpr int kHomeBarHeight = 24;

struct HomeLayout {
  bool square = false;  // 320 x 320
  Rect menuModeButton, systemMenuButton, fileMenuButton;
  Rect storageBox, folderBox;
  Rect deleteButton, systemInfoButton, helpButton;
  int separatorY = 0;
  Rect list;
  Rect keypad;
  // Indexed by HardwareButton; the side button's area lies off screen.
  std::array<Rect, kHardwareButtonCount> tapAreas;
  int deleteBitmap = 0, menuModeBitmap = 0, keypadBitmap = 0;
};

HomeLayout LayoutHomeScreen(int screenWidth, int screenHeight);

// The control id of a button's tap area, and the button of a tap-area id (none: false).
int TapAreaId(HardwareButton button);
bool ButtonOfTapArea(int id, HardwareButton* button);

}  // namespace plx
