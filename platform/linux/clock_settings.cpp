// The [clock] settings of device.ini: reading, checking and changing them.
#include "platform/clock_settings.h"

#include <cinttypes>
#include <cstdio>

#include "device_ini_lock.h"
#include "platform/device.h"
#include "platform/ini_file.h"
#include "time_zone.h"

namespace plx {
namespace {

// Counts 366 days for each year, so any hundred calendar years fit: 36600 days, or
// 3,162,240,000,000 ms.
constexpr std::int64_t kHundredYearsMs = 100LL * 366 * 86400 * 1000;

std::string Problem(const std::string& key, const std::string& value, const std::string& why) {
  return "[clock] " + key + " = " + value + ": " + why;
}

// Rewrites device.ini with change applied, under the lock every rewrite takes. change
// may refuse (false, with *error).
template <typename Change>
bool RewriteClock(const DevicePaths& paths, Change change, std::string* error) {
  // Held from before the load until after the save; otherwise another rewrite in between would be
  // lost when this one saves its older copy.
  DeviceIniLock lock(paths);
  IniFile ini;
  if (!ini.Load(paths.ini)) {
    *error = "cannot read " + paths.ini;
    return false;
  }
  // A refusal returns before Save, so the file stays as it was.
  if (!change(ini)) return false;
  if (!ini.Save(paths.ini)) {
    *error = "cannot write " + paths.ini;
    return false;
  }
  return true;
}

}  // namespace

// Reads an optional sign, whole seconds and up to three decimals into milliseconds, as "-90.5"
// into -90500. Digits are required before the point and after it, so "", ".5" and "5." are
// refused.
std::optional<std::int64_t> ParseClockOffset(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t seconds = 0;
  std::size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    // Twelve digits at most, leading zeros included, keep seconds * 1000 below 10^15, so it cannot
    // overflow before the range is checked.
    if (digits >= 12) return std::nullopt;
    seconds = seconds * 10 + (text[i] - '0');
  }
  if (digits == 0) return std::nullopt;
  std::int64_t ms = seconds * 1000;
  if (i < text.size() && text[i] == '.') {
    ++i;
    // The weight of the first decimal in milliseconds: ".5" adds 500 and ".05" adds 50.
    std::int64_t scale = 100;
    std::size_t decimals = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++decimals) {
      if (decimals >= 3) return std::nullopt;
      ms += (text[i] - '0') * scale;
      scale /= 10;
    }
    if (decimals == 0) return std::nullopt;
  }
  // Refuses text left over after the number. ms has no sign yet, so one comparison limits both
  // directions.
  if (i != text.size() || ms > kHundredYearsMs) return std::nullopt;
  return negative ? -ms : ms;
}

// Writes what ParseClockOffset reads back to the same value: 90000 as "90", -90500 as "-90.500".
// The sign is written apart from the number because -500 / 1000 is 0 and would lose it; the result
// is "-0.500".
std::string FormatClockOffset(std::int64_t ms) {
  const std::int64_t magnitude = ms < 0 ? -ms : ms;
  char text[48];
  if (magnitude % 1000 == 0) {
    std::snprintf(text, sizeof text, "%s%" PRId64, ms < 0 ? "-" : "", magnitude / 1000);
  } else {
    std::snprintf(text, sizeof text, "%s%" PRId64 ".%03" PRId64, ms < 0 ? "-" : "",
                  magnitude / 1000, magnitude % 1000);
  }
  return text;
}

bool CheckTimeZone(const std::string& zone, std::string* why) {
  std::string tz;
  return clock::TzValueOf(zone, &tz, why);
}

// Checks start, offset and zone in that order and stops at the first problem, so the settings
// after it keep their defaults.
bool ReadClockSettings(const IniFile& config, ClockSettings* settings, std::string* problem) {
  *settings = ClockSettings{};
  settings->start = config.GetOr("clock", "start", "");
  if (!settings->start.empty() && !ParseSystemTime(settings->start)) {
    *problem = Problem("start", settings->start, "not a time YYYY-MM-DD HH:MM:SS");
    return false;
  }
  // An offset that is present but empty counts as not set.
  if (auto offset = config.Get("clock", "offset"); offset && !offset->empty()) {
    auto ms = ParseClockOffset(*offset);
    if (!ms) {
      *problem = Problem("offset", *offset, "not a number of seconds (as -90.5), within 100 years");
      return false;
    }
    settings->offsetMs = *ms;
  }
  settings->zone = config.GetOr("clock", "zone", "");
  std::string why;
  if (!CheckTimeZone(settings->zone, &why)) {
    *problem = Problem("zone", settings->zone, why);
    return false;
  }
  return true;
}

// Stores the distance from the host's clock and not the time itself, so the device's clock keeps
// running with the host's.
bool SetDeviceClock(const DevicePaths& paths, FileTime now, std::string* error) {
  return RewriteClock(
      paths,
      [&](IniFile& ini) {
        // The offset from the host's time in the device's zone, which this process uses
        // once its device is open.
        ClockSettings settings;
        std::string ignored;
        ReadClockSettings(ini, &settings, &ignored);
        // Has to come before HostLocalTicks, whose local time depends on the zone in use.
        clock::ApplyTimeZone(settings.zone);
        // Rounded up to the millisecond, so that the clock shows now or just after it.
        const std::int64_t ticks = static_cast<std::int64_t>(now) - clock::HostLocalTicks();
        // Ticks are 100 ns, 10,000 to the millisecond. 15,001 ticks become 2 ms; below zero the
        // division already rounds up, so -15,000 becomes -1.
        const std::int64_t ms = ticks >= 0 ? (ticks + 9'999) / 10'000 : ticks / 10'000;
        // The same limit as in ParseClockOffset, so an offset saved here can be read again.
        if (ms > kHundredYearsMs || ms < -kHundredYearsMs) {
          *error = "the device's clock stays within 100 years of the host's";
          return false;
        }
        // Emptied so that the offset alone sets the clock from now on.
        ini.Set("clock", "start", "");
        ini.Set("clock", "offset", FormatClockOffset(ms));
        return true;
      },
      error);
}

// The zone is checked before the lock is taken, so an unknown one never reaches the file. Start
// and offset are left as they are.
bool SetDeviceTimeZone(const DevicePaths& paths, const std::string& zone, std::string* error) {
  std::string why;
  if (!CheckTimeZone(zone, &why)) {
    *error = zone + ": " + why;
    return false;
  }
  return RewriteClock(
      paths,
      [&](IniFile& ini) {
        ini.Set("clock", "zone", zone);
        return true;
      },
      error);
}

}  // namespace plx
