// The device's time zone as the host's C library applies it: the process's TZ, so that
// every conversion to local time (the clock, file times) uses the device's zone.
#pragma once

#include <cstdint>
#include <string>

namespace plx::clock {

// The TZ value of a zone setting (see clock_settings.h): ":Area/City" for a name of the
// host's zone database, "<+0530>-05:30" for a fixed distance from UTC, empty for the
// host's own zone. False, with *why, for a zone that cannot be used.
bool TzValueOf(const std::string& zone, std::string* tz, std::string* why);

// Makes zone the process's time zone (the TZ the process started with for an empty
// zone). Does nothing when that zone applies already; false for a zone TzValueOf refuses.
// Any thread.
bool ApplyTimeZone(const std::string& zone);

// The host's time now as a local FileTime in the process's zone.
std::int64_t HostLocalTicks();

}  // namespace plx::clock
