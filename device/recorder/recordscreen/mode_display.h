// What the record/playback screen shows in each mode: the labels that the mode-changed
// message shows or hides. Labels without an entry stay as they were.
#pragma once

#include <cstdint>
#include <optional>

#include "recorder/shell/screen_mode.h"

namespace plx {

struct ModeDisplay {
  std::optional<bool> recording;    // 106 "Recording:"
  std::optional<bool> pause;        // 1135 "Pause:"
  std::optional<bool> ready;        // 1136 "Ready:"
  std::optional<bool> recorded;     // 1137 "Recorded:"
  std::optional<bool> playing;      // 1099 "Playing:"
  std::optional<bool> totalSuffix;  // 1140 "/" and the total time
  std::optional<bool> time;         // 1106 the elapsed or total time
  bool timeShowsTotal = false;      // 1106 is set to the total time
  // The progress track, the volume slider and the scale with their captions.
  std::optional<bool> track;
};

// recordingShown: the screen still shows the graphic of a recording that just ended.
ModeDisplay ModeDisplayFor(ScreenMode mode, std::int32_t recPlusState, bool recordingShown);

}  // namespace plx
