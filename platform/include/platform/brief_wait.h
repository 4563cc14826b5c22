// Waiting for another thread that is usually only a moment away, as a device's audio
// thread and the thread it trades buffers with are when nothing paces them.
//
// Sleeping costs a system call to wake the sleeper and, when it wakes on another
// processor, often longer than such a moment; yielding costs processor time for as long
// as the wait lasts. So a wait yields for at most kSpin, and only while such short waits
// have been enough. Once one was not (the other side codes audio, or runs in real time),
// the following waits sleep at once, and a short wait is tried again after 1, 2, 4 ... up
// to kMaxProbeInterval sleeps: a stream that turns fast again is noticed soon, and one
// that stays slow pays for a short wait only now and then.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace plx {

class AdaptiveWait {
 public:
  static constexpr std::chrono::microseconds kSpin{50};
  static constexpr unsigned kMaxProbeInterval = 64;

  // Returns once ready() holds: yielding first when short waits have been enough, else
  // (or when this one is not) through sleep(), which must return only once ready() holds.
  template <typename Ready, typename Sleep>
  void Wait(Ready ready, Sleep sleep) {
    if (ready()) return;
    const unsigned untilProbe = untilProbe_.load(std::memory_order_relaxed);
    if (untilProbe == 0) {
      if (Yield(ready)) {
        interval_.store(0, std::memory_order_relaxed);
        return;
      }
      const unsigned interval =
          std::min(std::max(2 * interval_.load(std::memory_order_relaxed), 1u), kMaxProbeInterval);
      interval_.store(interval, std::memory_order_relaxed);
      untilProbe_.store(interval, std::memory_order_relaxed);
    } else {
      untilProbe_.store(untilProbe - 1, std::memory_order_relaxed);
    }
    sleep();
  }

 private:
  using Clock = std::chrono::steady_clock;

  template <typename Ready>
  static bool Yield(Ready& ready) {
    const auto until = Clock::now() + kSpin;
    do {
      std::this_thread::yield();
      if (ready()) return true;
    } while (Clock::now() < until);
    return false;
  }

  // Relaxed: they only steer the waits, and one thread waits on an object at a time.
  std::atomic<unsigned> interval_{0};    // sleeps between tries; 0 while short waits do
  std::atomic<unsigned> untilProbe_{0};  // sleeps left before the next try
};

}  // namespace plx
