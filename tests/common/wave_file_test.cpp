/*
 * Checks WaveFile against an in-memory file system, both through what the object reports and
 * through the bytes that end up stored. Most tests first let MakeRecording produce a finished
 * file, then open it with a second WaveFile to read, append, overwrite or reposition. Size changes
 * follow a fixed order: take the old data size after Reopen, seek, write, then patch the sizes
 * from the old size and the bytes written. The fixture's file system and message box recorder are
 * shared by the steps of a test, so a test that provokes boxes clears them before it goes on to
 * the next expectation.
 */
#include "common/wave_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "in_memory_file_system.h"
#include "recorder/core/wave_positions.h"
#include "recording_message_boxes.h"
#include "test_platform.h"

namespace plx {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::u16string kPath = u"\\Parlivox Pers\\Record\\Note 1.wav";

// The caller must make sure that four bytes exist at the offset; nothing is checked here.
std::uint32_t Le32At(const Bytes& bytes, std::size_t offset) {
  return ReadLe32(bytes.data() + offset);
}

// Wraps at 256 and, as 7 is odd, repeats only after 256 bytes, so data shifted by a few bytes does
// not compare equal. Seed 1 gives 1, 8, 15 and so on.
Bytes Pattern(std::size_t length, std::uint8_t seed) {
  Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

class WaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parent comes first. Both folders must exist before any recording is made, since Create
    // fails in a folder that is missing.
    ASSERT_TRUE(fs_.CreateDirectory(u"\\Parlivox Pers"));
    ASSERT_TRUE(fs_.CreateDirectory(u"\\Parlivox Pers\\Record"));
  }

  // A finished recording as the engine leaves it: header, samples, patched sizes.
  void MakeRecording(bool isGsm, std::uint32_t rate, std::uint16_t bits, const Bytes& samples) {
    // A failed assertion in here ends this helper but not the test that called it, so the test
    // would carry on with an incomplete file.
    WaveFile file(fs_, boxes_);
    ASSERT_TRUE(file.Create(kPath, isGsm));
    ASSERT_TRUE(file.WriteHeaderTail(rate, bits, isGsm, 0));
    ASSERT_EQ(file.Write(samples.data(), samples.size()), samples.size());
    // Replaces the data size of 0 written with the header tail; without it the reopened file would
    // report no data.
    ASSERT_TRUE(file.PatchSizes(static_cast<std::uint32_t>(samples.size()), isGsm));
    file.Close();
  }

  // A file that does not exist reads as empty, so a comparison fails instead of the test crashing.
  Bytes Stored() const { return fs_.FileBytes(kPath).value_or(Bytes{}); }

  // Must stay ahead of the three references below, which are bound to its members when the fixture
  // is built.
  testing::TestPlatform fakes_;
  testing::InMemoryFileSystem& fs_ = fakes_.fs;
  testing::RecordingMessageBoxes& boxes_ = fakes_.boxes;
  Platform& platform_ = fakes_.platform;
};

TEST_F(WaveFileTest, NewObjectHoldsNothing) {
  WaveFile file(platform_);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.length(), 0);
  EXPECT_EQ(file.dataSize(), 0u);
  EXPECT_EQ(file.format(), WaveFileFormat{});
}

