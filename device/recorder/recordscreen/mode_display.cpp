/*
 * Maps a screen mode to the labels to show or hide, holding no state of its own. Each case sets
 * just the entries it decides, so an empty entry in the result means leave that label alone, which
 * differs from false.
 */
#include "recorder/recordscreen/mode_display.h"

#include "recorder/shell/recorder_session.h"

namespace plx {

ModeDisplay ModeDisplayFor(ScreenMode mode, std::int32_t recPlusState, bool recordingShown) {
  ModeDisplay d;
  switch (mode) {
    case ScreenMode::Idle:
      d.recording = false;
      if (recPlusState == kRecPlusNewFile) {
        d.ready = true;
        d.recorded = false;
        d.track = false;
      } else {
        d.pause = false;
        d.recorded = true;
        d.playing = false;
        d.totalSuffix = true;
        d.time = true;
        d.timeShowsTotal = true;
        // Left as it is while the graphic of a just-finished recording is shown.
        if (!recordingShown) d.track = true;
      }
      break;
    case ScreenMode::Record:
      d.recording = true;
      d.ready = false;
      d.recorded = false;
      d.totalSuffix = false;
      d.track = false;
      break;
    case ScreenMode::Playback:
      d.recording = false;
      d.pause = false;
      d.recorded = false;
      d.playing = true;
      d.totalSuffix = true;
      d.time = true;
      d.track = true;
      break;
    // Sets nothing, so the result changes no label and leaves timeShowsTotal false.
    case ScreenMode::Home:
      break;
  }
  return d;
}

}  // namespace plx
