/*
 * Measures how long ago the last untranslated press was, on a clock that starts again at midnight.
 */
#include "recorder/home/home_key_gate.h"

namespace plx {
namespace {
constexpr std::uint32_t kDayMs = 24u * 60u * 60u * 1000u;
}  // namespace

bool HomeKeyGate::IsOpen() const {
  if (!lastUntranslated_) return true;
  const std::uint32_t now = clock_.TimeOfDayMs() % kDayMs;
  // Adding a day first keeps the unsigned difference from wrapping: a press at 86399950 and a
  // check at 100 give 150, so the gate is still shut.
  const std::uint32_t since = (now + kDayMs - *lastUntranslated_) % kDayMs;
  return since > kKeyGateMs;
}

void HomeKeyGate::NoteUntranslatedPress() { lastUntranslated_ = clock_.TimeOfDayMs() % kDayMs; }

}  // namespace plx
