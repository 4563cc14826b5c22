// Wakes the thread that waits for a device wrapper's buffer counter as soon as the
// driver's callback changes it. The counter itself stays an atomic changed only by
// increment and decrement; the signal only cuts the waits short. A wait still lasts at
// most one 10 ms step between looks at the counter. Before it sleeps, a waiter yields a
// few times, since the buffer it waits for is often about to come back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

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
    // A buffer is often a moment away; a few yields catch it without a sleep and a wake.
    for (int i = 0; i < kYields && !ready(); ++i) std::this_thread::yield();
    std::unique_lock lock(mutex_);
    while (!ready()) changed_.wait_for(lock, std::chrono::milliseconds(10));
  }

 private:
  static constexpr int kYields = 64;
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace plx
