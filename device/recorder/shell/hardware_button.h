// The twelve programmable buttons of the handheld.
#pragma once

#include <cstdint>
#include <string_view>

namespace plx {

enum class HardwareButton : std::int32_t {
  Button1 = 0,  // Buttons 1 to 4 are the handheld's application buttons
  Button2 = 1,
  Button3 = 2,
  Button4 = 3,
  UpperLeft = 4,   // left soft key
  UpperRight = 5,  // right soft key
  LeftNavPad = 6,
  RightNavPad = 7,
  UpNavPad = 8,
  DownNavPad = 9,
  CenterNavPad = 10,
  SideButton = 11,
};

inline constexpr int kHardwareButtonCount = 12;

constexpr int Index(HardwareButton button) { return static_cast<int>(button); }

// The label of the button on the Button Setup screen, such as "Button 1:".
std::u16string_view HardwareButtonLabel(HardwareButton button);

constexpr bool IsSoftKey(HardwareButton button) {
  return button == HardwareButton::UpperLeft || button == HardwareButton::UpperRight;
}

constexpr bool IsApplicationButton(HardwareButton button) {
  return Index(button) >= Index(HardwareButton::Button1) &&
         Index(button) <= Index(HardwareButton::Button4);
}

}  // namespace plx
