// Names the programs show where a message box has no caption of its own.
#pragma once

namespace plx {

inline constexpr char16_t kRecorderName[] = u"Parlivox";
inline constexpr char16_t kAlarmPlayerName[] = u"PlxAlarm";
inline constexpr char16_t kCardTesterName[] = u"Flashgauge";

}  // namespace plx
