// The standard card test: 32-bit writes, 8 KB writes and 8 KB reads, timed and rated.
// Runs in timer ticks on the screen's thread.
#pragma once

#include <cstdint>
#include <string>

#include "flashgauge/card_test_primitives.h"
#include "flashgauge/test_view.h"

namespace plx::flashgauge {

enum class StandardStep { kStart, kWrite32Bit, kWrite8K, kRead8K, kRate };

// The verdict for a run of elapsedMs whose 8 KB write reached write8KSpeed.
std::u16string Verdict(std::uint32_t elapsedMs, std::int32_t write8KSpeed);
// "Finished in S.MMM seconds".
std::u16string FinishedText(std::uint32_t elapsedMs);
// "%dK free / %dK total".
std::u16string SpaceLine(std::uint64_t freeKb, std::uint64_t totalKb);

// Looks up the card and shows its space, as every tick of both tests does first.
// Returns the card folder, or empty after telling the user that there is none.
std::u16string LookUpCard(CardTestPrimitives& primitives, TestView& view);

class StandardTest {
 public:
  StandardTest(CardTestPrimitives& primitives, StandardTestView& view)
      : primitives_(primitives), view_(view) {}

  // The screen opened: clear everything and start in 500 ms.
  void Open();
  // "Test": start again from the beginning, at once.
  void Restart();
  // One step; the screen calls it when the timer fires.
  void Tick();

  StandardStep step() const { return step_; }
  // The three runs' measured time, in whole milliseconds as the status and the verdict use it.
  std::uint32_t elapsedMs() const { return static_cast<std::uint32_t>(elapsedNs_ / 1'000'000); }

 private:
  void Reset();
  // Books a primitive's run: its time, and its result or its error text.
  bool Measure(const PrimitiveResult& result, StandardTestView::Result which,
               const char16_t* errorText);
  CardTestPrimitives& primitives_;
  StandardTestView& view_;
  StandardStep step_ = StandardStep::kStart;
  std::uint64_t elapsedNs_ = 0;  // summed at the counter's resolution, rounded once
  std::int32_t write8KSpeed_ = 0;
  std::int32_t lastSpeed_ = 0;
  std::u16string cardFolder_;
};

}  // namespace plx::flashgauge
