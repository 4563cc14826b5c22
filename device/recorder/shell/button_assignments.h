// The functions of the twelve buttons in one screen mode, as the recorder keeps them for
// the whole run and stores them in "ButtonSetup".
#pragma once

#include <array>
#include <cstdint>

#include "recorder/shell/button_function.h"
#include "recorder/shell/hardware_button.h"
#include "recorder/shell/screen_mode.h"

namespace plx {

inline constexpr std::int32_t kUnsetAssignmentMode = 9999;

struct ButtonAssignments {
  // Indexed by HardwareButton; 0 in a freshly made record.
  std::array<ButtonFunction, kHardwareButtonCount> functions{};
  std::int32_t mode = kUnsetAssignmentMode;  // the ScreenMode of this record
  // The three boxes of the Button Setup screen for this mode; nothing else reads them.
  bool defaultChecked = false;
  bool userDefinedChecked = false;
  bool saveChecked = false;
};

// The four records, indexed by ScreenMode.
using ButtonRecords = std::array<ButtonAssignments, kScreenModeCount>;

// The function of button in that mode's record.
ButtonFunction FunctionForButton(const ButtonRecords& records, ScreenMode mode,
                                 HardwareButton button);

}  // namespace plx
