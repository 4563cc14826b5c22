#include "recorder/shell/button_hot_keys.h"

#include <algorithm>

namespace plx {
namespace {

using B = HardwareButton;

KeyCode OtherModelsSideKey(DeviceModel model) {
  switch (model) {
    case kModelHtc:
    case kModelArte:
      return 0xC6;
    case kModelPh20b:
      return 0xC8;
    case kModelHpIpaqH5000:
      return 0x75;
    case kModelKaiser:
      return 0xE9;
    default:
      return 0xC5;
  }
}

}  // namespace

std::vector<ButtonHotKey> ButtonHotKeyGroup(const DeviceProfile& device) {
  if (device.isPalmTreo) {
    KeyCode side = device.model == kModelPalmTreo800w ? 0xC6 : 0xC3;
    return {{B::Button2, 1, 0xC1}, {B::Button3, 0, 0xC2}, {B::SideButton, 4, side}};
  }
  if (device.model == kModelHpIpaqHw) {
    return {{B::Button1, 1, 0xC1}, {B::Button2, 0, 0xC2}, {B::SideButton, 4, 0xC3},
            {B::Button3, 3, 0xCA}, {B::Button2, 5, 0xCB}, {B::Button4, 2, 0xCC}};
  }
  return {{B::SideButton, 4, OtherModelsSideKey(device.model)},
          {B::Button1, 2, 0xC1},
          {B::Button2, 1, 0xC2},
          {B::Button3, 0, 0xC3},
          {B::Button4, 3, 0xC4}};
}

void RegisterButtonHotKeys(HotKeyRegistrar& registrar, WindowHandle window, int hotKeyBase,
                           const ButtonAssignments& assignments, const DeviceProfile& device) {
  for (const ButtonHotKey& hotKey : ButtonHotKeyGroup(device)) {
    if (assignments.functions[Index(hotKey.decidingButton)] == ButtonFunction::PpcPreferences) {
      continue;
    }
    registrar.RegisterHotKey(window, hotKeyBase + hotKey.offset, kHotKeyModifierWin, hotKey.key);
  }
}

void UnregisterButtonHotKeys(HotKeyRegistrar& registrar, WindowHandle window, int hotKeyBase,
                             const DeviceProfile& device) {
  std::vector<ButtonHotKey> group = ButtonHotKeyGroup(device);
  for (int offset = 0; offset <= 5; ++offset) {
    bool used = std::any_of(group.begin(), group.end(),
                            [offset](const ButtonHotKey& k) { return k.offset == offset; });
    if (used) registrar.UnregisterHotKey(window, hotKeyBase + offset);
  }
}

}  // namespace plx
