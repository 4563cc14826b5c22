// The card tester's naming, sizing, rating and parsing rules.
#include <gtest/gtest.h>

#include "flashgauge/card_test_primitives.h"
#include "flashgauge/custom_test.h"
#include "flashgauge/standard_test.h"
#include "platform/text.h"

namespace plx::flashgauge {
namespace {

TEST(TestFiles, AreNamedByTwoLettersOfTheirNumber) {
  struct Case {
    int index;
    const char* path;
  } cases[] = {{0, "\\SD Card\\VFSTiming\\SDTestAA.TXT"},
               {1, "\\SD Card\\VFSTiming\\SDTestAB.TXT"},
               {15, "\\SD Card\\VFSTiming\\SDTestAP.TXT"},
               {16, "\\SD Card\\VFSTiming\\SDTestBA.TXT"},
               {254, "\\SD Card\\VFSTiming\\SDTestPO.TXT"}};
  for (const auto& c : cases) EXPECT_EQ(N(TestFilePath(u"SD Card", c.index)), c.path) << c.index;
}

TEST(TestFiles, HoldWholeChunksCoveringTheSize) {
  struct Case {
    std::uint64_t size;
    std::uint32_t chunk;
    std::uint64_t bytes;
  } cases[] = {{64, 4, 68},        {64000, 8192, 65536}, {100000, 4096, 102400},
               {4096, 4096, 4096}, {8192, 4096, 12288},  {10, 4096, 4096}};
  for (const auto& c : cases)
    EXPECT_EQ(TestFileBytes(c.size, c.chunk), c.bytes) << c.size << "/" << c.chunk;
}

TEST(Speed, TellsRunsUnderAMillisecondAndDoesNotOverflowOrWrap) {
  struct Case {
    std::uint64_t bytes;
    std::uint64_t elapsedNs;
    std::int32_t speed;
  } cases[] = {
      {65536, 0, 0},  // no time measured
      {262144, 1'000'000'000, 262144},
      {136, 500'000, 272000},         // the standard 32-bit write in half a millisecond
      {409600, 400'000, 1024000000},  // four files of 102,400 bytes in 0.4 ms
      // 64 GiB in 100 s: bytes × 10^9 does not fit in 64 bits.
      {64ull << 30, 100'000'000'000, 687194767},
      // 3 GB in a second is more than the 32-bit figure holds: the largest, never negative.
      {3'000'000'000ull, 1'000'000'000, 2147483647},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SpeedOf(c.bytes, c.elapsedNs), c.speed) << c.bytes << "/" << c.elapsedNs;
}

TEST(Verdict, FirstMatchingRowWinsWithStrictThresholds) {
  struct Case {
    std::uint32_t elapsedMs;
    std::int32_t write8K;
    const char16_t* verdict;
  } cases[] = {
      {2999, 150001, u"Card Speed is Excellent\nUse any record setting"},
      {2000, 150000, u"Card Speed is Good\nAvoid 22KHz PCM"},
      {4999, 100001, u"Card Speed is Good\nAvoid 22KHz PCM"},
      {9000, 75001, u"Card Speed is OK\nAvoid > 11KHz PCM"},
      {14999, 50001, u"Card Speed is Poor\nAvoid > 11KHz PCM"},
      {19999, 32001, u"Card Speed is Poor\nUse Only 8KHz PCM"},
      {20000, 10'000'000, u"Card Speed is Very Poor\nNot Recommended"},
      {100, 0, u"Card Speed is Very Poor\nNot Recommended"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Verdict(c.elapsedMs, c.write8K), c.verdict) << c.elapsedMs << " " << c.write8K;
}

TEST(StatusTexts, ShowSecondsWithThreeDigitsAndSpaceInKb) {
  EXPECT_EQ(N(FinishedText(1019)), "Finished in 1.019 seconds");
  EXPECT_EQ(N(FinishedText(5)), "Finished in 0.005 seconds");
  // An 8 GB card: its true size in KB, not cut to 32 bits.
  EXPECT_EQ(N(SpaceLine(7'000'000, 7'812'500)), "7000000K free / 7812500K total");
}

TEST(CustomFields, AreReadByTheirLeadingDigits) {
  struct Case {
    const char16_t* text;
    std::int64_t value;
  } cases[] = {{u"4", 4}, {u"100000", 100000}, {u"12abc", 12}, {u"abc", 0}, {u"", 0}, {u" 5", 0}};
  for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << N(c.text);
}

}  // namespace
}  // namespace plx::flashgauge