TEST_F(WaveFileTest, CreateLeavesThePreambleAndStaysAtOffset20) {
  // The second round creates over the 21 bytes left by the first, so the 20 bytes expected then
  // also show that Create empties an existing file.
  for (bool isGsm : {false, true}) {
    SCOPED_TRACE(isGsm ? "GSM" : "PCM");
    WaveFile file(platform_);
    ASSERT_TRUE(file.Create(kPath, isGsm));
    // The format chunk's declared length: 16 for PCM, and 24 for GSM, which is 20 bytes of format
    // followed by 4 zero bytes.
    const std::uint8_t length = isGsm ? 24 : 16;
    const Bytes expected = {'R', 'I', 'F', 'F', 0,   0,   0,      0, 'W', 'A',
                            'V', 'E', 'f', 'm', 't', ' ', length, 0, 0,   0};
    EXPECT_EQ(Stored(), expected);
    // One more byte tells where the stream stands: at offset 20 it makes the file 21 bytes long,
    // while at the start it would overwrite the R and leave 20.
    EXPECT_EQ(file.Write("x", 1), 1u);
    EXPECT_EQ(Stored().size(), 21u);
    file.Close();
  }
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(WaveFileTest, PcmHeaderIsByteForByte) {
  // 11025 samples of 2 bytes make 22050 data bytes, 0x5622. The RIFF size leaves out its own first
  // 8 bytes: 22050 + 44 - 8 = 22086, 0x5646.
  MakeRecording(false, 11025, 16, Bytes(22050, 0x80));
  const Bytes expected = {
      'R',  'I',  'F',  'F',  0x46, 0x56, 0x00, 0x00, 'W',  'A',  'V',  'E',  'f',  'm',  't',
      ' ',  0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x11, 0x2B, 0x00, 0x00, 0x22, 0x56,
      0x00, 0x00, 0x02, 0x00, 0x10, 0x00, 'd',  'a',  't',  'a',  0x22, 0x56, 0x00, 0x00,
  };
  const Bytes stored = Stored();
  ASSERT_EQ(stored.size(), 44u + 22050u);
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 44), expected);
}

TEST_F(WaveFileTest, GsmHeaderIsByteForByte) {
  // The rate and bits passed here do not reach the header: it holds 8000 Hz (0x1F40) and 0 bits,
  // with 1625 as the bytes per second. The RIFF size is 1625 + 52 - 8 = 1669, 0x0685.
  MakeRecording(true, 1625, 8, Bytes(1625, 0x55));
  const Bytes expected = {
      'R',  'I',  'F',  'F',  0x85, 0x06, 0x00, 0x00, 'W',  'A',  'V',  'E',  'f',
      'm',  't',  ' ',  0x18, 0x00, 0x00, 0x00, 0x31, 0x00, 0x01, 0x00, 0x40, 0x1F,
      0x00, 0x00, 0x59, 0x06, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00, 0x02, 0x00, 0x40,
      0x01, 0x00, 0x00, 0x00, 0x00, 'd',  'a',  't',  'a',  0x59, 0x06, 0x00, 0x00,
  };
  const Bytes stored = Stored();
  ASSERT_EQ(stored.size(), 52u + 1625u);
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 52), expected);
}

TEST_F(WaveFileTest, OpenReadsTheFormatAndTheDataSize) {
  MakeRecording(false, 22050, 8, Bytes(3000, 0x80));
  WaveFile file(platform_);
  ASSERT_TRUE(file.Open(kPath, false));
  // One byte per sample, so bytes per second equal the sample rate and the block size is 1.
  EXPECT_EQ(file.format(), (WaveFileFormat{1, 1, 22050, 22050, 1, 8, 0}));
  EXPECT_EQ(file.dataSize(), 3000u);
  EXPECT_EQ(file.DataPosition(false), 0);  // at the data start
  EXPECT_EQ(file.Length(false), 3044);
  EXPECT_EQ(file.length(), 3044);
  EXPECT_EQ(file.DataPosition(false), 0);  // Length leaves the stream at the data start
  file.Close();
}

TEST_F(WaveFileTest, GsmDataSizeIsTheOneAt48) {
  MakeRecording(true, 1625, 8, Bytes(3 * 1625, 0x11));
  WaveFile file(platform_);
  // Offset 40 holds the format chunk's 4 zero bytes; the data chunk's size is at 48.
  for (bool openAsGsm : {true, false}) {
    ASSERT_TRUE(file.Open(kPath, openAsGsm));
    EXPECT_EQ(file.format(), (WaveFileFormat{0x31, 1, 8000, 1625, 65, 0, 0}));
    EXPECT_EQ(file.dataSize(), 3u * 1625u);
    EXPECT_EQ(file.DataStart(openAsGsm), 52);
    EXPECT_EQ(file.DataPosition(openAsGsm), 0);
    EXPECT_EQ(file.Length(openAsGsm), 52 + 3 * 1625);
    file.Close();
  }
}

