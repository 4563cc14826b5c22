/*
 * Pins the audio format table and the byte arithmetic behind recording. Formats are looked up by
 * id and by menu command, and their timing must yield the byte rate; then come rounding a tapped
 * position to a block, the earliest overwrite start and the data size after a pass, for PCM and
 * GSM alike.
 */
#include "recorder/core/audio_format.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "recorder/core/wave_positions.h"

namespace plx {
namespace {

// GSM needs a timing apart from sampleRate and bits: its bits are 0, which would give no byte
// rate, while {1625, 8} gives 1625 * 8 / 8 = 1625 bytes per second.
struct FormatRow {
  std::uint32_t id;
  const char* displayText;
  std::uint32_t menuCommand;
  std::uint16_t tag;
  std::uint32_t sampleRate;
  std::uint16_t bits;
  std::uint32_t bytesPerSecond;
  std::int64_t headerSize;
  AudioTiming timing;
};

// The KB/s in each text is bytesPerSecond divided by 1024 and rounded, so 44100 shows as 43 and
// 1625 as 2.
const FormatRow kFormatRows[] = {
    {33059, "PCM 8kHz, 8 bit (8KB/s)", 32876, 1, 8000, 8, 8000, 44, {8000, 8}},
    {33068, "PCM 8kHz, 16 bit (16KB/s)", 33038, 1, 8000, 16, 16000, 44, {8000, 16}},
    {33065, "PCM 11kHz, 8 bit (11KB/s)", 33042, 1, 11025, 8, 11025, 44, {11025, 8}},
    {33072, "PCM 11kHz, 16 bit (22KB/s)", 33044, 1, 11025, 16, 22050, 44, {11025, 16}},
    {33066, "PCM 22kHz, 8 bit (22KB/s)", 33036, 1, 22050, 8, 22050, 44, {22050, 8}},
    {33070, "PCM 22kHz, 16 bit (43KB/s)", 33040, 1, 22050, 16, 44100, 44, {22050, 16}},
    {33067, "PCM 44kHz, 8 bit (43KB/s)", 33037, 1, 44100, 8, 44100, 44, {44100, 8}},
    {33071, "PCM 44kHz, 16 bit (86KB/s)", 33041, 1, 44100, 16, 88200, 44, {44100, 16}},
    {33073, "GSM 6.10 Compressed (2KB/s)", 33034, 0x31, 8000, 0, 1625, 52, {1625, 8}},
};

TEST(AudioFormat, EveryFormatHasItsTableValues) {
  // A format added to the table fails here until it gets a row above.
  ASSERT_EQ(AllAudioFormats().size(), std::size(kFormatRows));
  for (const FormatRow& row : kFormatRows) {
    SCOPED_TRACE(row.id);
    const AudioFormat format = AudioFormatFromId(row.id);
    EXPECT_EQ(AudioFormatId(format), row.id);
    const AudioFormatInfo& info = InfoOf(format);
    EXPECT_EQ(N(info.displayText), row.displayText);
    EXPECT_EQ(info.menuCommand, row.menuCommand);
    // 33071 is left out of the menu, yet its id and menu command must still resolve.
    EXPECT_EQ(info.offeredInMenu, row.id != 33071);
    EXPECT_EQ(info.formatTag, row.tag);
    EXPECT_EQ(info.sampleRate, row.sampleRate);
    EXPECT_EQ(info.bitsPerSample, row.bits);
    EXPECT_EQ(info.bytesPerSecond, row.bytesPerSecond);
    EXPECT_EQ(info.headerSize, row.headerSize);
    EXPECT_EQ(IsGsm(format), row.id == 33073);
    EXPECT_EQ(TimingOf(format), row.timing);
    // The timing pair gives the byte rate in every format, GSM included.
    EXPECT_EQ(TimingOf(format).BytesPerSecond(), row.bytesPerSecond);
    EXPECT_EQ(AudioFormatFromMenuCommand(row.menuCommand), format);
  }
}

TEST(AudioFormat, UnknownIdsCountAs8kHz8BitPcm) {
  // These include the neighbours of used ids and 33069, a gap between them, so a range check alone
  // would not pass.
  for (std::uint32_t id : {0u, 1u, 33058u, 33060u, 33069u, 33074u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(id);
    const AudioFormat format = AudioFormatFromId(id);
    EXPECT_EQ(format, AudioFormat::kPcm8kHz8Bit);
    EXPECT_EQ(TimingOf(format), (AudioTiming{8000, 8}));
    EXPECT_FALSE(IsGsm(format));
    // A value cast straight from such a number behaves the same way.
    EXPECT_EQ(TimingOf(static_cast<AudioFormat>(id)), (AudioTiming{8000, 8}));
  }
  // The default format is 11 kHz 16 bit, not the fallback for unknown ids. An unknown menu command
  // gives no format at all.
  EXPECT_EQ(AudioFormatId(kDefaultAudioFormat), 33072u);
  EXPECT_EQ(AudioFormatFromMenuCommand(33035), std::nullopt);
}

TEST(AudioFormat, TimingFromAFileHeaderFollowsTheTag) {
  EXPECT_EQ(TimingFromHeader(0x31, 8000, 0), (AudioTiming{1625, 8}));
  EXPECT_EQ(TimingFromHeader(1, 22050, 16), (AudioTiming{22050, 16}));
  // Any other tag is taken as PCM with the header's own numbers.
  EXPECT_EQ(TimingFromHeader(3, 48000, 32), (AudioTiming{48000, 32}));
  EXPECT_EQ(TimingFromHeader(0, 0, 0), (AudioTiming{0, 0}));
}

TEST(WavePositions, TapPositionsAlignToBlocks) {
  struct Case {
    std::int64_t position;
    bool isGsm;
    std::int64_t aligned;
  };
  // PCM rounds down to a multiple of 1024 from the file's start, so 5000 gives 4096. GSM counts
  // whole 1625-byte steps and adds the 52-byte header: 16249 holds nine, 16250 ten. Negative
  // positions count as 0.
  const Case cases[] = {
      {0, false, 0},        {1023, false, 0},   {1024, false, 1024},
      {5000, false, 4096},  {-7, false, 0},     {0, true, 52},
      {1624, true, 52},     {1625, true, 1677}, {16249, true, 52 + 1625 * 9},
      {16250, true, 16302}, {-1, true, 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.position << (c.isGsm ? " GSM" : " PCM"));
    EXPECT_EQ(AlignTapPosition(c.position, c.isGsm), c.aligned);
  }
}

// PCM alignment can return 0, which lies in the header, so the start is raised to 44, or to 52 for
// GSM. Later offsets pass unchanged.
TEST(WavePositions, OverwriteNeverStartsInsideTheHeader) {
  EXPECT_EQ(OverwriteStart(0, false), 44);
  EXPECT_EQ(OverwriteStart(43, false), 44);
  EXPECT_EQ(OverwriteStart(1024, false), 1024);
  EXPECT_EQ(OverwriteStart(0, true), 52);
  EXPECT_EQ(OverwriteStart(44, true), 52);
  EXPECT_EQ(OverwriteStart(1677, true), 1677);
}

TEST(WavePositions, NewDataSizeAfterAPass) {
  constexpr std::uint32_t kPcmSecond = 8000;  // 8 kHz, 8 bit
  constexpr std::uint32_t kGsmSecond = 1625;
  struct Case {
    const char* what;
    RecordingPassKind kind;
    std::uint32_t oldSize;
    std::uint64_t written;
    std::int64_t offset;
    bool isGsm;
    std::uint32_t expected;
  };
  // The offset counts from the file's start, so the header comes off first: 72000 + 24000 = 96000
  // bytes, past the old 80000. An overwrite ending earlier keeps the old size. Offset 10 is first
  // raised to 44, so 200 bytes written give 200. An append whose sum exceeds 32 bits stops at the
  // maximum instead of wrapping.
  const Case cases[] = {
      {"new", RecordingPassKind::kNew, 5000, 3072, 0, false, 3072},
      {"append 65 blocks", RecordingPassKind::kAppend, 44032, 65 * 1024, 0, false, 110592},
      {"overwrite inside", RecordingPassKind::kOverwrite, 10 * kPcmSecond, 2 * kPcmSecond,
       44 + 4 * kPcmSecond, false, 10 * kPcmSecond},
      {"overwrite past the end", RecordingPassKind::kOverwrite, 10 * kPcmSecond, 3 * kPcmSecond,
       44 + 9 * kPcmSecond, false, 12 * kPcmSecond},
      {"GSM overwrite inside", RecordingPassKind::kOverwrite, 10 * kGsmSecond, 2 * kGsmSecond,
       52 + 4 * kGsmSecond, true, 10 * kGsmSecond},
      {"GSM overwrite past the end", RecordingPassKind::kOverwrite, 10 * kGsmSecond, 3 * kGsmSecond,
       52 + 9 * kGsmSecond, true, 12 * kGsmSecond},
      {"overwrite from inside the header", RecordingPassKind::kOverwrite, 100, 200, 10, false, 200},
      {"GSM overwrite from offset 44", RecordingPassKind::kOverwrite, 100, 1625, 44, true, 1625},
      {"append beyond 4 GiB", RecordingPassKind::kAppend, 0xFFFFF000u, 0x2000, 0, false,
       0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NewDataSize(c.kind, c.oldSize, c.written, c.offset, c.isGsm), c.expected);
  }
}

}  // namespace
}  // namespace plx
