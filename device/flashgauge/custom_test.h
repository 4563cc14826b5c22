// The custom card test: write, read or delete the test files with the user's file count,
// file size and chunk size. Runs in button handlers and timer ticks on the screen's thread.
#pragma once

#include <cstdint>
#include <string>

#include "flashgauge/card_test_primitives.h"
#include "flashgauge/test_view.h"

namespace plx::flashgauge {

enum class CustomStep {
  kIdle,
  kStartWrite,
  kWrite,
  kStartRead,
  kRead,
  kStartDelete,
  kDelete,
  kFinish
};

// The leading decimal digits of a field; 0 when there are none (saturates instead of
// wrapping on absurdly long numbers).
std::int64_t LeadingNumber(const std::u16string& text);

class CustomTest {
 public:
  CustomTest(CardTestPrimitives& primitives, CustomTestView& view)
      : primitives_(primitives), view_(view) {}

  // The three buttons: each sets its first step and runs a tick at once.
  void Write();
  void Read();
  void Delete();
  // One step; the screen calls it when the timer fires.
  void Tick();

  CustomStep step() const { return step_; }

 private:
  struct Entries {
    int numFiles;
    std::uint64_t fileSize;
    std::uint32_t chunkSize;
  };
  // The fields when each is at least 1 (and the count at most 255); else tells the user.
  bool ReadEntries(Entries* entries);
  // Shows a write or read run's speed, or its error text.
  void Report(const PrimitiveResult& result, const char* doneFormat, const char16_t* errorText);
  CardTestPrimitives& primitives_;
  CustomTestView& view_;
  CustomStep step_ = CustomStep::kIdle;
  std::int32_t lastSpeed_ = 0;
  int deletedCount_ = 0;
};

}  // namespace plx::flashgauge