TEST_F(WaveFileTest, PreambleOnlyFileOpensWithZeroFields) {
  for (bool isGsm : {false, true}) {
    SCOPED_TRACE(isGsm ? "GSM" : "PCM");
    // A full header read first: none of its fields may survive into the next Open.
    MakeRecording(false, 44100, 16, Bytes(100));
    WaveFile file(platform_);
    ASSERT_TRUE(file.Open(kPath, isGsm));
    ASSERT_EQ(file.format().samplesPerSec, 44100u);
    // Cuts the file back to 20 bytes, whose format chunk announces 16 or 24 bytes that are not
    // there. Reopen must therefore find no format, and the 44100 read earlier must be gone.
    ASSERT_TRUE(file.Create(kPath, isGsm));
    ASSERT_TRUE(file.Reopen(kPath, isGsm));
    EXPECT_EQ(file.format(), WaveFileFormat{});
    EXPECT_EQ(file.dataSize(), 0u);
    EXPECT_EQ(file.Length(isGsm), 20);
    file.Close();
  }
}

TEST_F(WaveFileTest, LongerPcmFormatChunkMovesTheData) {
  // A file from elsewhere: an 18-byte format chunk, so "data" sits at 38 and samples at 46.
  Bytes bytes = {'R', 'I', 'F', 'F', 0, 0, 0,   0,   'W',  'A',  'V',  'E',  'f',  'm',  't', ' ',
                 18,  0,   0,   0,   1, 0, 1,   0,   0x40, 0x1F, 0,    0,    0x80, 0x3E, 0,   0,
                 2,   0,   16,  0,   0, 0, 'd', 'a', 't',  'a',  0x10, 0x00, 0x00, 0x00};
  const Bytes samples = Pattern(16, 1);
  bytes.insert(bytes.end(), samples.begin(), samples.end());
  fs_.SetFile(kPath, bytes);

  WaveFile file(platform_);
  ASSERT_TRUE(file.Open(kPath, false));
  EXPECT_EQ(file.format(), (WaveFileFormat{1, 1, 8000, 16000, 2, 16, 0}));
  EXPECT_EQ(file.dataSize(), 16u);
  EXPECT_EQ(file.DataStart(false), 46);
  EXPECT_EQ(file.Length(false), 62);
  Bytes first(4);
  // Open has already placed the stream at 46, so the read gets samples without a seek.
  ASSERT_EQ(file.Read(first.data(), first.size()), 4u);
  EXPECT_EQ(first, Bytes(samples.begin(), samples.begin() + 4));
  // Seek counts from the start of the file, DataPosition from the start of the samples; 56 in the
  // one is 10 in the other.
  ASSERT_TRUE(file.Seek(46 + 10, SeekOrigin::kStart));
  EXPECT_EQ(file.DataPosition(false), 10);
  file.Close();
}

TEST_F(WaveFileTest, HeaderShorterThanAskedLeavesUnreadFieldsZero) {
  MakeRecording(false, 11025, 16, Bytes(64));
  const Bytes full = Stored();
  struct Case {
    std::size_t length;
    WaveFileFormat format;
    std::uint32_t dataSize;
  };
  // A chunk that runs past the end of the file ends the walk: a format chunk cut short
  // gives no fields at all, a data chunk cut short holds what there is.
  const Case cases[] = {
      {0, {}, 0},
      {21, {}, 0},
      {24, {}, 0},
      {28, {}, 0},
      {34, {}, 0},
      {36, {1, 1, 11025, 22050, 2, 16, 0}, 0},
      {43, {1, 1, 11025, 22050, 2, 16, 0}, 0},
      {44, {1, 1, 11025, 22050, 2, 16, 0}, 64},
  };
  WaveFile file(platform_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    fs_.SetFile(kPath, Bytes(full.begin(), full.begin() + c.length));
    // Opening succeeds even for the empty file; a short header shows up in the fields, not as an
    // error.
    ASSERT_TRUE(file.Open(kPath, false));
    EXPECT_EQ(file.format(), c.format);
    EXPECT_EQ(file.dataSize(), c.dataSize);
    EXPECT_EQ(file.Length(false), static_cast<std::int64_t>(c.length));
    EXPECT_EQ(file.layout().hasData, c.length >= 44);
    // Unlike dataSize, this is limited to the bytes really in the file, so it is 0 even where the
    // header says 64.
    EXPECT_EQ(file.layout().dataLength, 0);
    file.Close();
  }
}

