// A clock that stands still until a test moves it. The time of day, the tick count and
// the high-resolution counter all move together.
#pragma once

#include <atomic>

#include "platform/system.h"

namespace plx::testing {

class FakeClock : public Clock {
 public:
  explicit FakeClock(SystemTime start = DefaultStart()) : now_(SystemTimeToFileTime(start)) {}
  SystemTime LocalTime() const override { return FileTimeToSystemTime(now_.load()); }
  // Starts at 1000 and counts the whole milliseconds the counter has moved on.
  std::uint32_t TickCount() const override {
    return static_cast<std::uint32_t>(1000 + counterNs_.load() / 1'000'000);
  }
  std::uint64_t PerformanceCounterNs() const override { return counterNs_.load(); }

  void Set(const SystemTime& t) { now_ = SystemTimeToFileTime(t); }
  void AdvanceMs(std::uint32_t ms) { AdvanceNs(static_cast<std::uint64_t>(ms) * 1'000'000); }
  // A step finer than the tick count: the tick moves only when a millisecond is full.
  void AdvanceNs(std::uint64_t ns) {
    const std::uint64_t before = counterNs_.fetch_add(ns);
    // The time of day keeps whole 100 ns units of the counter.
    now_ += (before + ns) / 100 - before / 100;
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
  std::atomic<std::uint64_t> counterNs_{0};
};

}  // namespace plx::testing
