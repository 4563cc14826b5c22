// Wakes the thread that waits for a device wrapper's buffer counter as soon as the
// driver's callback changes it. The counter itself stays an atomic changed only by
// increment and decrement; the signal only cuts the waits short. A wait still lasts at
// most one 10 ms step between looks at the counter. When the buffers have been coming
// back quickly, a waiter yields for a moment before it sleeps (brief_wait.h).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/brief_wait.h"

namespace plx {

class BufferSignal {
 public:
  // Called by the driver's callback after it changed the counter.
  void Notify() {
    { std::lock_guard lock(mutex_); }  // a waiter between its look and its wait sees it
    changed_.notify_all();
  }
  // Returns when ready() holds, looking at least every 10 ms.
  template <typename Ready>
  void WaitUntil(Ready ready) {
    wait_.Wait(ready, [&] {
      std::unique_lock lock(mutex_);
      while (!ready()) changed_.wait_for(lock, std::chrono::milliseconds(10));
    });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  AdaptiveWait wait_;
};

}  // namespace plx
