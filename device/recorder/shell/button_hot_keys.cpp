/*
 * Chooses the application keys to claim on a device and registers or releases them through the
 * keyboard. Both operations derive their ids from the same group, so they must be given the same
 * base and device profile. Registration depends on the current assignments; release does not.
 */
#include "recorder/shell/button_hot_keys.h"

#include <algorithm>

#include "platform/context.h"

namespace plx {
namespace {

using B = HardwareButton;

// Application keys past App8.
constexpr KeyCode kKeyApp10 = 0xCA;
constexpr KeyCode kKeyApp11 = 0xCB;
constexpr KeyCode kKeyApp12 = 0xCC;

KeyCode OtherModelsSideKey(DeviceModel model) {
  switch (model) {
    case kModelHtc:
    case kModelArte:
      return kKeyApp6;
    case kModelPh20b:
      return kKeyApp8;
    case kModelHpIpaqH5000:
      return kKeyF6;
    case kModelKaiser:
      return kKeyOemE9;
    default:
      return kKeyApp5;
  }
}

}  // namespace

std::vector<ButtonHotKey> ButtonHotKeyGroup(const DeviceProfile& device) {
  if (device.isPalmTreo) {
    // Treo groups use only offsets 0, 1 and 4, so with base 4000 the ids are 4000, 4001 and 4004.
    KeyCode side = device.model == kModelPalmTreo800w ? kKeyApp6 : kKeyApp3;
    return {{B::Button2, 1, kKeyApp1}, {B::Button3, 0, kKeyApp2}, {B::SideButton, 4, side}};
  }
  if (device.model == kModelHpIpaqHw) {
    // Button 2 decides two keys here, offsets 0 and 5; leaving it to the handheld skips both.
    return {{B::Button1, 1, kKeyApp1},  {B::Button2, 0, kKeyApp2},  {B::SideButton, 4, kKeyApp3},
            {B::Button3, 3, kKeyApp10}, {B::Button2, 5, kKeyApp11}, {B::Button4, 2, kKeyApp12}};
  }
  return {{B::SideButton, 4, OtherModelsSideKey(device.model)},
          {B::Button1, 2, kKeyApp1},
          {B::Button2, 1, kKeyApp2},
          {B::Button3, 0, kKeyApp3},
          {B::Button4, 3, kKeyApp4}};
}

void RegisterButtonHotKeys(Keyboard& keyboard, WindowHandle window, int hotKeyBase,
                           const ButtonAssignments& assignments, const DeviceProfile& device) {
  for (const ButtonHotKey& hotKey : ButtonHotKeyGroup(device)) {
    if (assignments.functions[Index(hotKey.decidingButton)] == ButtonFunction::PpcPreferences) {
      continue;
    }
    keyboard.RegisterHotKey(window, hotKeyBase + hotKey.offset, kModWindows, hotKey.key);
  }
}

void UnregisterButtonHotKeys(Keyboard& keyboard, WindowHandle window, int hotKeyBase,
                             const DeviceProfile& device) {
  // Assignments can change after registration, so the whole group is released without asking which
  // keys were skipped.
  std::vector<ButtonHotKey> group = ButtonHotKeyGroup(device);
  // 5 is the highest offset in the groups above; a larger one needs a higher bound, or its key
  // would stay registered.
  for (int offset = 0; offset <= 5; ++offset) {
    bool used = std::any_of(group.begin(), group.end(),
                            [offset](const ButtonHotKey& k) { return k.offset == offset; });
    if (used) keyboard.UnregisterHotKey(window, hotKeyBase + offset);
  }
}

}  // namespace plx
