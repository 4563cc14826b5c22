#include "recorder/core/pass_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace plx {
namespace {

// A pass that runs until the test lets it finish.
class HeldPass : public PassWorker {
 public:
  explicit HeldPass(TransportState& state) : PassWorker(state) {}
  ~HeldPass() { Release(); }
  bool Start() {
    return StartPass([this] { ++arms; },
                     [this] {
                       released_.get_future().wait();
                       FinishPass();
                     });
  }
  void Release() {
    if (!releasedOnce_.exchange(true)) released_.set_value();
  }
  void Wait(std::chrono::milliseconds recheck) { WaitForPass(recheck); }
  int arms = 0;

 private:
  std::promise<void> released_;
  std::atomic<bool> releasedOnce_{false};
};

TEST(PassWorker, OnePassAtATimeAndTheWaitEndsWhenItsWorkerFinishes) {
  TransportState state;
  HeldPass first(state);
  HeldPass second(state);  // the other engine, on the same state
  ASSERT_TRUE(first.Start());
  EXPECT_FALSE(state.passFinished);
  EXPECT_FALSE(second.Start()) << "a pass of the other engine runs";
  EXPECT_FALSE(first.Start());
  EXPECT_EQ(first.arms + second.arms, 1);

  // The worker wakes the waiter: with an hour between looks the wait still ends.
  std::future<void> waited =
      std::async(std::launch::async, [&] { first.Wait(std::chrono::hours(1)); });
  // Time for the waiter to go to sleep first; the wait must end whichever comes first.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  first.Release();
  waited.get();
  EXPECT_TRUE(state.passFinished);

  // The other engine's pass, finished, is noticed by a wait that looks again.
  ASSERT_TRUE(second.Start());
  std::future<void> waitedOther =
      std::async(std::launch::async, [&] { first.Wait(std::chrono::milliseconds(1)); });
  second.Release();
  waitedOther.get();
  second.Wait(std::chrono::hours(1));  // already finished: returns at once
  EXPECT_TRUE(state.passFinished);
}

}  // namespace
}  // namespace plx
