// Until there is an installer, plxdevice init installs the alarm player as the installer
// will: the program as "\Windows\PlxAlarm.exe", a link to the PlxAlarm built beside
// plxdevice (made only when that is built), and its Start-menu shortcut
// "\Windows\Start Menu\Programs\Plxalarm.lnk", through which the device starts it.
#pragma once

#include <string>

#include "platform/fs.h"

namespace plx::host {

inline constexpr char16_t kAlarmPlayerProgram[] = u"\\Windows\\PlxAlarm.exe";
inline constexpr char16_t kAlarmPlayerShortcutPath[] =
    u"\\Windows\\Start Menu\\Programs\\Plxalarm.lnk";

// False with *error when the folders or the shortcut cannot be made.
bool InstallAlarmPlayer(FileSystem& fs, std::string* error);

}  // namespace plx::host
