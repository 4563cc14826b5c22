// The format of the open recording: from the settings, or from an existing file's header.
#include "recorder/core/recording_format.h"

#include <gtest/gtest.h>

#include "recording_test_rig.h"

namespace plx::testing {
namespace {

TEST(RecordingFormat, FromTheSettingsAudioType) {
  const struct {
    std::uint32_t audioType;
    std::uint32_t rate, bits;
    bool isGsm;
  } cases[] = {
      {33059, 8000, 8, false},   {33068, 8000, 16, false},  {33065, 11025, 8, false},
      {33072, 11025, 16, false}, {33066, 22050, 8, false},  {33070, 22050, 16, false},
      {33067, 44100, 8, false},  {33071, 44100, 16, false}, {33073, 1625, 8, true},
      {12345, 8000, 8, false},  // unknown ids count as 8000 Hz 8 bit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.audioType);
    TransportState state;
    // The flag starts as the opposite of the expected value, so a ChooseRecordingFormat that left
    // it alone would fail every row, the PCM ones included.
    state.isGsm = !c.isGsm;
    ChooseRecordingFormat(state, c.audioType);
    EXPECT_EQ(state.rate, c.rate);
    EXPECT_EQ(state.bits, c.bits);
    EXPECT_EQ(state.isGsm, c.isGsm);
  }
}

TEST(RecordingFormat, AnExistingFileOverridesTheSettings) {
  const struct {
    const char* name;
    FormatCase file;
    std::uint32_t settings;  // audio type the screen was opened with
  } cases[] = {
      {"GsmFileUnderPcmSettings", kAllFormats[8], 33072},
      {"PcmFileUnderGsmSettings", kAllFormats[5], 33073},
      {"PcmFileUnderOtherPcmSettings", kAllFormats[2], 33071},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EngineRig rig;
    rig.WriteFile("x.wav", WavBytes(c.file, std::vector<std::uint8_t>(4000, 0)));
    // The settings go in first, so the state already holds another format when the header is read.
    // In the first row that is 11025 Hz 16 bit for 33072, and the checks pass only if the file's
    // GSM values replace all three fields.
    ChooseRecordingFormat(rig.state, c.settings);
    ASSERT_TRUE(ChooseRecordingFormatOfFile(rig.state, *rig.file, EngineRig::Path("x.wav")));
    EXPECT_EQ(rig.state.rate, c.file.rate);
    EXPECT_EQ(rig.state.bits, c.file.bits);
    EXPECT_EQ(rig.state.isGsm, c.file.isGsm);
    EXPECT_FALSE(rig.file->IsOpen());  // closed again
  }
}

TEST(RecordingFormat, AMissingFileKeepsTheSettings) {
  EngineRig rig;
  // 33070 gives 22050 Hz 16 bit, which differs from the 8000 Hz 8 bit used for unknown ids. A
  // failed open that reset the state to that fallback would therefore show up here.
  ChooseRecordingFormat(rig.state, 33070);
  EXPECT_FALSE(ChooseRecordingFormatOfFile(rig.state, *rig.file, EngineRig::Path("none.wav")));
  EXPECT_EQ(rig.state.rate, 22050u);
  EXPECT_EQ(rig.state.bits, 16u);
  EXPECT_FALSE(rig.state.isGsm);
  // The missing file is reported through the return value alone, with no message box.
  EXPECT_TRUE(rig.boxes.shown().empty());
}

}  // namespace
}  // namespace plx::testing
