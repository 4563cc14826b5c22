// AdaptiveWait against partners of known speed: one that answers within a moment (ready
// on the second look), and a slow one whose answer comes only while the waiter sleeps.
// What matters: a fast partner is never slept for, a slow one is not spun for wait after
// wait (processor time burnt for nothing), and a change of pace is followed.
#include "platform/brief_wait.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace plx {
namespace {

struct Counts {
  int sleeps = 0;
  int failedSpins = 0;  // waits that looked more than once and then slept all the same
};

// Runs `waits` waits; wait i has a slow partner when slow(i).
Counts RunWaits(int waits, const std::function<bool(int)>& slow) {
  AdaptiveWait wait;
  Counts counts;
  for (int i = 0; i < waits; ++i) {
    int looks = 0;
    bool answered = false;
    wait.Wait(
        [&] {
          ++looks;
          return answered || (!slow(i) && looks > 1);
        },
        [&] {
          ++counts.sleeps;
          if (looks > 1) ++counts.failedSpins;
          answered = true;
        });
  }
  return counts;
}

struct PaceCase {
  const char* name;
  int waits;
  std::function<bool(int)> slow;
  int maxSleeps;
  int maxFailedSpins;
};

class AdaptiveWaitPace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(AdaptiveWaitPace, SleepsOnlyForSlowAnswersAndSpinsForThemRarely) {
  const PaceCase& c = GetParam();
  const Counts counts = RunWaits(c.waits, c.slow);
  EXPECT_LE(counts.sleeps, c.maxSleeps);
  EXPECT_LE(counts.failedSpins, c.maxFailedSpins);
}

INSTANTIATE_TEST_SUITE_P(
    Partners, AdaptiveWaitPace,
    ::testing::Values(
        // An unpaced device trading buffers with the program: never a sleep.
        PaceCase{"Fast", 1000, [](int) { return false; }, 0, 0},
        // A coder or a device in real time: each wait sleeps, and the short try before it
        // comes once in many waits, not before every one.
        PaceCase{"Slow", 1000, [](int) { return true; }, 1000, 1000 / 32},
        // A fast stream with a stray slow answer now and then (the other thread was
        // preempted): each costs the one sleep it needs and at most one more.
        PaceCase{"FastWithAStraySlowAnswer", 1000, [](int i) { return i % 100 == 50; }, 20, 10},
        // A slow stream that turns fast: noticed within one interval between tries.
        PaceCase{"SlowThenFast", 1000, [](int i) { return i < 500; }, 500 + 64, 500}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plx
