// The sounds of the record/playback screen: the program's "PAUSE" and "STOP" wave
// resources and the platform's beeps. The screen gives them only when the settings ask
// for them (beepOnRec).
#pragma once

#include <string_view>

namespace plx {

class ScreenSounds {
 public:
  virtual ~ScreenSounds() = default;
  // Starts a wave resource of the program and returns; a sound still playing is cut.
  virtual void Play(std::u16string_view resourceName) = 0;
  virtual void WarningBeep() = 0;
  virtual void InformationBeep() = 0;
  // Ends a sound that still plays, so that the render device is free for a playback pass.
  virtual void Silence() {}
};

}  // namespace plx
