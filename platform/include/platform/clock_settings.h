// The clocks behind Clock (system.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/system.h"

namespace plx {

// Parses "YYYY-MM-DD HH:MM[:SS]" (a 'T' may stand for the blank); nullopt when malformed.
std::optional<SystemTime> ParseSystemTime(const std::string& text);
std::string FormatSystemTime(const SystemTime& time);

// The host's local time; when start is given, the clock starts at that time when it is
// made and runs on in real time (device.ini [clock] start = ...).
std::unique_ptr<Clock> MakeHostClock(std::optional<SystemTime> start = std::nullopt);

}  // namespace plx
