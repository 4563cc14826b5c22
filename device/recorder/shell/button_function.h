// The functions a button can carry. Each is the string-table number of its name, which is
// also how it is stored and compared.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "recorder/shell/screen_mode.h"

namespace plx {

enum class ButtonFunction : std::int32_t {
  GoToRecordScreen = 33026,
  GoToRecPlusScreen = 33027,
  PlaySelected = 33028,
  ScrollUp = 33029,
  ScrollDown = 33030,
  Record = 33031,
  Delete = 33032,
  Alarm = 33033,
  Email = 33034,
  Beam = 33035,
  System = 33036,
  FileInformation = 33037,
  Menu = 33038,
  PpcHome = 33039,
  PpcPrefsPhoneGreen = 33040,
  PpcPrefsPhoneRed = 33041,
  PpcPreferences = 33042,  // left to the handheld: no hot key, the screens do nothing
  None = 33043,            // taken by the program and does nothing
  Start = 33044,
  Ok = 33045,
  Rewind = 33046,
  RecRecPlus = 33047,
  ParlivoxHome = 33048,
  Play = 33049,
  Overwrite = 33050,
  PauseResume = 33051,
  Stop = 33052,
  Status = 33053,
  FastForward = 33054,
  SkipToBeginning = 33055,
  Append = 33056,
  VolumeUp = 33057,
  VolumeDown = 33058,
  RenameFile = 33061,
  PpcPrefsCalendar = 33245,
  PpcPrefsMessaging = 33246,
};

// One row of the functions table: the name shown for an assigned button and the command id
// of the item that each mode's function menu has for it (0: that menu has none).
struct ButtonFunctionInfo {
  ButtonFunction id;
  std::u16string_view name;
  std::array<std::int32_t, kScreenModeCount> menuCommand;  // indexed by ScreenMode
};

std::span<const ButtonFunctionInfo> ButtonFunctionTable();

// The row of a function; null for a number that is no function.
const ButtonFunctionInfo* FindButtonFunction(ButtonFunction function);

// The name of a function, such as "Record"; empty for a number that is no function.
std::u16string_view ButtonFunctionName(ButtonFunction function);

// The command id of the item of that mode's function menu that the Button Setup screen
// checks for the function; 0 when the menu has none. Rename File and the two PPC Prefs
// functions for Calendar and Messaging are never shown checked, so they give 0.
std::int32_t MenuCommandForFunction(ScreenMode mode, ButtonFunction function);

// The function that a command of the Button Setup screen's function menus assigns: every
// menu item of the table, plus the commands that no menu item carries (33005, 33009, 33013
// and 33017 for PPC Home, 33015 for PPC Prefs-Phone/Red, 33247 for PPC Prefs-Messaging).
// Nothing for any other command.
std::optional<ButtonFunction> FunctionForMenuCommand(std::int32_t command);

}  // namespace plx
