// Waiting for another thread that is usually only a moment away, as a device thread and
// the thread it trades buffers with are when nothing paces them: yielding for a short
// while costs less than sleeping, since waking a sleeping thread (on a virtual machine
// above all) can take longer than the wait itself. Waits that take longer, such as for a
// device running in real time, sleep at once and cost no processor time.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace plx {

class AdaptiveWait {
 public:
  static constexpr std::chrono::microseconds kBrief{2000};

  // Returns once ready() holds: after yielding for up to kBrief when the last wait was
  // brief, else (or when that was not enough) through sleep(), which must return only
  // once ready() holds.
  template <typename Ready, typename Sleep>
  void Wait(Ready ready, Sleep sleep) {
    if (ready()) return;
    const auto start = Clock::now();
    if (!(brief_.load(std::memory_order_relaxed) && Yield(ready, start + kBrief))) sleep();
    brief_.store(Clock::now() - start < kBrief, std::memory_order_relaxed);
  }

 private:
  using Clock = std::chrono::steady_clock;

  template <typename Ready>
  static bool Yield(Ready& ready, Clock::time_point until) {
    for (;;) {
      std::this_thread::yield();
      if (ready()) return true;
      if (Clock::now() >= until) return false;
    }
  }

  std::atomic<bool> brief_{true};
};

}  // namespace plx
