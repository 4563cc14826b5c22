// Wakes the thread that waits for a device wrapper's buffer counter as soon as the
// driver's callback changes it. The counter itself stays an atomic changed only by
// increment and decrement, and every change is followed by Notify, so a sleeping waiter
// needs no timer: it wakes when the counter changes, not every few milliseconds.
// When the buffers have been coming back within a moment, a waiter yields for that
// moment before it sleeps (brief_wait.h).
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/brief_wait.h"

namespace plx {

class BufferSignal {
 public:
  // Called by the driver's callback after it changed the counter (with a sequentially
  // consistent increment or decrement). Costs no lock while nobody sleeps, as is usual
  // for a stream that nothing paces.
  void Notify() {
    if (sleepers_.load() == 0) return;
    { std::lock_guard lock(mutex_); }  // a waiter between its look and its wait sees it
    changed_.notify_all();
  }
  // Returns when ready() holds; ready() looks at the counter.
  template <typename Ready>
  void WaitUntil(Ready ready) {
    wait_.Wait(ready, [&] {
      std::unique_lock lock(mutex_);
      // Counted before the look at the counter: a callback that changes it after the
      // look sees the sleeper, and one before is seen by the look.
      sleepers_.fetch_add(1);
      changed_.wait(lock, ready);
      sleepers_.fetch_sub(1);
    });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<int> sleepers_{0};
  AdaptiveWait wait_;
};

}  // namespace plx
