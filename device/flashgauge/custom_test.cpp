/*
 * Runs a custom write, read or delete as a small state machine driven by the view's timer. Write,
 * Read and Delete set a start step and call Tick, which shows the status and arms the timer; the
 * next Tick does the blocking work. The pause between them lets the window show the status before
 * the work holds up the thread.
 */
#include "flashgauge/custom_test.h"

#include <cstdio>

#include "flashgauge/standard_test.h"
#include "platform/text.h"

namespace plx::flashgauge {
namespace {

// Chunks are one buffer in memory; larger ones are refused like any other bad entry.
constexpr std::int64_t kMaxChunkSize = 64 * 1024 * 1024;

// The format has to contain exactly one %ld, matching the long passed; text beyond 95 characters
// is cut off.
std::u16string Format(const char* format, long value) {
  char text[96];
  std::snprintf(text, sizeof text, format, value);
  return W(text);
}

}  // namespace

std::int64_t LeadingNumber(const std::u16string& text) {
  std::int64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    // Once the value reaches 10^12 further digits are ignored, so a long entry cannot overflow and
    // stays below 10^13. "12ab" gives 12; an empty text or "-5" gives 0, which ReadEntries
    // refuses.
    if (value < 1'000'000'000'000LL) value = value * 10 + (c - u'0');
  }
  return value;
}

bool CustomTest::ReadEntries(Entries* entries) {
  std::int64_t numFiles = LeadingNumber(view_.FieldText(CustomTestView::kNumFiles));
  std::int64_t fileSize = LeadingNumber(view_.FieldText(CustomTestView::kFileSize));
  std::int64_t chunkSize = LeadingNumber(view_.FieldText(CustomTestView::kChunkSize));
  // Counts above 255 would wrap onto the 8-bit file numbers: refused, not wrapped.
  if (numFiles < 1 || fileSize < 1 || chunkSize < 1 || numFiles > kMaxTestFiles ||
      chunkSize > kMaxChunkSize) {
    view_.ShowMessage(u"Invalid entries.", u"");
    view_.SetStatus(u"Done");
    return false;
  }
  *entries = {static_cast<int>(numFiles), static_cast<std::uint64_t>(fileSize),
              static_cast<std::uint32_t>(chunkSize)};
  return true;
}

void CustomTest::Report(const PrimitiveResult& r, const char* doneFormat,
                        const char16_t* errorText) {
  // Also set after a failure, when the write and read primitives leave the speed at 0.
  lastSpeed_ = r.speed;
  if (r.ok) {
    view_.SetStatus(Format(doneFormat, r.speed));
  } else {
    view_.ShowMessage(errorText, u"");
    view_.SetStatus(u"Done");
  }
}

void CustomTest::Write() {
  step_ = CustomStep::kStartWrite;
  Tick();
}

void CustomTest::Read() {
  step_ = CustomStep::kStartRead;
  Tick();
}

void CustomTest::Delete() {
  step_ = CustomStep::kStartDelete;
  Tick();
}

void CustomTest::Tick() {
  // The card is looked up at every step, as it may be gone by the time the timer fires. Without
  // one, step_ stays as it is and no timer is armed.
  std::u16string card = LookUpCard(primitives_, view_);
  if (card.empty()) return;

  CustomStep next = CustomStep::kIdle;
  bool arm = true;
  switch (step_) {
    case CustomStep::kIdle:
      return;
    case CustomStep::kStartWrite:
      view_.SetStatus(u"Writing...");
      next = CustomStep::kWrite;
      break;
    case CustomStep::kWrite: {
      Entries e;
      // Refused entries skip the work but still go on to kFinish, so the machine comes back to
      // idle.
      if (ReadEntries(&e))
        Report(primitives_.WriteTestFiles(card, e.numFiles, e.fileSize, e.chunkSize),
               "Done\nWrtSpeed=%ld bytes/sec", u"Error writing.");
      next = CustomStep::kFinish;
      break;
    }
    case CustomStep::kStartRead:
      view_.SetStatus(u"Reading...");
      next = CustomStep::kRead;
      break;
    case CustomStep::kRead: {
      Entries e;
      if (ReadEntries(&e))
        Report(primitives_.ReadTestFiles(card, e.numFiles, e.chunkSize),
               "Done\nRdSpeed=%ld bytes/sec", u"Error reading.");
      next = CustomStep::kFinish;
      break;
    }
    case CustomStep::kStartDelete:
      view_.SetStatus(u"Deleting...");
      next = CustomStep::kDelete;
      break;
    case CustomStep::kDelete: {
      PrimitiveResult r = primitives_.DeleteTestFiles(card);
      deletedCount_ = r.fileCount;
      lastSpeed_ = r.speed;
      char text[128];
      std::snprintf(text, sizeof text, "Deleted %d files at %ld bytes per second", r.fileCount,
                    static_cast<long>(r.speed));
      view_.ShowMessage(W(text), u"");
      view_.SetStatus(u"Delete Done");
      // A delete ends here: next is still kIdle, so the count and speed are kept, whereas kFinish
      // clears them after a write or read.
      arm = false;
      break;
    }
    case CustomStep::kFinish:
      lastSpeed_ = 0;
      deletedCount_ = 0;
      arm = false;
      break;
  }
  step_ = next;
  view_.Repaint();
  if (arm) view_.ArmTimer(100);
}

}  // namespace plx::flashgauge
