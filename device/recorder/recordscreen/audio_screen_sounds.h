// ScreenSounds on the platform: the wave resources play on the render device from a
// thread of their own, the beeps are the window system's.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "recorder/recordscreen/screen_sounds.h"

namespace plx {

class AudioSystem;

class AudioScreenSounds : public ScreenSounds {
 public:
  // beep gives the platform's beep.
  AudioScreenSounds(AudioSystem& audio, std::function<void()> beep);
  // Waits for a sound that still plays.
  ~AudioScreenSounds() override;

  void Play(std::u16string_view resourceName) override;
  void WarningBeep() override;
  void InformationBeep() override;
  void Silence() override;

  // Waits until the sound started last has played (for tests and for closing).
  void Wait();

 private:
  void PlayOnDevice(std::vector<std::uint8_t> wav);

  AudioSystem& audio_;
  std::function<void()> beep_;
  std::atomic<bool> cut_{false};
  std::thread player_;
};

}  // namespace plx
