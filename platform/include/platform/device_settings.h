// What a device folder must hold before a program starts on it: a readable folder with a
// device.ini whose every setting can be used. Programs check it first and refuse to start
// (exit code 2) with the one line it gives.
#pragma once

#include <string>

namespace plx {

class IniFile;

// True when dir is a readable device folder whose device.ini can be read and holds usable
// settings. Else false and, in *error, one line saying what is wrong and where: the
// folder, or the file with the section and key ("/dev/x/device.ini: [device] screen_width
// = abc: not a whole number").
bool CheckDeviceFolder(const std::string& dir, std::string* error);

// The settings of a device.ini read from iniPath (named in the message).
bool CheckDeviceSettings(const IniFile& config, const std::string& iniPath, std::string* error);

}  // namespace plx
