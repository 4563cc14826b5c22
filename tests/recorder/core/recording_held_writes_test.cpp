// A recording pass whose file stream holds blocks back, on the device file system with a
// real full volume (a file size limit, in a death test's child): the pass ends once with
// the full-volume message, and the sizes count only the whole blocks the file took, never
// the ones held back and refused. Depending on the byte rate, the refusal is found by the
// size patcher's flush (once a second) or by a block's write (64 KiB held).
#include <gtest/gtest.h>

#include <algorithm>

#include "file_size_limit.h"
#include "recording_test_rig.h"

namespace plx::testing {
namespace {

struct FullCase {
  FormatCase format;
  std::uint32_t blocksThatFit;
  std::uint32_t blocksRecorded;  // when the user stops the pass
  const char* name;
};

void PrintTo(const FullCase& c, std::ostream* out) { *out << c.name; }

class RecordingOnAFullVolume : public ::testing::TestWithParam<FullCase> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void RecordUntilFull(const FullCase& c) {
  const FormatCase& format = c.format;
  const std::uint32_t header = format.isGsm ? 52 : 44;
  const std::uint32_t fits = c.blocksThatFit * format.block();
  // Part of one more block fits as well.
  const std::uint64_t limit = header + fits + 500;
  EngineRig rig;
  rig.UseFormat(format);
  LimitFileSize(limit);
  rig.RecordNew("full.wav", c.blocksRecorded);

  const auto bytes = rig.ReadFile("full.wav");
  ASSERT_GE(bytes.size(), header + fits);
  EXPECT_EQ(bytes.size(), limit);
  EXPECT_EQ(Le32At(bytes, format.isGsm ? 48 : 40), fits);
  EXPECT_EQ(Le32At(bytes, 4), fits + header - 8);
  if (!format.isGsm) {
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + header + fits,
                           WavBytes(format, PositionBytes(0, fits)).begin()))
        << "the blocks that fit are not the first ones captured, in order";
  }
  const auto shown = rig.boxes.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Recording fail due to unsufficient memory space");
  EXPECT_EQ(shown[0].caption, "Error!");
}

TEST_P(RecordingOnAFullVolume, EndsOnceAndCountsOnlyTheBlocksTheFileTook) {
  EXPECT_EXIT(RunChecksInChild([] { RecordUntilFull(GetParam()); }), ::testing::ExitedWithCode(0),
              "");
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RecordingOnAFullVolume,
    ::testing::Values(
        // Far more blocks than fit, so the refusal alone ends the pass.
        // 8000 bytes a second: the size patcher's flush finds the refusal.
        FullCase{kAllFormats[0], 10, 1000, "Pcm8k8"},
        // 88200 bytes a second: 64 KiB are held before a patch, so a write finds it.
        FullCase{kAllFormats[7], 10, 1000, "Pcm44k16"},
        // One block a second: every block is flushed by the patcher.
        FullCase{kAllFormats[8], 6, 1000, "Gsm610"},
        // Stopped one block after the patch at 8000 bytes: only the flush at the end of
        // the pass finds that the last block does not fit.
        FullCase{kAllFormats[0], 8, 9, "Pcm8k8StoppedBeforeAWriteFailed"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plx::testing
