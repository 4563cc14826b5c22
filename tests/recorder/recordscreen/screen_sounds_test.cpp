// The "PAUSE" and "STOP" resources and how they reach the speaker.
#include <gtest/gtest.h>

#include <fstream>

#include "audio_helpers.h"
#include "common/wave_out_device.h"
#include "platform/audio.h"
#include "platform/audio_backends.h"
#include "recorder/core/wave_in_device.h"
#include "recorder/recordscreen/audio_screen_sounds.h"
#include "recorder/recordscreen/sound_resources.h"
#include "temp_dir.h"

namespace plx::testing {
namespace {

TEST(SoundResources, AreShortAudibleWavFiles) {
  TempDir dir;
  for (const char16_t* name : {u"PAUSE", u"STOP"}) {
    std::vector<std::uint8_t> wav = SoundResource(name);
    std::string path = dir / "sound.wav";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    WaveFormat format;
    std::vector<std::uint8_t> data;
    // Reading the bytes back through the WAV reader checks the header as well as the samples.
    ASSERT_TRUE(ReadPcmWav(path, &format, &data));
    EXPECT_EQ(format.samplesPerSec, kSoundRate);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.channels, 1);
    // A sample is two bytes in 16-bit mono, so bytes / 2 / rate gives the length in seconds.
    double seconds = data.size() / 2.0 / kSoundRate;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 1.0);
    int peak = 0;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
      // Low byte first: 0x34, 0x12 gives 0x1234. The cast restores the sign, so 0xFF, 0xFF becomes
      // -1 and not 65535.
      int sample = static_cast<std::int16_t>(data[i] | data[i + 1] << 8);
      peak = std::max(peak, std::abs(sample));
    }
    EXPECT_GT(peak, 4000);   // audible
    EXPECT_LT(peak, 16000);  // and not at full scale
  }
  EXPECT_NE(SoundResource(u"PAUSE"), SoundResource(u"STOP"));
  // A name without a resource gives an empty vector, not an error.
  EXPECT_TRUE(SoundResource(u"BEEP").empty());
}

TEST(AudioScreenSounds, PlaysTheResourceToTheSpeaker) {
  auto played = std::make_shared<PlayedAudio>();
  VirtualAudioOptions options;
  options.sink = MemorySink(played);
  auto audio = MakeVirtualAudio(std::move(options));
  int beeps = 0;
  AudioScreenSounds sounds(*audio, [&beeps] { ++beeps; });
  sounds.Play(u"STOP");
  // Play may return before the sound has reached the sink, so the bytes are compared only after
  // this wait.
  sounds.Wait();
  std::vector<std::uint8_t> wav = SoundResource(u"STOP");
  // The speaker gets the samples alone; the first 44 bytes of the resource are its WAV header.
  EXPECT_EQ(played->Bytes(), std::vector<std::uint8_t>(wav.begin() + 44, wav.end()));
  sounds.Play(u"UNKNOWN");
  sounds.WarningBeep();
  sounds.InformationBeep();
  sounds.Wait();
  // Still the length of the one STOP sound: the unknown name added no samples, and the two beeps
  // went to the callback instead of the sink.
  EXPECT_EQ(played->Bytes().size(), wav.size() - 44);
  EXPECT_EQ(beeps, 2);
}

}  // namespace
}  // namespace plx::testing
