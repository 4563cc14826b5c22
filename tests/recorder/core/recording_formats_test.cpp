// Recordings in every format as other programs read them: sox and ffprobe take the
// format from our header and find the duration the header promises; a GSM 6.10
// recording decodes back to the signal it was made from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "peer_tools.h"
#include "recording_test_rig.h"

namespace plx::testing {
namespace {

// The value of "key=value" in ffprobe's flat output.
std::string Field(const std::string& output, const std::string& key) {
  // Takes the first match and cuts up to the newline: in "channels=1\n" the value starts at 9 and
  // is 10 - 0 - 8 - 1 = 1 character long. Without a final newline the length wraps to a huge
  // number, which substr clamps to the rest of the text.
  const auto at = output.find(key + "=");
  if (at == std::string::npos) return "";
  const auto end = output.find('\n', at);
  return output.substr(at + key.size() + 1, end - at - key.size() - 1);
}

class RecordingFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RecordingFormats, SoxAndFfprobeReadTheFormatAndDuration) {
  const FormatCase& format = GetParam();
  EngineRig rig(FastAudio(ToneSource(440, 0.5)));
  rig.UseFormat(format);
  // About two seconds of whole blocks.
  const std::uint64_t blocks = (2 * format.byteRate() + format.block() - 1) / format.block();
  rig.RecordNew("f.wav", blocks);
  const std::string path = rig.HostPath("f.wav");
  // Computed from the rounded-up block count, not from a flat two seconds, so it matches what was
  // really recorded. GSM takes 1625 bytes a second in blocks of 1625, giving (3250 + 1624) / 1625
  // = 2 blocks and exactly 2 seconds.
  const double seconds = static_cast<double>(blocks * format.block()) / format.byteRate();
  const double oneBlock = static_cast<double>(format.block()) / format.byteRate();

  const std::string quoted = Quoted(path);
  const CommandResult rate = RunCommand("sox --i -r " + quoted);
  // The expected value is sampleRate(), not the rate field: for GSM the settings carry 1625, the
  // bytes per second, while readers report 8000 samples a second.
  EXPECT_EQ(rate.output, std::to_string(format.sampleRate()));
  EXPECT_EQ(rate.exitCode, 0);
  EXPECT_EQ(RunCommand("sox --i -c " + quoted).output, "1");
  const std::string encoding = RunCommand("sox --i -e " + quoted).output;
  if (format.isGsm) {
    EXPECT_EQ(encoding, "GSM");
  } else {
    // WAV stores 8 bit samples unsigned and 16 bit samples signed, so the encoding depends on the
    // width.
    EXPECT_EQ(encoding, format.bits == 8 ? "Unsigned Integer PCM" : "Signed Integer PCM");
    EXPECT_EQ(RunCommand("sox --i -b " + quoted).output, std::to_string(format.bits));
  }
  EXPECT_NEAR(SoxSeconds(path), seconds, oneBlock);
  // sox decodes the whole file without complaint.
  const CommandResult decode = RunCommand("sox -V1 " + quoted + " -n");
  EXPECT_EQ(decode.output, "");
  EXPECT_EQ(decode.exitCode, 0);

