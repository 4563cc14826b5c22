// GSM 06.10 behind the wave mapper: a tone captured through the capture wrapper comes out
// as 65-byte blocks that decode, through our render path and through sox, to the tone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>

#include "audio_helpers.h"
#include "common/wave_out_device.h"
#include "platform/audio_backends.h"
#include "platform/context.h"
#include "recorder/core/wave_in_device.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace plx {
namespace {

// Used both by the virtual source in Rig and by Tone(), so the decoded signal is compared with the
// same tone that was captured.
constexpr double kToneHz = 440;
constexpr double kToneLevel = 0.5;
// One second of GSM is 1625 bytes: 25 blocks of 65 bytes, each decoding to 320 samples, which
// makes 8000. Three seconds are 4875 bytes and 24000 samples.
constexpr std::uint32_t kSeconds = 3;

// The virtual tone as the microphone produces it at 8000 Hz.
std::vector<double> Tone(std::size_t samples) {
  std::vector<double> tone(samples);
  for (std::size_t n = 0; n < samples; ++n)
    tone[n] = 32767 * kToneLevel * std::sin(2 * std::numbers::pi * kToneHz * n / 8000);
  return tone;
}

// Joins little-endian byte pairs; the cast to 16 bits restores the sign, so FF FF becomes 65535
// and then -1. An odd last byte is left out by the halved size.
std::vector<double> FromS16(const std::vector<std::uint8_t>& bytes) {
  std::vector<double> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return samples;
}

// The measure: the largest normalised cross-correlation of the decoded signal with the
// source over lags of 0 to 40 samples (the coder's delay), past the first block.
double BestCorrelation(const std::vector<double>& decoded, const std::vector<double>& source) {
  // The lowest value a correlation can have. It stays if the signals do not overlap or one of them
  // is silent, so such input fails the tests' 0.9 limit.
  double best = -1;
  for (std::size_t lag = 0; lag <= 40; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    // The lag moves only the decoded signal, so its bound includes the lag and the source's bound
    // does not.
    for (std::size_t n = 320; n + lag < decoded.size() && n < source.size(); ++n) {
      double x = decoded[n + lag], y = source[n];
      xy += x * y;
      xx += x * x;
      yy += y * y;
    }
    // Dividing by both energies makes the result independent of loudness: a tone decoded at half
    // level still scores 1. The check keeps silence from dividing by zero.
    if (xx > 0 && yy > 0) best = std::max(best, xy / std::sqrt(xx * yy));
  }
  return best;
}

struct Rig {
  Rig() {
    VirtualAudioOptions options;
    options.source = ToneSource(kToneHz, kToneLevel);
    options.sink = testing::MemorySink(played);
    audio = MakeVirtualAudio(options);
    platform.audio = *audio;
    platform.messageBoxes = boxes;
  }
  std::shared_ptr<testing::PlayedAudio> played = std::make_shared<testing::PlayedAudio>();
  std::unique_ptr<AudioSystem> audio;
  testing::RecordingMessageBoxes boxes;
  testing::TestPlatform platformFakes;
  Platform& platform = platformFakes.platform;
};

// Checks with EXPECT because ASSERT needs a function that returns void; after a failure the
// capture goes on and the caller still gets 4875 bytes.
std::vector<std::uint8_t> CaptureGsm(Rig& rig) {
  WaveInDevice in(rig.platform);
  EXPECT_TRUE(in.Allocate(1625, 2));
  EXPECT_EQ(in.Open(WaveFormat::Gsm610(), kWaveMapper), kMmSysErrNoError);
  in.Start();
  std::vector<std::uint8_t> gsm(1625 * kSeconds);
  for (std::uint32_t s = 0; s < kSeconds; ++s)
    EXPECT_EQ(in.Read(gsm.data() + 1625 * s, 1625), 1625u);
  in.Close();
  return gsm;
}

void WriteGsmWav(const std::string& path, const std::vector<std::uint8_t>& blocks) {
  // Writes the n low bytes of v, lowest first: 1625 (0x0659) in four bytes is 59 06 00 00.
  auto le = [](std::ofstream& f, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f.put(static_cast<char>(v >> (8 * i)));
  };
  std::ofstream f(path, std::ios::binary);
  f.write("RIFF", 4);
  le(f, 44 + static_cast<std::uint32_t>(blocks.size()), 4);
  f.write("WAVEfmt ", 8);
  le(f, 20, 4);
  le(f, 0x31, 2);
  le(f, 1, 2);
  le(f, 8000, 4);
  le(f, 1625, 4);
  le(f, 65, 2);
  le(f, 0, 2);
  le(f, 2, 2);
  le(f, 320, 2);
  f.write("data", 4);
  le(f, static_cast<std::uint32_t>(blocks.size()), 4);
  f.write(reinterpret_cast<const char*>(blocks.data()),
          static_cast<std::streamsize>(blocks.size()));
}

TEST(GsmMapper, CapturedToneDecodesToTheToneThroughOurRenderPath) {
  Rig rig;
  std::vector<std::uint8_t> gsm = CaptureGsm(rig);
  // A tone is not silence: the coder did produce frames with content.
  EXPECT_NE(gsm, std::vector<std::uint8_t>(gsm.size(), gsm[0]));

  WaveOutDevice out(rig.platform);
  ASSERT_TRUE(out.Allocate(1625, 2));
  ASSERT_EQ(out.Open(WaveFormat::Gsm610(), kWaveMapper), kMmSysErrNoError);
  // Three buffers' worth goes through a ring of two, so a buffer has to be used again within this
  // one call. The data ends on a buffer boundary, so no Flush is needed before Close.
  ASSERT_TRUE(out.Write(gsm.data(), static_cast<std::uint32_t>(gsm.size())));
  out.Close();
  ASSERT_EQ(rig.played->formats.size(), 1u);
  // The speaker gets 16-bit PCM although the device was opened for GSM: the decoding happens
  // before the sink.
  EXPECT_EQ(rig.played->formats[0].bitsPerSample, 16);
  EXPECT_EQ(rig.played->formats[0].samplesPerSec, 8000u);
  std::vector<double> decoded = FromS16(rig.played->Bytes());
  ASSERT_EQ(decoded.size(), 8000u * kSeconds);
  double r = BestCorrelation(decoded, Tone(decoded.size()));
  RecordProperty("correlation", std::to_string(r));
  EXPECT_GT(r, 0.9);
  EXPECT_TRUE(rig.boxes.shown().empty());
}

TEST(GsmMapper, CapturedBlocksAreReadBySox) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  Rig rig;
  std::vector<std::uint8_t> gsm = CaptureGsm(rig);
  testing::TempDir dir;
  WriteGsmWav(dir / "tone.wav", gsm);
  std::string command = "sox '" + (dir / "tone.wav") + "' -t raw -e signed -b 16 -c 1 -r 8000 '" +
                        (dir / "tone.raw") + "' 2>'" + (dir / "sox.err") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream raw(dir / "tone.raw", std::ios::binary);
  // The empty braces stand for the end-of-stream iterator, so the whole file is read. It is
  // headerless, so its size is exactly two bytes per sample.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(raw)), {});
  std::vector<double> decoded = FromS16(bytes);
  ASSERT_EQ(decoded.size(), 8000u * kSeconds);
  double r = BestCorrelation(decoded, Tone(decoded.size()));
  RecordProperty("correlation", std::to_string(r));
  EXPECT_GT(r, 0.9);
}

TEST(GsmMapper, RenderDropsATrailingPartBlock) {
  Rig rig;
  WaveOutDevice out(rig.platform);
  ASSERT_TRUE(out.Allocate(1625, 2));
  ASSERT_EQ(out.Open(WaveFormat::Gsm610(), kWaveMapper), kMmSysErrNoError);
  // Three whole blocks and 20 bytes of a fourth, 215 bytes in all. That does not fill the
  // 1625-byte buffer, so only the Flush below sends it.
  std::vector<std::uint8_t> blocks(65 * 3 + 20, 0);
  ASSERT_TRUE(out.Write(blocks.data(), static_cast<std::uint32_t>(blocks.size())));
  ASSERT_TRUE(out.Flush());
  out.Close();
  // 1920 bytes: the 20 spare bytes neither fail the write nor add samples.
  EXPECT_EQ(rig.played->Bytes().size(), 3u * 320u * 2u);
}

}  // namespace
}  // namespace plx
