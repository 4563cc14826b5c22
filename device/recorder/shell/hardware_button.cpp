/*
 * Gives each programmable button its label through a table indexed by the button's number.
 */
#include "recorder/shell/hardware_button.h"

#include <array>

namespace plx {

std::u16string_view HardwareButtonLabel(HardwareButton button) {
  // Entries stand in the order of the enum values, since the value itself is the index.
  static constexpr std::array<std::u16string_view, kHardwareButtonCount> kLabels = {
      u"Button 1:",   u"Button 2:",     u"Button 3:",       u"Button 4:",
      u"Upper Left:", u"Upper Right:",  u"Left Nav Pad:",   u"Right Nav Pad:",
      u"Up Nav Pad:", u"Down Nav Pad:", u"Center Nav Pad:", u"Side Button:",
  };
  int index = Index(button);
  if (index < 0 || index >= kHardwareButtonCount) return {};
  return kLabels[index];
}

}  // namespace plx
