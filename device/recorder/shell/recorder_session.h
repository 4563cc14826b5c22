// What the recorder's screens share for one run besides the application's records: the
// recording that the home screen hands to the record/playback screen, and the one key flag
// the two screens share. RecorderApp owns the session and hands it to both screens; a test
// builds its own. Only the user-interface thread touches it.
#pragma once

#include <cstdint>
#include <string>

#include "recorder/shell/screen_mode.h"

namespace plx {

// recPlusState values.
inline constexpr std::int32_t kRecPlusNewFile = 0;     // the file holds no recording yet
inline constexpr std::int32_t kRecPlusRecorded = 1;    // the file holds a recording
inline constexpr std::int32_t kRecPlusFirstPass = -5;  // a first recording pass runs

// The recording the record/playback screen works on, set by the home screen before it
// opens that screen.
struct ActiveRecordingValues {
  ScreenMode mode = ScreenMode::Home;
  std::u16string folderPath;  // ends in a backslash
  std::u16string newFileName;
  std::u16string existingFileName;
  bool opensExisting = false;
  std::int32_t recPlusState = kRecPlusNewFile;
};

struct RecorderSession {
  ActiveRecordingValues activeRecording;
  // A key went down on the home screen and has not been released yet; the record/playback
  // screen translates no key presses while it is set.
  bool homeKeyDown = false;
};

}  // namespace plx