  const CommandResult probe = RunCommand(
      "ffprobe -v error -show_entries stream=codec_name,sample_rate,channels "
      "-show_entries format=duration -of default=noprint_wrappers=1 " +
      quoted);
  EXPECT_EQ(probe.exitCode, 0) << probe.output;
  const char* codec = format.isGsm ? "gsm_ms" : format.bits == 8 ? "pcm_u8" : "pcm_s16le";
  EXPECT_EQ(Field(probe.output, "codec_name"), codec) << probe.output;
  EXPECT_EQ(Field(probe.output, "sample_rate"), std::to_string(format.sampleRate()))
      << probe.output;
  EXPECT_EQ(Field(probe.output, "channels"), "1") << probe.output;
  // A missing duration gives an empty string, which atof turns into 0. That still fails for GSM,
  // where 0 is 2 seconds off and the tolerance is one block, or 1 second.
  EXPECT_NEAR(std::atof(Field(probe.output, "duration").c_str()), seconds, oneBlock)
      << probe.output;
}

// The format's name becomes the test's suffix, so names must be unique and hold only characters
// gtest accepts.
INSTANTIATE_TEST_SUITE_P(All, RecordingFormats, ::testing::ValuesIn(kAllFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// A signal that is not periodic within a frame: two tones under a slow swell.
std::vector<std::int16_t> KnownSignal(std::size_t samples) {
  std::vector<std::int16_t> signal(samples);
  const double pi = std::acos(-1.0);
  for (std::size_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / 8000;
    // The swell moves between 0.1 and 1.0, so the signal keeps some level throughout and its
    // changing loudness helps tell one stretch from another.
    const double swell = 0.55 + 0.45 * std::sin(2 * pi * 0.7 * t);
    const double value =
        swell * (0.5 * std::sin(2 * pi * 310 * t) + 0.3 * std::sin(2 * pi * 1130 * t));
    // The tones add up to at most 0.8, so the peak is 16000 and the cast to 16 bits cannot
    // overflow.
    signal[i] = static_cast<std::int16_t>(std::lround(value * 20000));
  }
  return signal;
}

// Normalised cross-correlation of a and b shifted by lag samples.
double Correlation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b,
                   std::size_t lag, std::size_t from, std::size_t count) {
  // Dividing by both energies makes the result independent of gain. The caller must keep from +
  // count within a, and from + count + lag within b, as nothing is checked here.
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    const double x = a[i], y = b[i + lag];
    ab += x * y;
    aa += x * x;
    bb += y * y;
  }
  // A silent stretch on either side has no energy, so it scores 0 instead of dividing by zero.
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

TEST(RecordingGsm, DecodesBackToTheSourceSignal) {
  TempDir sourceDir;
  const std::string source = sourceDir / "source.wav";
  // Four seconds of source for a three-second recording leave samples to spare when the comparison
  // shifts into the source.
  const auto signal = KnownSignal(4 * 8000);
  {
    std::vector<std::uint8_t> data(signal.size() * 2);
    for (std::size_t i = 0; i < signal.size(); ++i) {
      data[2 * i] = static_cast<std::uint8_t>(signal[i] & 0xFF);
      data[2 * i + 1] = static_cast<std::uint8_t>((signal[i] >> 8) & 0xFF);
    }
    const auto bytes = WavBytes(kAllFormats[1], data);
    // The stream closes at the end of this scope, so the whole file is written before
    // WavFileSource is given its path.
    std::ofstream out(source, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  EngineRig rig(FastAudio(WavFileSource(source, false)));
  rig.UseFormat(kAllFormats[8]);
  rig.RecordNew("g.wav", 3);

  const std::string decoded = rig.dir / "decoded.raw";
  const CommandResult decode = RunCommand("sox " + Quoted(rig.HostPath("g.wav")) +
                                          " -t raw -e signed-integer -b 16 " + Quoted(decoded));
  ASSERT_EQ(decode.exitCode, 0) << decode.output;
  std::ifstream in(decoded, std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), {});
  // Each 1625-byte block holds 25 units of 65 bytes, and each unit decodes to 320 samples. Three
  // blocks are thus 24000 samples of two bytes.
  ASSERT_EQ(raw.size(), 3u * 8000 * 2);
  std::vector<std::int16_t> heard(raw.size() / 2);
  for (std::size_t i = 0; i < heard.size(); ++i)
    heard[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[2 * i]) |
                                         static_cast<std::uint8_t>(raw[2 * i + 1]) << 8);

  // Best match over a frame of delay, past the coder's first frame.
  double best = 0;
  std::size_t bestLag = 0;
  for (std::size_t lag = 0; lag <= 160; ++lag) {
    // The window skips the first 160 samples and stops 160 before the end of the decoded audio. It
    // covers 23680 samples, and at the largest lag it reads the source up to sample 24000 of
    // 32000.
    const double c = Correlation(heard, signal, lag, 160, heard.size() - 160 - 160);
    // Starting from 0 ignores negative scores, so a recording with inverted polarity does not
    // count as a match.
    if (c > best) best = c, bestLag = lag;
  }
  RecordProperty("correlation", std::to_string(best));
  RecordProperty("lag", std::to_string(bestLag));
  std::printf("GSM round trip: correlation %.3f at a lag of %zu samples\n", best, bestLag);
  EXPECT_GE(best, 0.9);
}

}  // namespace
}  // namespace plx::testing
