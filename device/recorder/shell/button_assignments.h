// The functions of the twelve buttons in one screen mode, as the recorder keeps them for
// the whole run and stores them in "ButtonSetup".
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/database_record.h"
#include "platform/store.h"
#include "recorder/shell/button_function.h"
#include "recorder/shell/hardware_button.h"
#include "recorder/shell/screen_mode.h"

namespace plx {

inline constexpr std::int32_t kUnsetAssignmentMode = 9999;

// A record of "ButtonSetup" has 16 properties: the twelve functions (in the stored button
// order, Center before Down), the mode, then userDefinedChecked, defaultChecked and
// saveChecked. Property ids are number * 65536 + type (3: 32-bit, 11: bool). A record is
// read back by position: the n-th property fills the n-th field.
inline constexpr std::size_t kButtonSetupPropertyCount = 16;

// The buttons whose functions are properties 0 to 11, in that order.
inline constexpr std::array<HardwareButton, kHardwareButtonCount> kStoredButtonOrder = {
    HardwareButton::LeftNavPad,   HardwareButton::RightNavPad, HardwareButton::UpNavPad,
    HardwareButton::CenterNavPad, HardwareButton::DownNavPad,  HardwareButton::UpperLeft,
    HardwareButton::UpperRight,   HardwareButton::Button1,     HardwareButton::Button2,
    HardwareButton::Button3,      HardwareButton::Button4,     HardwareButton::SideButton,
};

class ButtonAssignments : public DatabaseRecord {
 public:
  // A stored record that lacks one of its twelve functions or its mode (too short, or a
  // property of another type there) keeps the unset mode, so no mode takes it. Missing
  // check flags read as false.
  void FromProperties(const std::vector<PropertyValue>& properties, plx::ObjectId id) override;
  std::vector<PropertyValue> ToProperties() const override;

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
