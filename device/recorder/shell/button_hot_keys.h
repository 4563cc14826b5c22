// The hot keys a screen registers so that the handheld's application buttons reach the
// recorder instead of starting their usual programs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/keys.h"
#include "platform/window_handle.h"
#include "recorder/shell/button_assignments.h"
#include "recorder/shell/device_profile.h"
#include "recorder/shell/hardware_button.h"
#include "recorder/shell/key_translation.h"

namespace plx {

class Keyboard;

// The id ranges of the two screens.
inline constexpr int kHomeHotKeyBase = 4000;
inline constexpr int kRecordScreenHotKeyBase = 400;

// One hot key of a device's group: registered with id HotKeyBase + offset when the
// function of decidingButton is not PPC Preferences.
struct ButtonHotKey {
  HardwareButton decidingButton;
  int offset;
  KeyCode key;
  bool operator==(const ButtonHotKey&) const = default;
};

// The group of the device, in registration order: Treo, model 4, or every other model.
std::vector<ButtonHotKey> ButtonHotKeyGroup(const DeviceProfile& device);

// Registers, through keyboard, the group's hot keys with the Windows modifier
// for the buttons of assignments (the record of the screen's mode) that are not left to the
// handheld. A key another program holds fails silently, and that button keeps the
// handheld's own behaviour.
void RegisterButtonHotKeys(Keyboard& keyboard, WindowHandle window, int hotKeyBase,
                           const ButtonAssignments& assignments, const DeviceProfile& device);

// Unregisters every id from hotKeyBase to hotKeyBase + 5 that the device's group uses.
void UnregisterButtonHotKeys(Keyboard& keyboard, WindowHandle window, int hotKeyBase,
                             const DeviceProfile& device);

}  // namespace plx
