/*
 * Turns the settings text, volume commands and slider positions into a volume of 0 to 100 paired
 * with a 16-bit device level.
 */
#include "recorder/core/playback_volume.h"

#include <algorithm>

namespace plx {
namespace {

constexpr std::uint16_t kLevelPerStep = 655;
constexpr std::uint16_t kFullLevel = 65535;

PlaybackVolume At(int volume) {
  volume = std::clamp(volume, 0, 100);
  // 100 gives 65500 here, which still fits 16 bits; Commanded raises it to 65535.
  return {volume, static_cast<std::uint16_t>(volume * kLevelPerStep)};
}

// A volume of 100 reached by a command or the slider is the device's full level.
PlaybackVolume Commanded(int volume) {
  PlaybackVolume v = At(volume);
  if (v.volume == 100) v.level = kFullLevel;
  return v;
}

}  // namespace

PlaybackVolume InitialVolume(const std::u16string& playVolume) {
  if (playVolume == u"Last") return At(100);
  int number = 0;
  for (char16_t c : playVolume) {
    if (c < u'0' || c > u'9') break;
    // The cap keeps a long run of digits from overflowing.
    number = std::min(number * 10 + (c - u'0'), 1000);
  }
  // Steps of 5, at most 20: "12" gives volume 60, level 39300; text without a leading digit gives
  // 0.
  return At(std::min(number, 20) * 5);
}

PlaybackVolume VolumeUp(int volume) {
  if (volume >= 90) return Commanded(100);
  return Commanded(volume + 10);
}

PlaybackVolume VolumeDown(int volume) {
  if (volume <= 10) return At(0);
  return At(volume - 10);
}

PlaybackVolume SliderVolume(int position) { return Commanded(position); }

}  // namespace plx
