#include "recorder/shell/button_assignments.h"

namespace plx {

ButtonFunction FunctionForButton(const ButtonRecords& records, ScreenMode mode,
                                 HardwareButton button) {
  auto modeIndex = static_cast<std::int32_t>(mode);
  int buttonIndex = Index(button);
  if (!IsScreenMode(modeIndex) || buttonIndex < 0 || buttonIndex >= kHardwareButtonCount) {
    return ButtonFunction{};
  }
  return records[modeIndex].functions[buttonIndex];
}

}  // namespace plx
