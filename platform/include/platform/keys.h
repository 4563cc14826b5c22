// Keys of the handheld: virtual key codes, synthesized key events, key state and hot keys.
//
// The host keyboard stands for the handheld's buttons through a key map (device.ini,
// section [keys], one "HOSTKEY = CODE" line each; CODE is a number or a key name below).
// The default map:
//   arrows -> Left, Up, Right, Down (0x25..0x28)   Return, Enter -> Return (0x0D)
//   Space -> Action (0x86)                         F1, F2 -> SoftLeft, SoftRight (0x70, 0x71)
//   F3, F4 -> 0x72, 0x73     Insert -> F6 (0x75)   F5..F12 -> App1..App8 (0xC1..0xC8)
//   Home -> 0xCA, End -> 0xCB, PgUp -> 0xCC        PgDown -> 0xE9, Pause -> Power (0xDF)
//   Meta -> Windows (0x5B)   Escape, Backspace, Tab, Delete, letters, digits as themselves
// Host key names are those of the host's key names ("F5", "Space", "PgUp", "1", "A").
// A key the foreground window does not take in OnKeyDown goes on to the focused control
// as the host key it was. Keys nobody takes reach the shell. An application key starts
// its program (device.ini [appkeys]) through the program's Processes; a key with none, or
// a program that does not start, is said on standard error ("Shell: App2 starts nothing",
// "Shell: App2 cannot start PATH"), and so is what the shell would do for the Windows key
// pressed alone and the power key ("Shell: Start menu", "Shell: power key").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window_handle.h"

namespace plx {

class IniFile;

inline constexpr int kKeyBack = 0x08;
inline constexpr int kKeyTab = 0x09;
inline constexpr int kKeyReturn = 0x0D;
inline constexpr int kKeyShift = 0x10;
inline constexpr int kKeyControl = 0x11;
inline constexpr int kKeyAlt = 0x12;
inline constexpr int kKeyEscape = 0x1B;
inline constexpr int kKeySpace = 0x20;
inline constexpr int kKeyPageUp = 0x21;
inline constexpr int kKeyPageDown = 0x22;
inline constexpr int kKeyEnd = 0x23;
inline constexpr int kKeyHome = 0x24;
inline constexpr int kKeyLeft = 0x25;
inline constexpr int kKeyUp = 0x26;
inline constexpr int kKeyRight = 0x27;
inline constexpr int kKeyDown = 0x28;
inline constexpr int kKeyDelete = 0x2E;
// '0'..'9' are 0x30..0x39, 'A'..'Z' 0x41..0x5A.
inline constexpr int kKeyWindows = 0x5B;  // the left Windows key: the Start menu
inline constexpr int kKeyF1 = 0x70;       // the left soft key
inline constexpr int kKeyF2 = 0x71;       // the right soft key
inline constexpr int kKeyF3 = 0x72;
inline constexpr int kKeyF4 = 0x73;
inline constexpr int kKeyF5 = 0x74;
inline constexpr int kKeyF6 = 0x75;
inline constexpr int kKeyAction = 0x86;  // the centre of the navigation pad
inline constexpr int kKeyApp1 = 0xC1;    // application keys App1 .. App15 are 0xC1 .. 0xCF
inline constexpr int kKeyApp2 = 0xC2;
inline constexpr int kKeyApp3 = 0xC3;
inline constexpr int kKeyApp4 = 0xC4;
inline constexpr int kKeyApp5 = 0xC5;
inline constexpr int kKeyApp6 = 0xC6;
inline constexpr int kKeyApp7 = 0xC7;
inline constexpr int kKeyApp8 = 0xC8;
inline constexpr int kKeyPower = 0xDF;
inline constexpr int kKeyOemE9 = 0xE9;

// Hot-key modifiers; kModKeyUp marks the release in a hot-key message.
inline constexpr unsigned kModAlt = 0x0001;
inline constexpr unsigned kModControl = 0x0002;
inline constexpr unsigned kModShift = 0x0004;
inline constexpr unsigned kModWindows = 0x0008;
inline constexpr unsigned kModKeyUp = 0x1000;

// A key code from a name ("Left", "Action", "SoftLeft", "App3", "F6", "Power", "A", "7")
// or a number ("0x86", "134"); case does not matter. Empty when neither.
std::optional<int> KeyCodeFromName(std::string_view name);
// The name of a key code ("Action", "App1", "0x9A" for codes without a name).
std::string KeyName(int code);

// The key code a host key gives under device.ini's [keys] (config may be null); empty
// for a host key that is not mapped.
std::optional<int> MapHostKey(const std::string& hostKey, const IniFile* config);

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Synthesizes a key press or release, as if the handheld's button was used: it goes to
  // the foreground window's hot keys, else to the foreground window and its focused
  // control. Delivered from the event loop, after the caller returns.
  virtual void SendKey(int code, bool up) = 0;
  // Whether the key is down now (real or synthesized).
  virtual bool IsKeyDown(int code) const = 0;
  // Registers a hot key: presses of key (with any modifiers; the handheld's application
  // keys carry kModWindows themselves) become kMsgHotKey messages with id to window, as
  // long as window is the foreground window, and no longer reach any window as keys.
  // False when the key is held by another window or the id is used by this window.
  virtual bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers, int key) = 0;
  virtual bool UnregisterHotKey(WindowHandle window, int id) = 0;
};

}  // namespace plx
