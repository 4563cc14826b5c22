// The short gate on key presses after one that translated to no button: for 200 ms after
// such a press, further presses are not translated (the Action key is swallowed, other
// keys go to the focused control), so a key the recorder does not use that arrives with
// a burst of others does not start a function by accident. Times are the clock's time of
// day in milliseconds, compared across midnight.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/system.h"

namespace plx {

inline constexpr std::uint32_t kKeyGateMs = 200;

class HomeKeyGate {
 public:
  explicit HomeKeyGate(const Clock& clock) : clock_(clock) {}

  // True when a press now is to be translated: no untranslated press within the gate.
  bool IsOpen() const;
  // A press that translated to no button, now.
  void NoteUntranslatedPress();

 private:
  const Clock& clock_;
  std::optional<std::uint32_t> lastUntranslated_;
};

}  // namespace plx
