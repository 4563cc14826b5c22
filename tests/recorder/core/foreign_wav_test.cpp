// WAV files that other programs wrote, written by sox and ffmpeg in the test: the player
// plays what sox decodes from them, File Information shows the duration sox reads, and an
// append grows them so that sox and ffprobe read the old audio and the new. Files the
// recorder cannot extend are refused and left as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "peer_tools.h"
#include "recorder/home/file_information_texts.h"
#include "recorder/recordscreen/record_screen_times.h"
#include "recording_test_rig.h"

namespace plx::testing {
namespace {

constexpr FormatCase kPcm8k8 = kAllFormats[0];
constexpr FormatCase kPcm8k16 = kAllFormats[1];
constexpr FormatCase kPcm11k16 = kAllFormats[3];
constexpr FormatCase kGsm = kAllFormats[8];

// ffmpeg's test tone at a rate, for a duration.
std::string Ffmpeg(const std::string& rate, const std::string& seconds, const std::string& rest) {
  return "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=" + rate +
         ":duration=" + seconds + " " + rest + " OUT";
}

struct PeerCase {
  const char* name;
  std::string command;  // writes the file OUT
  FormatCase format;    // as the screen takes it from the header
};

void PrintTo(const PeerCase& c, std::ostream* out) { *out << c.name; }

const PeerCase kPeerCases[] = {
    // A 20-byte format chunk and a fact chunk: the audio starts at 60.
    {"SoxGsm", "sox -n -r 8000 -c 1 -e gsm-full-rate OUT synth 3 sine 440 vol 0.5", kGsm},
    // A fact and a LIST chunk, and an odd data size with its pad byte.
    {"FfmpegGsm", Ffmpeg("8000", "3", "-ac 1 -c:a gsm_ms"), kGsm},
    {"FfmpegPcm16WithList",
     Ffmpeg("11025", "2", "-c:a pcm_s16le -metadata title=Memo -metadata artist=Someone"),
     kPcm11k16},
    {"FfmpegPcm8OddWithList", Ffmpeg("8000", "2.000125", "-c:a pcm_u8"), kPcm8k8},
    // A JUNK chunk before the format chunk, kept for a larger header.
    {"FfmpegPcm8JunkFirst", Ffmpeg("8000", "2", "-c:a pcm_u8 -rf64 auto"), kPcm8k8},
    // 30 KB of metadata, as much as 3.8 s of the audio.
    {"FfmpegPcm8LongMetadata",
     Ffmpeg("8000", "2", "-c:a pcm_u8 -write_bext 1 -metadata comment=$(printf '%030000d' 0)"),
     kPcm8k8},
    // The recorder's own layout, but an odd data size with its pad byte.
    {"SoxPcm8Odd", "sox -n -r 8000 -c 1 -b 8 -e unsigned OUT synth 2.000125 sine 440 vol 0.5",
     kPcm8k8},
};

class ForeignWav : public ::testing::TestWithParam<PeerCase> {
 protected:
  void SetUp() override {
    for (const char* tool : {"sox", "soxi", "ffmpeg", "ffprobe"})
      if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    rig_.UseFormat(GetParam().format);
    std::string command = GetParam().command;
    command.replace(command.find("OUT"), 3, Quoted(Host()));
    const CommandResult made = RunCommand(command);
    ASSERT_EQ(made.exitCode, 0) << made.output;
    written_ = rig_.ReadFile("p.wav");
    ASSERT_GT(written_.size(), 52u);
    // Only the sox PCM file has the recorder's own layout; the others do not.
    const std::string at36(written_.begin() + 36, written_.begin() + 40);
    EXPECT_EQ(at36 == "data", std::string(GetParam().name) == "SoxPcm8Odd") << at36;
  }
  std::string Host() { return rig_.HostPath("p.wav"); }

