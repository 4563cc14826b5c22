// Files written by WaveFile, in every format, as sox and ffprobe read and decode them.
#include <gsm.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "common/wave_file.h"
#include "in_memory_file_system.h"
#include "peer_tools.h"
#include "platform/device.h"
#include "platform/fs_device.h"
#include "platform/ini_file.h"
#include "recorder/core/audio_format.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"

namespace plx {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::CommandResult;
using testing::HaveTool;
using testing::RunCommand;

// Falls exactly on the search grid of DominantFrequency: 100 + 68 * 5 = 440.
constexpr double kToneHz = 440.0;
constexpr int kGsmFrameSamples = 160;
constexpr int kGsmBlockBytes = 65;

// The wave starts at phase zero, so the same arguments give the same samples again; the test uses
// this to rebuild the reference it compares the decoded audio with. The amplitude must stay within
// 32767 to fit the 16-bit sample.
std::vector<std::int16_t> Sine(std::uint32_t rate, std::size_t count, double amplitude) {
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    samples[i] = static_cast<std::int16_t>(
        std::lround(amplitude * std::sin(2 * std::numbers::pi * kToneHz * i / rate)));
  }
  return samples;
}

// One second of the tone in the format's own sample layout.
Bytes PcmSecond(std::uint32_t rate, std::uint16_t bits) {
  // The rate serves as the sample count too, which makes the length one second at any rate.
  const std::vector<std::int16_t> tone = Sine(rate, rate, 12000);
  Bytes bytes;
  for (std::int16_t s : tone) {
    if (bits == 8) {
      // The division truncates toward zero, so both halves of the wave shrink alike: the peaks of
      // 12000 and -12000 become 46 and -46, stored as 174 and 82.
      bytes.push_back(static_cast<std::uint8_t>(128 + s / 256));  // 8-bit PCM is unsigned
    } else {
      // Low byte first, as WAV stores 16-bit samples: -2 is 0xFFFE and goes out as FE FF.
      bytes.push_back(static_cast<std::uint8_t>(s & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
  }
  return bytes;
}

// One second of the tone as 25 GSM 06.10 blocks of 65 bytes (two frames of 160 samples
// each, packed 32 + 33 bytes in the WAV layout).
Bytes GsmSecond() {
  // 8000 samples divide into 25 blocks of 320 with nothing left over. The loop below relies on
  // that, because it copies two full frames for each block without checking the end of the tone.
  const std::vector<std::int16_t> tone = Sine(8000, 8000, 12000);
  gsm codec = gsm_create();
  int wav49 = 1;
  // Must be set before the first frame is encoded. A GSM frame has 260 bits, or 32.5 bytes, and
  // with this option the codec carries the odd half byte over into the next call, so two frames
  // fill 65 bytes.
  gsm_option(codec, GSM_OPT_WAV49, &wav49);
  Bytes bytes;
  std::vector<gsm_signal> frame(kGsmFrameSamples);
  for (std::size_t start = 0; start < tone.size(); start += 2 * kGsmFrameSamples) {
    gsm_byte block[kGsmBlockBytes + 1] = {};
    for (int half = 0; half < 2; ++half) {
      std::memcpy(frame.data(), tone.data() + start + half * kGsmFrameSamples,
                  kGsmFrameSamples * sizeof(gsm_signal));
      // The second frame starts at byte 32 and takes 33 bytes. Both halves must go through the
      // same codec in this order, as the half byte left from the first one opens the second.
      gsm_encode(codec, frame.data(), block + half * 32);
    }
    bytes.insert(bytes.end(), block, block + kGsmBlockBytes);
  }
  gsm_destroy(codec);
  return bytes;
}

// The frequency between 100 Hz and 2 kHz with the most energy, in 5 Hz steps.
double DominantFrequency(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
  double best = 0;
  // Lower than any real power, so the first candidate is taken even for silence; silent or empty
  // input therefore gives 100 Hz. On equal power the lower frequency stays.
  double bestPower = -1;
  for (double f = 100; f <= 2000; f += 5) {
    const double w = 2 * std::numbers::pi * f / rate;
    double re = 0;
    double im = 0;
    // Correlates the samples with a cosine and a sine at f. Summing the two squares makes the
    // result independent of the phase, so a decoder delay does not move the peak.
    for (std::size_t i = 0; i < samples.size(); ++i) {
      re += samples[i] * std::cos(w * i);
      im += samples[i] * std::sin(w * i);
    }
    const double power = re * re + im * im;
    if (power > bestPower) {
      bestPower = power;
      best = f;
    }
  }
  return best;
}

// Reads headerless samples in the host's byte order. A missing file gives an empty vector, and an
// odd last byte is dropped by the division.
std::vector<std::int16_t> ReadRaw16(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

double Mean(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (std::int16_t s : samples) sum += s;
  return samples.empty() ? 0 : sum / samples.size();
}

double Rms(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

// The texts are compared with what the tools print, which is why even the bit count is a string;
// for GSM soxi reports 0 bits.
struct Expected {
  std::uint32_t id;
  const char* soxEncoding;
  const char* soxBits;
  const char* ffprobeCodec;
};

void PrintTo(const Expected& expected, std::ostream* os) { *os << "format " << expected.id; }

// Nine formats, combined below with two file systems, make 18 tests.
const Expected kExpected[] = {
    {33059, "Unsigned Integer PCM", "8", "pcm_u8"},
    {33068, "Signed Integer PCM", "16", "pcm_s16le"},
    {33065, "Unsigned Integer PCM", "8", "pcm_u8"},
    {33072, "Signed Integer PCM", "16", "pcm_s16le"},
    {33066, "Unsigned Integer PCM", "8", "pcm_u8"},
    {33070, "Signed Integer PCM", "16", "pcm_s16le"},
    {33067, "Unsigned Integer PCM", "8", "pcm_u8"},
    {33071, "Signed Integer PCM", "16", "pcm_s16le"},
    {33073, "GSM", "0", "gsm_ms"},
};

// Where the recording is written: the in-memory fake, or the device's own file system
// over a device folder on the host.
enum class FileSystemKind { kInMemory, kDevice };

using PeerCase = std::tuple<Expected, FileSystemKind>;

// Runs one format on one file system. WaveFile writes through fs_, and WriteSecond turns the
// result into a host path, because the external tools can read nothing but host files.
class WaveFilePeerTest : public ::testing::TestWithParam<PeerCase> {
 protected:
  void SetUp() override {
    if (!HaveTool("sox") || !HaveTool("soxi") || !HaveTool("ffprobe")) {
      // Skipping in SetUp also keeps the test body from running, so a machine without the tools
      // reports a skip and not a failure.
      GTEST_SKIP() << "sox, soxi or ffprobe is not installed";
    }
    if (std::get<1>(GetParam()) == FileSystemKind::kDevice) {
      const DevicePaths paths = DevicePaths::For(dir_ / "device");
      std::filesystem::create_directories(paths.fs);
      std::filesystem::create_directories(paths.run);
      std::ofstream(paths.ini) << "[device]\noem = Test\n";
      IniFile config;
      ASSERT_TRUE(config.Load(paths.ini));
      deviceFs_ = MakeDeviceFileSystem(paths, config);
      ASSERT_TRUE(deviceFs_);
      // From here on the writer uses the device file system; deviceFs_ keeps the ownership, and
      // its being set is also what tells WriteSecond which way to return the file.
      fs_ = deviceFs_.get();
    }
  }

  // Writes one second of the tone as the recording engine does; returns the host file
  // that the peers read.
  std::string WriteSecond(AudioFormat format) {
    const AudioFormatInfo& info = InfoOf(format);
    const bool isGsm = IsGsm(format);
    const std::u16string path = u"\\tone.wav";
    WaveFile file(*fs_, boxes_);
    EXPECT_TRUE(file.Create(path, isGsm));
    EXPECT_TRUE(file.Reopen(path, isGsm));
    // The data size is not known yet and goes in as 0; PatchSizes fills it in after the samples
    // are written.
    EXPECT_TRUE(file.WriteHeaderTail(info.sampleRate, info.bitsPerSample, isGsm, 0));
    const Bytes data = isGsm ? GsmSecond() : PcmSecond(info.sampleRate, info.bitsPerSample);
    // Ties the generated data to the format table: GSM gives 25 * 65 = 1625 bytes, 16-bit PCM
    // twice its sample rate.
    EXPECT_EQ(data.size(), info.bytesPerSecond);
    EXPECT_EQ(file.Write(data.data(), data.size()), data.size());
    EXPECT_TRUE(file.PatchSizes(static_cast<std::uint32_t>(data.size()), isGsm));
    file.Close();
    if (deviceFs_) return deviceFs_->HostPath(path);

    const std::string host = dir_ / "tone.wav";
    // If nothing was stored, an empty host file is written and the tools' checks fail on it.
    const Bytes stored = memoryFs_.FileBytes(path).value_or(Bytes{});
    std::ofstream(host, std::ios::binary)
        .write(reinterpret_cast<const char*>(stored.data()),
               static_cast<std::streamsize>(stored.size()));
    return host;
  }

  // Declared first and so destroyed last: the device file system over this folder goes away before
  // the folder does.
  testing::TempDir dir_;
  testing::InMemoryFileSystem memoryFs_;
  std::unique_ptr<FileSystem> deviceFs_;
  FileSystem* fs_ = &memoryFs_;
  testing::RecordingMessageBoxes boxes_;
};

TEST_P(WaveFilePeerTest, SoxAndFfprobeReadAndDecodeIt) {
  const Expected& expected = std::get<0>(GetParam());
  const AudioFormat format = AudioFormatFromId(expected.id);
  const AudioFormatInfo& info = InfoOf(format);
  const std::string wav = WriteSecond(format);
  const std::string quoted = "'" + wav + "'";

  // These comparisons are exact, so they depend on RunCommand returning the text without the line
  // end that soxi prints.
  EXPECT_EQ(RunCommand("soxi -r " + quoted).output, std::to_string(info.sampleRate));
  EXPECT_EQ(RunCommand("soxi -c " + quoted).output, "1");
  EXPECT_EQ(RunCommand("soxi -b " + quoted).output, expected.soxBits);
  EXPECT_EQ(RunCommand("soxi -e " + quoted).output, expected.soxEncoding);
  EXPECT_EQ(RunCommand("soxi -D " + quoted).output, "1.000000");
  // For GSM the tool has to work the count out from the blocks: 25 blocks of 320 samples are 8000.
  EXPECT_EQ(RunCommand("soxi -s " + quoted).output,
            std::to_string(IsGsm(format) ? 8000 : info.sampleRate));

  const CommandResult probe = RunCommand(
      "ffprobe -v error -select_streams a:0 -show_entries "
      "stream=codec_name,sample_rate,channels,duration -of default=noprint_wrappers=1 " +
      quoted);
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  EXPECT_NE(probe.output.find(std::string("codec_name=") + expected.ffprobeCodec),
            std::string::npos)
      << probe.output;
  EXPECT_NE(probe.output.find("sample_rate=" + std::to_string(info.sampleRate)), std::string::npos)
      << probe.output;
  EXPECT_NE(probe.output.find("channels=1"), std::string::npos) << probe.output;
  EXPECT_NE(probe.output.find("duration=1.000000"), std::string::npos) << probe.output;

  // Decoded, the tone comes back: the full second, loud, at its own frequency.
  const std::string raw = dir_ / "decoded.raw";
  // Whatever the source format, the output is signed 16-bit mono, so 8-bit samples return at
  // 16-bit scale: 174 becomes (174 - 128) * 256 = 11776.
  const CommandResult decode =
      RunCommand("sox " + quoted + " -t raw -e signed-integer -b 16 -c 1 '" + raw + "'");
  ASSERT_EQ(decode.exitCode, 0) << decode.output;
  const std::vector<std::int16_t> decoded = ReadRaw16(raw);
  const std::uint32_t rate = info.sampleRate;
  EXPECT_EQ(decoded.size(), rate);
  // A sine with a peak of 12000 has an RMS of about 8485; half of that, about 4243, is the floor.
  EXPECT_GT(Rms(decoded), 12000 / std::sqrt(2.0) * 0.5);
  // The tolerance is one search step either way.
  EXPECT_NEAR(DominantFrequency(decoded, rate), kToneHz, 5);
  EXPECT_NEAR(Mean(decoded), 0, 500);  // 8-bit samples are unsigned around 128
  const double correlation = testing::BestCorrelation(Sine(rate, rate, 12000), decoded, 400).value;
  // GSM is lossy, so its waveform is held to a looser match than PCM.
  EXPECT_GT(correlation, IsGsm(format) ? 0.9 : 0.99);
  EXPECT_TRUE(boxes_.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(AllFormats, WaveFilePeerTest,
                         ::testing::Combine(::testing::ValuesIn(kExpected),
                                            ::testing::Values(FileSystemKind::kInMemory,
                                                              FileSystemKind::kDevice)),
                         [](const ::testing::TestParamInfo<PeerCase>& info) {
                           // The name has to be unique and free of punctuation for the test
                           // framework, as in Format33073OnDeviceFs.
                           const bool device = std::get<1>(info.param) == FileSystemKind::kDevice;
                           return "Format" + std::to_string(std::get<0>(info.param).id) +
                                  (device ? "OnDeviceFs" : "InMemory");
                         });

}  // namespace
}  // namespace plx
