// The [audio] section of device.ini, checked before a program starts.
#pragma once

#include <string>

namespace plx {

class IniFile;

// True when every [audio] value can be used; else false and, in *problem, the first one
// that cannot, as "[audio] KEY = VALUE: why".
bool CheckAudioSettings(const IniFile& config, std::string* problem);

}  // namespace plx
