// How a key event becomes a HardwareButton: key-down, key-up, hot key and launch key, by
// screen and handheld model. A result without a button leaves the key to the screen's
// ordinary handling.
#pragma once

#include <cstdint>
#include <optional>

#include "recorder/shell/device_profile.h"
#include "recorder/shell/hardware_button.h"

namespace plx {

using KeyCode = int;  // virtual key code

// The screen that asks.
enum class KeyScreen { Home, RecordPlayback };

// What a key-up means to the screen.
struct KeyUpResult {
  enum class Kind {
    NotHandled,  // left to the screen's ordinary handling
    Swallowed,   // the recorder's key, but it does nothing
    Pressed,     // runs button
  };
  Kind kind = Kind::NotHandled;
  HardwareButton button = HardwareButton::Button1;  // for Pressed

  static KeyUpResult NotHandled() { return {}; }
  static KeyUpResult Swallowed() { return {Kind::Swallowed}; }
  static KeyUpResult Pressed(HardwareButton b) { return {Kind::Pressed, b}; }
  bool operator==(const KeyUpResult&) const = default;
};

// The navigation pad and the soft keys; Return is the centre only on the record/playback
// screen.
std::optional<HardwareButton> TranslateKeyDown(KeyScreen screen, KeyCode key);

// The device's own keys, reported on release.
KeyUpResult TranslateKeyUp(KeyScreen screen, KeyCode key, const DeviceProfile& device);

// A hot-key message by its id less the screen's HotKeyBase. The screen acts on it only
// while its window is the foreground window.
std::optional<HardwareButton> TranslateHotKey(int idOffset, DeviceModel model);

// The key that started the program and was still held one second later.
std::optional<HardwareButton> TranslateLaunchKey(KeyCode key, bool isPalmTreo);

}  // namespace plx