TEST_F(WaveFileTest, RandomBytesNeverBreakOpen) {
  // The fixed seed makes each run use the same 300 files, so a failing round can be repeated.
  std::mt19937 random(20091314);
  WaveFile file(platform_);
  for (int round = 0; round < 300; ++round) {
    const std::size_t length = random() % 80;
    Bytes bytes(length);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    fs_.SetFile(kPath, bytes);
    const bool isGsm = round % 2 == 1;
    ASSERT_TRUE(file.Open(kPath, isGsm));
    // Bits per sample sits at 34, the data size at 40: beyond a short file they are zero.
    if (length <= 34) {
      EXPECT_EQ(file.format().bitsPerSample, 0) << length;
    }
    if (length <= 40) {
      EXPECT_EQ(file.dataSize(), 0u) << length;
    }
    EXPECT_EQ(file.Length(isGsm), static_cast<std::int64_t>(length));
    Bytes data(100);
    const std::size_t got = file.Read(data.data(), data.size());
    // Without a RIFF header there are no chunks to follow, and reading starts at the fixed header
    // size for the flag given. A file no longer than that header yields no bytes.
    EXPECT_EQ(got, length > static_cast<std::size_t>(HeaderSize(isGsm))
                       ? length - static_cast<std::size_t>(HeaderSize(isGsm))
                       : 0u);
    // Not a WAV file: no audio, wherever the bytes say it is.
    EXPECT_FALSE(file.layout().hasData);
    file.Close();
  }
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(WaveFileTest, AppendPatchesBothSizes) {
  MakeRecording(false, 8000, 8, Pattern(44032, 3));
  WaveFile file(platform_);
  ASSERT_TRUE(file.Reopen(kPath, false));
  // Has to be taken before anything is written, as the new size is worked out from it.
  const std::uint32_t old = file.dataSize();
  ASSERT_EQ(old, 44032u);
  // Reopen does not leave the stream at the end, so without this seek the blocks would land on the
  // existing samples.
  ASSERT_TRUE(file.Seek(0, SeekOrigin::kEnd));
  const Bytes block = Pattern(1024, 9);
  for (int i = 0; i < 65; ++i) ASSERT_EQ(file.Write(block.data(), block.size()), 1024u);
  // 65 blocks of 1024 bytes are 66560, and 44032 + 66560 = 110592. The RIFF size is 36 more,
  // 110628.
  ASSERT_TRUE(
      file.PatchSizes(NewDataSize(RecordingPassKind::kAppend, old, 65 * 1024, 0, false), false));
  file.Close();

  const Bytes stored = Stored();
  EXPECT_EQ(stored.size(), 44u + 110592u);
  EXPECT_EQ(Le32At(stored, 40), 110592u);
  EXPECT_EQ(Le32At(stored, 4), 110628u);
  // The first samples are still the old ones, so the append went behind them and not over them.
  EXPECT_EQ(Bytes(stored.begin() + 44, stored.begin() + 48), Bytes(Pattern(4, 3)));
}

TEST_F(WaveFileTest, GsmAppendKeepsTheFormatBlockAndTheOldSize) {
  MakeRecording(true, 1625, 8, Pattern(2 * 1625, 5));
  const Bytes before = Stored();
  WaveFile file(platform_);
  ASSERT_TRUE(file.Reopen(kPath, true));
  const std::uint32_t old = file.dataSize();
  ASSERT_EQ(old, 2u * 1625u);
  ASSERT_TRUE(file.Seek(0, SeekOrigin::kEnd));
  const Bytes second = Pattern(1625, 6);
  ASSERT_EQ(file.Write(second.data(), second.size()), 1625u);
  ASSERT_TRUE(file.PatchSizes(NewDataSize(RecordingPassKind::kAppend, old, 1625, 0, true), true));
  file.Close();
  const Bytes stored = Stored();
  EXPECT_EQ(stored.size(), 52u + 3u * 1625u);
  // Two old blocks of 1625 and the new one make 4875. The RIFF size adds 44 here, not the 36 of
  // PCM, because the header is 8 bytes longer.
  EXPECT_EQ(Le32At(stored, 48), 3u * 1625u);
  EXPECT_EQ(Le32At(stored, 4), 3u * 1625u + 44u);
  // Bytes 20 to 43 are the format body with its 4 zero bytes. Offset 40 is where a PCM file keeps
  // its data size, so patching a GSM file the PCM way would show up here.
  EXPECT_EQ(Bytes(stored.begin() + 20, stored.begin() + 44),
            Bytes(before.begin() + 20, before.begin() + 44));
}

TEST_F(WaveFileTest, OverwriteInsideAndPastTheEnd) {
  constexpr std::uint32_t kSecond = 8000;  // 8 kHz, 8 bit
  struct Case {
    const char* what;
    std::uint32_t fromSecond;
    std::uint32_t seconds;
    std::uint32_t resultSeconds;
  };
  // Ten seconds exist. Writing seconds 4 to 6 leaves the length at 10, while writing three seconds
  // from second 9 ends at 12.
  const Case cases[] = {{"inside", 4, 2, 10}, {"past the end", 9, 3, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeRecording(false, 8000, 8, Pattern(10 * kSecond, 1));
    WaveFile file(platform_);
    ASSERT_TRUE(file.Reopen(kPath, false));
    const std::uint32_t old = file.dataSize();
    const std::int64_t offset = OverwriteStart(44 + c.fromSecond * kSecond, false);
    ASSERT_TRUE(file.Seek(offset, SeekOrigin::kStart));
    const Bytes fresh(c.seconds * kSecond, 0xEE);
    ASSERT_EQ(file.Write(fresh.data(), fresh.size()), fresh.size());
    // The size cannot simply be the old one plus the bytes written, as overwritten bytes already
    // count; the start offset tells how far the new data reaches past the old end.
    const std::uint32_t size =
        NewDataSize(RecordingPassKind::kOverwrite, old, fresh.size(), offset, false);
    ASSERT_TRUE(file.PatchSizes(size, false));
    EXPECT_EQ(file.Length(false), 44 + c.resultSeconds * kSecond);
    file.Close();

    const Bytes stored = Stored();
    EXPECT_EQ(size, c.resultSeconds * kSecond);
    EXPECT_EQ(Le32At(stored, 40), c.resultSeconds * kSecond);
    EXPECT_EQ(Le32At(stored, 4), c.resultSeconds * kSecond + 36);
    // Offset - 1 in the file is offset - 45 in the samples, after the 44 header bytes. The last
    // old byte before the overwrite must survive.
    EXPECT_EQ(stored[offset - 1], Pattern(10 * kSecond, 1)[offset - 45]);
    EXPECT_EQ(stored[offset], 0xEE);
  }
}

TEST_F(WaveFileTest, FailuresAndTheirMessages) {
  MakeRecording(false, 8000, 8, Bytes(10));
  WaveFile file(platform_);
  // Opens a good file first, so that the failed Open that follows has a stream to release and
  // fields to reset.
  ASSERT_TRUE(file.Open(kPath, false));
  const std::u16string missing = u"\\Parlivox Pers\\Record\\none.wav";
  EXPECT_FALSE(file.Open(missing, false));
  // A file that cannot be opened leaves no fields of the one before.
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.format(), WaveFileFormat{});
  EXPECT_EQ(file.dataSize(), 0u);
  EXPECT_EQ(fs_.OpenStreamCount(), 0);
  // Open and Create report failure by their result alone; a failing Reopen also shows a box, as
  // checked next.
  EXPECT_FALSE(file.Create(u"\\No Folder\\a.wav", false));
  EXPECT_TRUE(boxes_.shown().empty());

  EXPECT_FALSE(file.Reopen(missing, true));
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].text, "Error");
  EXPECT_EQ(boxes_.shown()[0].caption, "File I/OError ");
  boxes_.Clear();

  std::uint8_t buffer[8] = {};
  // Read and Write without a stream return 0 and show one box apiece, hence two in total.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(file.Write(buffer, sizeof buffer), 0u);
  ASSERT_EQ(boxes_.shown().size(), 2u);
  for (const auto& shown : boxes_.shown()) {
    EXPECT_EQ(shown.text, "Invalid File");
    EXPECT_EQ(shown.caption, "!Error");
  }
  boxes_.Clear();

  // Everything else quietly does nothing without a stream.
  EXPECT_FALSE(file.Seek(10, SeekOrigin::kStart));
  EXPECT_EQ(file.Length(false), 0);
  EXPECT_EQ(file.DataPosition(false), 0);
  EXPECT_FALSE(file.WriteHeaderTail(8000, 8, false, 0));
  EXPECT_FALSE(file.PatchSizes(0, false));
  EXPECT_TRUE(file.Close());
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(WaveFileTest, FullVolumeFailsCreateAndHeaderWrites) {
  // Less than the 20-byte preamble, so Create fails partway and must give its stream back.
  fs_.SetCapacity(10);
  WaveFile file(platform_);
  EXPECT_FALSE(file.Create(kPath, false));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(fs_.OpenStreamCount(), 0);

  // Room for the 20-byte preamble but not for the 24 bytes of PCM tail, which moves the failure
  // from Create to WriteHeaderTail.
  fs_.SetCapacity(30);
  ASSERT_TRUE(file.Create(kPath, false));
  EXPECT_FALSE(file.WriteHeaderTail(8000, 8, false, 0));
  file.Close();
}