  EngineRig rig_{FastAudio(ToneSource(440, 0.5))};
  std::vector<std::uint8_t> written_;
};

TEST_P(ForeignWav, PlaybackMatchesWhatSoxDecodes) {
  const FormatCase& format = GetParam().format;
  rig_.Play("p.wav");
  const std::vector<std::int16_t> heard =
      PcmToSamples(rig_.played->Bytes(), format.isGsm ? 16 : static_cast<int>(format.bits));
  const std::vector<std::int16_t> sox = SoxDecode(Host());
  ASSERT_FALSE(sox.empty());
  const Correlation match = BestCorrelation(sox, heard, 400);
  std::printf("%s: correlation %.4f at a lag of %ld samples\n", GetParam().name, match.value,
              match.lag);
  EXPECT_GE(match.value, 0.99);
  if (format.isGsm) {
    EXPECT_NEAR(static_cast<double>(heard.size()), static_cast<double>(sox.size()), 320);
  } else {
    // Every sample, from the first on: no header byte or pad byte is heard.
    EXPECT_EQ(heard, sox);
  }
  EXPECT_TRUE(rig_.boxes.shown().empty());
  EXPECT_EQ(rig_.ReadFile("p.wav"), written_);
}

TEST_P(ForeignWav, FileInformationShowsTheDurationSoxReads) {
  const double seconds = SoxSeconds(Host());
  ASSERT_GT(seconds, 1);
  const FileInformationLines lines = FileInformationTexts(*rig_.fs, EngineRig::Path("p.wav"));
  const std::string sizeLine = N(lines.sizeLine);
  const std::string shown = sizeLine.substr(sizeLine.find(", ") + 2);
  EXPECT_EQ(shown, N(FormatHms(std::llround(seconds)))) << sizeLine;
  EXPECT_NE(N(lines.formatLine).find(GetParam().format.isGsm ? "GSM 6.10" : "PCM"),
            std::string::npos);
}

TEST_P(ForeignWav, AppendingTwoSecondsKeepsTheOldAudio) {
  const FormatCase& format = GetParam().format;
  const std::vector<std::int16_t> before = SoxDecode(Host());
  const double oldSeconds = SoxSeconds(Host());
  ASSERT_FALSE(before.empty());

  const std::uint64_t blocks = (2 * format.byteRate() + format.block() - 1) / format.block();
  rig_.state.appendMode = true;
  rig_.Record("p.wav", blocks);
  EXPECT_TRUE(rig_.boxes.shown().empty());

  const double added = static_cast<double>(blocks * format.block()) / format.byteRate();
  const double sampleTime = 1.0 / format.sampleRate();
  EXPECT_NEAR(SoxSeconds(Host()), oldSeconds + added, sampleTime);
  EXPECT_NEAR(FfprobeSeconds(Host()), oldSeconds + added, sampleTime + 1e-6);
  // sox reads the whole file without a complaint, and the old part as before.
  const CommandResult check = RunCommand("sox -V2 " + Quoted(Host()) + " -n");
  EXPECT_EQ(check.exitCode, 0);
  EXPECT_EQ(check.output, "");
  const std::vector<std::int16_t> after = SoxDecode(Host());
  const std::uint64_t written = blocks * format.block();
  const std::uint64_t newSamples = format.isGsm ? written / 65 * 320 : written / (format.bits / 8);
  ASSERT_EQ(after.size(), before.size() + newSamples);  // nothing else, not a pad byte
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
  // The chunks before the audio are as they were but for the sizes they hold.
  const std::vector<std::uint8_t> bytes = rig_.ReadFile("p.wav");
  EXPECT_EQ(Le32At(bytes, 4), bytes.size() - 8);
  ASSERT_GT(bytes.size(), written_.size());
  EXPECT_TRUE(std::equal(bytes.begin() + 8, bytes.begin() + 36, written_.begin() + 8));
}

INSTANTIATE_TEST_SUITE_P(Peers, ForeignWav, ::testing::ValuesIn(kPeerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Starts an append or an overwrite and waits, with a bound, for it to say why it cannot;
// then stops it.
void RecordRefused(EngineRig& rig, const std::string& name) {
  ASSERT_TRUE(rig.recorder->StartRecordingPass(EngineRig::Path(name)));
  for (int i = 0; i < 2000 && rig.boxes.shown().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  rig.recorder->StopRecordingPass(std::chrono::milliseconds(1));
}

struct RefusedCase {
  const char* name;
  std::string command;
  FormatCase format;  // as the screen takes it from the header
  const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class ForeignWavRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ForeignWavRefused, AppendAndOverwriteLeaveTheFileAsItWas) {
  if (!HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  const RefusedCase& c = GetParam();
  EngineRig rig(FastAudio(ToneSource(440, 0.5)));
  std::string command = c.command;
  command.replace(command.find("OUT"), 3, Quoted(rig.HostPath("r.wav")));
  const CommandResult made = RunCommand(command);
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const std::vector<std::uint8_t> before = rig.ReadFile("r.wav");
  rig.UseFormat(c.format);

  for (bool append : {true, false}) {
    SCOPED_TRACE(append ? "append" : "overwrite");
    rig.boxes.Clear();
    rig.file->Open(EngineRig::Path("r.wav"), c.format.isGsm);
    rig.state.appendMode = append;
    rig.state.overwriteOffset = append ? 0 : 44 + 4096;
    RecordRefused(rig, "r.wav");
    const auto shown = rig.boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.message);
    EXPECT_EQ(shown[0].caption, "Error!");
    EXPECT_EQ(rig.ReadFile("r.wav"), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Peers, ForeignWavRefused,
    ::testing::Values(
        RefusedCase{"PeakChunkAfterTheAudio", Ffmpeg("8000", "2", "-c:a pcm_s16le -write_peak on"),
                    kPcm8k16,
                    "Cannot record into this file: other data follows its audio. The file is "
                    "unchanged."},
        RefusedCase{"Stereo", Ffmpeg("8000", "2", "-ac 2 -c:a pcm_s16le"), kPcm8k16,
                    "Cannot record into this file: its audio format cannot be recorded. The file "
                    "is unchanged."},
        RefusedCase{"At48kHz",
                    Ffmpeg("48000", "1", "-c:a pcm_s16le"),
                    {"Pcm48k16", 48000, 16, false},
                    "Cannot record into this file: its audio format cannot be recorded. The file "
                    "is unchanged."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plx::testing
