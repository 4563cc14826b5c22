// Playback volume: the 0..100 volume the screen shows and the 16-bit device level that
// belongs to it, moved in steps of 10 by Volume Up and Volume Down or set by the slider.
#pragma once

#include <cstdint>
#include <string>

namespace plx {

struct PlaybackVolume {
  int volume = 100;             // 0..100
  std::uint16_t level = 65500;  // device level of each channel
};

// From the settings' playVolume: "Last" gives 100, else five times its leading number
// (0..20).
PlaybackVolume InitialVolume(const std::u16string& playVolume);
PlaybackVolume VolumeUp(int volume);
PlaybackVolume VolumeDown(int volume);
// The slider's position (0..100).
PlaybackVolume SliderVolume(int position);

// The 32-bit device value: the level on the left (low 16 bits) and right (high) channel.
inline std::uint32_t DeviceVolume(std::uint16_t level) {
  return static_cast<std::uint32_t>(level) | static_cast<std::uint32_t>(level) << 16;
}

}  // namespace plx