TEST_F(WaveFileTest, DataPositionCountsDataBytesOnly) {
  MakeRecording(false, 8000, 8, Bytes(5000));
  WaveFile file(platform_);
  ASSERT_TRUE(file.Open(kPath, false));
  ASSERT_TRUE(file.Seek(44 + 1000, SeekOrigin::kStart));
  EXPECT_EQ(file.DataPosition(false), 1000);
  EXPECT_EQ(file.DataPosition(true), 1000);  // the file's own data start counts
  // Inside the header the position is reported as 0 and not as -34.
  ASSERT_TRUE(file.Seek(10, SeekOrigin::kStart));
  EXPECT_EQ(file.DataPosition(false), 0);
  // The file is 5044 bytes long, so this is offset 5041, and 5041 - 44 = 4997.
  ASSERT_TRUE(file.Seek(-3, SeekOrigin::kEnd));
  EXPECT_EQ(file.DataPosition(false), 4997);
  file.Close();
}

TEST_F(WaveFileTest, StreamsAreReleased) {
  MakeRecording(false, 8000, 8, Bytes(100));
  {
    WaveFile file(platform_);
    ASSERT_TRUE(file.Open(kPath, false));
    // Opening over an open stream must release the old one; the count of 1 below would otherwise
    // be higher.
    ASSERT_TRUE(file.Open(kPath, false));  // again, over the open stream
    ASSERT_TRUE(file.Reopen(kPath, false));
    EXPECT_EQ(fs_.OpenStreamCount(), 1);
    EXPECT_TRUE(file.Close());
    // A second Close has nothing left to do and still reports success.
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(fs_.OpenStreamCount(), 0);
    EXPECT_TRUE(fs_.DeleteFile(kPath));
  }
  MakeRecording(false, 8000, 8, Bytes(100));
  {
    // Never closed by hand: leaving the scope must release the stream, or the count below would
    // not be 0.
    WaveFile forgotten(platform_);
    ASSERT_TRUE(forgotten.Open(kPath, false));
  }
  EXPECT_EQ(fs_.OpenStreamCount(), 0);
  EXPECT_TRUE(fs_.DeleteFile(kPath));
}

}  // namespace
}  // namespace plx
