// A local date and time for tests, written as it is read: Moment(2009, 3, 14, 10, 57, 40).
#pragma once

#include <cstdint>

#include "platform/system.h"

namespace plx::testing {

inline SystemTime Moment(int year, int month, int day, int hour, int minute, int second = 0,
                         int milliseconds = 0) {
  SystemTime t;
  t.year = static_cast<std::uint16_t>(year);
  t.month = static_cast<std::uint16_t>(month);
  t.day = static_cast<std::uint16_t>(day);
  t.hour = static_cast<std::uint16_t>(hour);
  t.minute = static_cast<std::uint16_t>(minute);
  t.second = static_cast<std::uint16_t>(second);
  t.milliseconds = static_cast<std::uint16_t>(milliseconds);
  return t;
}

}  // namespace plx::testing
