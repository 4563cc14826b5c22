/*
 * Turns a sound's name into finished WAV bytes: the name picks a list of tones, Render makes
 * 16-bit samples of them, and Wav puts the header in front. Nothing is cached, so a repeated
 * request synthesizes the sound again.
 */
#include "recorder/recordscreen/sound_resources.h"

#include <cmath>

#include "common/wave_header.h"

namespace plx {
namespace {

struct Tone {
  double hertz;
  int ms;
};

// Tones one after the other, each faded in and out so that it does not click.
std::vector<std::int16_t> Render(std::initializer_list<Tone> tones) {
  constexpr double kPi = 3.14159265358979;
  constexpr double kAmplitude = 9000;
  std::vector<std::int16_t> samples;
  for (const Tone& tone : tones) {
    int n = static_cast<int>(kSoundRate) * tone.ms / 1000;
    // The fade lasts 110 samples, about 10 ms, or a quarter of a shorter tone. With n below 4 it
    // is 0, and neither division by fade is reached.
    int fade = std::min(n / 4, static_cast<int>(kSoundRate) / 100);
    for (int i = 0; i < n; ++i) {
      double envelope = 1.0;
      if (i < fade) envelope = static_cast<double>(i) / fade;
      if (n - i < fade) envelope = static_cast<double>(n - i) / fade;
      // A tone of 0 hertz is a gap: its zero samples keep the time between two notes.
      double value = tone.hertz > 0 ? std::sin(2 * kPi * tone.hertz * i / kSoundRate) : 0.0;
      samples.push_back(static_cast<std::int16_t>(kAmplitude * envelope * value));
    }
  }
  return samples;
}

std::vector<std::uint8_t> Wav(const std::vector<std::int16_t>& samples) {
  std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  HeaderPreamble preamble = MakeHeaderPreamble(false);
  std::vector<std::uint8_t> bytes(preamble.begin(), preamble.end());
  std::uint32_t riff = RiffSizeFor(dataSize, false);
  // The size is written low byte first, over four bytes of the preamble already copied.
  for (int i = 0; i < 4; ++i)
    bytes[kRiffSizeOffset + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  std::vector<std::uint8_t> tail = MakePcmHeaderTail(kSoundRate, 16, dataSize);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  for (std::int16_t s : samples) AppendLe16(bytes, static_cast<std::uint16_t>(s));
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> SoundResource(std::u16string_view name) {
  // 992 + 551 + 1323 samples, so 5732 bytes of data.
  if (name == u"PAUSE") return Wav(Render({{880, 90}, {0, 50}, {660, 120}}));
  if (name == u"STOP") return Wav(Render({{660, 90}, {0, 40}, {440, 90}, {0, 40}, {330, 200}}));
  return {};
}

}  // namespace plx
