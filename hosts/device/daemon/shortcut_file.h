// Start-menu shortcuts as the handheld keeps them: a small text file naming the program
// it starts, such as
//
//   23#"\Windows\PlxAlarm.exe"
//   44#"\Program Files\Notes\notes.exe" -new -quiet
//
// What is read, strictly:
// - at most kMaxShortcutBytes bytes of UTF-8 (no NUL, no invalid sequence);
// - one line: COUNT "#" COMMAND, then nothing, or one line end ("\n" or "\r\n");
// - COUNT: 1 to 4 decimal digits, no leading zero, the length of COMMAND in UTF-16 code
//   units;
// - COMMAND: the target, quoted ("\Program Files\x.exe") or without blanks and quotes,
//   then nothing, or one blank and the arguments (not empty);
// - no control character anywhere in COMMAND, no quote inside the target.
// Whether the target lies in the device's file system is the launcher's check.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plx::host {

inline constexpr std::size_t kMaxShortcutBytes = 1024;

struct Shortcut {
  std::u16string target;     // the program's path as written
  std::u16string arguments;  // empty: none
};

// Reads the bytes of a shortcut file; false with why (a short phrase) for anything else.
bool ParseShortcut(std::string_view bytes, Shortcut* shortcut, std::string* why);

// The bytes of a shortcut to target with arguments (quoted target, no line end).
std::string FormatShortcut(const Shortcut& shortcut);

}  // namespace plx::host
