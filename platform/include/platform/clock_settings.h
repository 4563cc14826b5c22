// The clocks behind Clock (system.h) and the device's clock settings.
//
// A device's clock is set in the [clock] section of its device.ini, which every program of
// the device follows, also while it runs:
//
//   start  = YYYY-MM-DD HH:MM:SS   each program's clock starts at this time when the
//                                  program starts (empty: not used)
//   offset = SECONDS               how far the device's clock runs ahead of the host's
//                                  (negative: behind), to the millisecond, as "-90.5";
//                                  not used while start is set
//   zone   = NAME | +HH:MM | -HH:MM
//                                  the device's time zone: a zone of the host's zone
//                                  database ("Europe/Paris", "UTC") or a fixed distance
//                                  from UTC; empty: the host's zone
//
// The device's local time is the host's time in the device's zone, moved by offset (or
// started at start). A new zone moves the local time by the difference of the zones, as
// on the handheld.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/system.h"

namespace plx {

class IniFile;
struct DevicePaths;

// Parses "YYYY-MM-DD HH:MM[:SS]" (a 'T' may stand for the blank); nullopt when malformed.
std::optional<SystemTime> ParseSystemTime(const std::string& text);
std::string FormatSystemTime(const SystemTime& time);

// The host's local time; when start is given, the clock starts at that time when it is
// made and runs on in real time.
std::unique_ptr<Clock> MakeHostClock(std::optional<SystemTime> start = std::nullopt);

struct ClockSettings {
  std::string start;          // as written; empty: none
  std::int64_t offsetMs = 0;  // offset in milliseconds
  std::string zone;           // as written; empty: the host's zone
};

// Reads and checks the [clock] section of config. False with "[clock] KEY = VALUE: why"
// in *problem for a value that cannot be used.
bool ReadClockSettings(const IniFile& config, ClockSettings* settings, std::string* problem);
// Seconds with up to three decimals and a sign ("3600", "-90.5", "+0.250"), within a
// hundred years, as milliseconds; nullopt otherwise.
std::optional<std::int64_t> ParseClockOffset(const std::string& text);
std::string FormatClockOffset(std::int64_t ms);
// True for an empty zone, a fixed distance from UTC from -12:00 to +14:00 and a zone the
// host's zone database holds; else false with why in *why.
bool CheckTimeZone(const std::string& zone, std::string* why);

// The clock of the device whose device.ini is iniPath, starting from config (the file as
// the program read it at start). It reads the file again whenever it has changed, so a
// new offset, start or zone applies at once; the zone becomes the process's time zone,
// which file times follow too.
std::unique_ptr<Clock> MakeDeviceClock(const std::string& iniPath, const IniFile& config);

// Sets the device's clock to now from this moment, for every program of the device:
// writes offset and empties start (under the lock of device.ini's rewrites). False with
// *error when device.ini cannot be read or written.
bool SetDeviceClock(const DevicePaths& paths, FileTime now, std::string* error);
// Sets the device's time zone (CheckTimeZone first), the same way.
bool SetDeviceTimeZone(const DevicePaths& paths, const std::string& zone, std::string* error);

}  // namespace plx
