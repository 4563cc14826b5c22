// WAV files whose chunk lists lie or are out of the usual order: File Information shows
// them, the player plays the audio they hold and nothing else, and a recording pass grows
// the ones it can and refuses the others, leaving them as they were.
#include <gtest/gtest.h>

#include <thread>

#include "peer_tools.h"
#include "recorder/home/file_information_texts.h"
#include "recording_test_rig.h"
#include "wav_bytes.h"

namespace plx::testing {
namespace {

constexpr FormatCase kPcm8k8 = kAllFormats[0];

class OddWavFile : public ::testing::TestWithParam<OddWav> {
 protected:
  void SetUp() override {
    rig_.UseFormat(kPcm8k8);
    rig_.WriteFile("odd.wav", GetParam().bytes);
  }
  std::vector<std::uint8_t> Audio() const {
    const OddWav& c = GetParam();
    const auto from = c.bytes.begin() + c.audioStart;
    return c.audioStart == 0 ? std::vector<std::uint8_t>{}
                             : std::vector<std::uint8_t>(from, from + c.audioLength);
  }
  // One pass as appendMode and overwriteOffset say; a refused one is stopped once it has
  // said why.
  void RecordPass(std::uint64_t blocks) {
    const std::u16string path = EngineRig::Path("odd.wav");
    rig_.file->Open(path, false);
    if (GetParam().mayGrow) {
      rig_.Record("odd.wav", blocks);
      return;
    }
    ASSERT_TRUE(rig_.recorder->StartRecordingPass(path));
    for (int i = 0; i < 2000 && rig_.boxes.shown().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    rig_.recorder->StopRecordingPass(std::chrono::milliseconds(1));
  }

  EngineRig rig_;
};

TEST_P(OddWavFile, PlaysTheAudioItHoldsAndStaysAsItWas) {
  rig_.Play("odd.wav");
  EXPECT_EQ(rig_.played->Bytes(), Audio());
  rig_.file->Close();
  EXPECT_EQ(rig_.ReadFile("odd.wav"), GetParam().bytes);
}

TEST_P(OddWavFile, FileInformationShowsItWithoutChangingIt) {
  const FileInformationLines lines = FileInformationTexts(*rig_.fs, EngineRig::Path("odd.wav"));
  EXPECT_FALSE(lines.formatLine.empty());
  // Two seconds of audio, wherever the file holds it.
  if (!Audio().empty()) {
    EXPECT_NE(N(lines.sizeLine).find(", 00:00:02"), std::string::npos) << N(lines.sizeLine);
  }
  EXPECT_EQ(rig_.ReadFile("odd.wav"), GetParam().bytes);
}

TEST_P(OddWavFile, AnAppendGrowsItOrIsRefused) {
  rig_.state.appendMode = true;
  RecordPass(4);
  const std::vector<std::uint8_t> bytes = rig_.ReadFile("odd.wav");
  if (!GetParam().mayGrow) {
    ASSERT_EQ(rig_.boxes.shown().size(), 1u);
    EXPECT_EQ(rig_.boxes.shown()[0].caption, "Error!");
    EXPECT_EQ(bytes, GetParam().bytes);
    return;
  }
  EXPECT_TRUE(rig_.boxes.shown().empty());
  EXPECT_EQ(Le32At(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(Le32At(bytes, GetParam().audioStart - 4), bytes.size() - GetParam().audioStart);
  // sox reads the old audio, then the new (of the files it can read at all).
  rig_.WriteFile("before.wav", GetParam().bytes);
  if (!HaveTool("sox") || SoxDecode(rig_.HostPath("before.wav")).empty()) return;
  const std::vector<std::int16_t> heard = SoxDecode(rig_.HostPath("odd.wav"));
  std::vector<std::uint8_t> expected = Audio();
  const std::vector<std::uint8_t> added = PositionBytes(0, 4 * 1024);
  expected.insert(expected.end(), added.begin(), added.end());
  EXPECT_EQ(heard, PcmToSamples(expected, 8));
}

TEST_P(OddWavFile, AnOverwriteWritesInsideItOrIsRefused) {
  rig_.state.overwriteOffset = 44 + 2048;
  RecordPass(2);
  const std::vector<std::uint8_t> bytes = rig_.ReadFile("odd.wav");
  if (!GetParam().mayGrow) {
    ASSERT_EQ(rig_.boxes.shown().size(), 1u);
    EXPECT_EQ(bytes, GetParam().bytes);
    return;
  }
  EXPECT_TRUE(rig_.boxes.shown().empty());
  // The 2048 bytes after the audio's first 2048 are the new ones; the rest is as it was,
  // but for the sizes, which now tell the truth.
  const std::int64_t start = GetParam().audioStart;
  std::vector<std::uint8_t> expected = GetParam().bytes;
  const std::vector<std::uint8_t> fresh = PositionBytes(0, 2048);
  std::copy(fresh.begin(), fresh.end(), expected.begin() + start + 2048);
  ASSERT_EQ(bytes.size(), expected.size());
  EXPECT_TRUE(std::equal(bytes.begin() + 8, bytes.begin() + start - 4, expected.begin() + 8));
  EXPECT_EQ(Le32At(bytes, start - 4), GetParam().audioLength);
  EXPECT_TRUE(std::equal(bytes.begin() + start, bytes.end(), expected.begin() + start));
  EXPECT_EQ(Le32At(bytes, 4), bytes.size() - 8);
}

INSTANTIATE_TEST_SUITE_P(Files, OddWavFile, ::testing::ValuesIn(OddWavFiles()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace plx::testing
