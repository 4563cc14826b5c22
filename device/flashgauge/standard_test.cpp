/*
 * Runs the standard test as a state machine driven by a timer: a Tick looks up the card, does one
 * step, sets the next and arms the timer. Measure adds up the time and turns a failure into the
 * rating step, which shows the Verdict and leaves the timer off. The order of the steps matters,
 * since the read needs the files of the 8 KB write and the verdict needs that write's speed.
 */
#include "flashgauge/standard_test.h"

#include <cstdio>

#include "platform/text.h"

namespace plx::flashgauge {
namespace {

std::u16string Format(const char* format, long value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return W(text);
}

}  // namespace

// Both limits of a row must hold, and the first row that fits wins. Seconds are cut, not rounded,
// so 2999 ms counts as 2. With 4200 ms and a speed of 160000 the first row fails on time and the
// answer is "Good"; with a speed of 0 no row fits and it is "Very Poor".
std::u16string Verdict(std::uint32_t elapsedMs, std::int32_t w) {
  const std::uint32_t s = elapsedMs / 1000;
  if (s < 3 && w > 150000) return u"Card Speed is Excellent\nUse any record setting";
  if (s < 5 && w > 100000) return u"Card Speed is Good\nAvoid 22KHz PCM";
  if (s < 10 && w > 75000) return u"Card Speed is OK\nAvoid > 11KHz PCM";
  if (s < 15 && w > 50000) return u"Card Speed is Poor\nAvoid > 11KHz PCM";
  if (s < 20 && w > 32000) return u"Card Speed is Poor\nUse Only 8KHz PCM";
  return u"Card Speed is Very Poor\nNot Recommended";
}

std::u16string FinishedText(std::uint32_t elapsedMs) {
  char text[64];
  // %03u keeps the zeros: 12045 ms reads 12.045, not 12.45.
  std::snprintf(text, sizeof text, "Finished in %u.%03u seconds", elapsedMs / 1000,
                elapsedMs % 1000);
  return W(text);
}

std::u16string SpaceLine(std::uint64_t freeKb, std::uint64_t totalKb) {
  char text[64];
  std::snprintf(text, sizeof text, "%lluK free / %lluK total",
                static_cast<unsigned long long>(freeKb), static_cast<unsigned long long>(totalKb));
  return W(text);
}

std::u16string LookUpCard(CardTestPrimitives& primitives, TestView& view) {
  std::u16string card = primitives.FindCardFolder();
  if (card.empty()) {
    view.SetSpaceLine(u"0K free / 0K total");
    view.ShowMessage(u"SD Card not found", u"");
    return card;
  }
  std::uint64_t freeKb = 0, totalKb = 0;
  // When the space cannot be read, the old line stays and the card is still used.
  if (primitives.CardSpace(card, &freeKb, &totalKb)) view.SetSpaceLine(SpaceLine(freeKb, totalKb));
  return card;
}

void StandardTest::Reset() {
  step_ = StandardStep::kStart;
  elapsedNs_ = 0;
  write8KSpeed_ = 0;
  lastSpeed_ = 0;
  cardFolder_.clear();
}

void StandardTest::Open() {
  view_.SetSpaceLine(u"0K free / 0K total");
  view_.SetStatus(u"");
  view_.SetResult(StandardTestView::kWrite32Bit, u"");
  view_.SetResult(StandardTestView::kWrite8K, u"");
  view_.SetResult(StandardTestView::kRead8K, u"");
  Reset();
  view_.ArmTimer(500);
}

void StandardTest::Restart() {
  step_ = StandardStep::kStart;
  Tick();
}

bool StandardTest::Measure(const PrimitiveResult& r, StandardTestView::Result which,
                           const char16_t* errorText) {
  // Booked before the check, so the time of a failed run counts in the verdict too.
  elapsedNs_ += r.elapsedNs;
  lastSpeed_ = r.speed;
  if (!r.ok) {
    view_.ShowMessage(errorText, u"Error");
    step_ = StandardStep::kRate;  // a failed test is still rated
    return false;
  }
  view_.SetResult(which, Format("%ld bytes/sec", r.speed));
  return true;
}

void StandardTest::Tick() {
  cardFolder_ = LookUpCard(primitives_, view_);
  // Without a card the timer is not armed and the step is kept, so the run stops here.
  if (cardFolder_.empty()) return;

  switch (step_) {
    case StandardStep::kStart:
      // Only texts change in this step; the slow write comes a tick later, after the repaint, so
      // the user can see which test is running.
      view_.SetStatus(u"32 Bit Write Test...");
      view_.SetResult(StandardTestView::kWrite32Bit, u"");
      view_.SetResult(StandardTestView::kWrite8K, u"");
      view_.SetResult(StandardTestView::kRead8K, u"");
      step_ = StandardStep::kWrite32Bit;
      break;
    case StandardStep::kWrite32Bit:
      if (Measure(primitives_.WriteTestFiles(cardFolder_, 2, 64, 4), StandardTestView::kWrite32Bit,
                  u"Wrt32bit: Error")) {
        view_.SetStatus(u"8K Byte Write Test...");
        step_ = StandardStep::kWrite8K;
      }
      break;
    case StandardStep::kWrite8K:
      if (Measure(primitives_.WriteTestFiles(cardFolder_, 4, 64000, 8192),
                  StandardTestView::kWrite8K, u"Wrt8KB: Error")) {
        // Saved now because the read run overwrites lastSpeed_.
        write8KSpeed_ = lastSpeed_;
        view_.SetStatus(u"8K Byte Read Test...");
        step_ = StandardStep::kRead8K;
      }
      break;
    case StandardStep::kRead8K:
      if (Measure(primitives_.ReadTestFiles(cardFolder_, 4, 8192), StandardTestView::kRead8K,
                  u"Read8KB: Error")) {
        // Not passed through Measure, so deleting does not count in the time shown.
        primitives_.DeleteTestFiles(cardFolder_);
        view_.SetStatus(FinishedText(elapsedMs()));
        step_ = StandardStep::kRate;
      }
      break;
    case StandardStep::kRate:
      view_.ShowMessage(Verdict(elapsedMs(), write8KSpeed_), u"");
      // Has to follow the verdict, which uses the time and speed cleared here.
      Reset();
      return;  // the timer is not re-armed
  }
  view_.Repaint();
  view_.ArmTimer(100);
}

}  // namespace plx::flashgauge
