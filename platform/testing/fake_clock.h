// A clock that stands still until a test moves it.
#pragma once

#include <atomic>

#include "platform/system.h"

namespace plx::testing {

class FakeClock : public Clock {
 public:
  explicit FakeClock(SystemTime start = DefaultStart()) : now_(SystemTimeToFileTime(start)) {}
  SystemTime LocalTime() const override { return FileTimeToSystemTime(now_.load()); }
  std::uint32_t TickCount() const override { return tick_.load(); }

  void Set(const SystemTime& t) { now_ = SystemTimeToFileTime(t); }
  // Moves both the time of day and the tick count on.
  void AdvanceMs(std::uint32_t ms) {
    now_ += static_cast<FileTime>(ms) * 10'000;
    tick_ += ms;
  }
  static SystemTime DefaultStart() {
    SystemTime t;
    t.year = 2009;
    t.month = 3;
    t.day = 14;
    t.hour = 9;
    t.minute = 26;
    t.second = 53;
    return FileTimeToSystemTime(SystemTimeToFileTime(t));
  }

 private:
  std::atomic<FileTime> now_;
  std::atomic<std::uint32_t> tick_{1000};
};

}  // namespace plx::testing
