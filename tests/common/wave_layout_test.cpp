// Finding the format and the audio of a WAV file by its chunks: the recorder's own fixed
// layouts, the layouts other encoders write, and chunk lists that lie about their sizes.
#include "common/wave_layout.h"

#include <gtest/gtest.h>

#include <random>

#include "in_memory_file_system.h"
#include "wav_bytes.h"

namespace plx {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::NonChunkAudio;
using testing::PcmFormatBody;
using testing::RiffWave;
using testing::WavChunk;

const std::u16string kPath = u"\\x.wav";

// Builds a header the way the recorder does, 20 bytes of preamble plus a tail of 24 for PCM or 32
// for GSM. The rate and bits are unused for GSM. The data size is written as given and need not
// match the audio joined on, which is how the stale-size cases are made.
Bytes OwnHeader(bool isGsm, std::uint32_t rate, std::uint16_t bits, std::uint32_t dataSize) {
  const HeaderPreamble preamble = MakeHeaderPreamble(isGsm);
  Bytes bytes(preamble.begin(), preamble.end());
  const Bytes tail = isGsm ? MakeGsmHeaderTail(dataSize) : MakePcmHeaderTail(rate, bits, dataSize);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

// Takes the first part by value and extends that copy, so shared constants such as kAudio stay
// unchanged.
Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The 20-byte GSM 06.10 format chunk other encoders write (no 4 zero bytes after it).
Bytes GsmFormatBody() {
  // Little-endian fields: 0x1F40 is 8000 samples and 0x0659 is 1625 bytes per second, in blocks of
  // 65 bytes that hold 0x0140 = 320 samples.
  return {0x31, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x59, 0x06, 0, 0, 65, 0, 0, 0, 2, 0, 0x40, 0x01};
}

// A file and what the chunk walk should find in it. The three data fields count only when hasData
// is true, whereas the format tag is compared even without a format chunk.
struct LayoutCase {
  const char* name;
  Bytes bytes;
  bool isRiff;
  bool hasFormat;
  std::uint16_t formatTag;
  bool hasData;
  std::int64_t dataStart;
  std::int64_t dataLength;
  bool dataIsLast;
  // The file offset of the sample count inside a fact chunk; -1 stands for a file that has none,
  // so most cases can leave it out.
  std::int64_t factSamplesOffset = -1;
};

// Lets the test framework print the case by its name in failure messages.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class WaveLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WaveLayoutCases, FindsTheFormatAndTheAudio) {
  const LayoutCase& c = GetParam();
  testing::InMemoryFileSystem fs;
  fs.SetFile(kPath, c.bytes);
  const WaveLayout layout = ReadWaveLayout(fs, kPath);
  EXPECT_EQ(layout.fileLength, static_cast<std::int64_t>(c.bytes.size()));
  EXPECT_EQ(layout.isRiff, c.isRiff);
  EXPECT_EQ(layout.hasFormat, c.hasFormat);
  EXPECT_EQ(layout.format.formatTag, c.formatTag);
  EXPECT_EQ(layout.hasData, c.hasData);
  // Without a data chunk the positions carry no meaning and are left unchecked.
  if (c.hasData) {
    EXPECT_EQ(layout.dataStart, c.dataStart);
    EXPECT_EQ(layout.dataLength, c.dataLength);
    EXPECT_EQ(layout.dataIsLast, c.dataIsLast);
  }
  EXPECT_EQ(layout.factSamplesOffset, c.factSamplesOffset);
  // The stream opened for the walk must be released on every kind of input, damaged files
  // included.
  EXPECT_EQ(fs.OpenStreamCount(), 0);
}

const HeaderPreamble kPreamble = MakeHeaderPreamble(false);
// 8 header bytes and 16 of format, so in a RIFF file that starts with it the next chunk begins at
// 12 + 24 = 36 and, if that is the data chunk, its samples at 44.
const Bytes kFmt = WavChunk("fmt ", PcmFormatBody(8000, 8));
// The even length needs no pad byte; cases about padding use 3001 bytes instead.
const Bytes kAudio = NonChunkAudio(3000);
// Takes 8 + 26 = 34 bytes, which moves the samples from 44 to 78 when it stands before the data.
const Bytes kList = WavChunk("LIST", Bytes(26, 'i'));

// Starts are sums of chunk sizes. In GsmWithFact the format chunk ends at 12 + 8 + 20 = 40, the
// fact count sits at 48 and the samples at 60. An unpadded 25-byte list gives 36 + 33 + 8 = 77. A
// declared data size is cut to the file's end if too large, and a stale one in the recorder's own
// layout grows to the end: 1000 declared, 3000 found. An empty data chunk with a list behind it
// stays empty. With two data chunks the first one counts.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WaveLayoutCases,
    ::testing::Values(
        LayoutCase{"OwnPcm", Join(OwnHeader(false, 11025, 16, 3000), kAudio), true, true, 1, true,
                   44, 3000, true},
        LayoutCase{"OwnGsm", Join(OwnHeader(true, 1625, 8, 3250), NonChunkAudio(3250)), true, true,
                   0x31, true, 52, 3250, true},
        LayoutCase{"OwnHeaderOnly", OwnHeader(false, 8000, 8, 0), true, true, 1, true, 44, 0, true},
        // What Create leaves: the format chunk's 16 bytes never came.
        LayoutCase{"OwnPreamble", Bytes(kPreamble.begin(), kPreamble.end()), true, false, 0, false,
                   0, 0, false},
        // An own recording whose sizes were never patched, or patched a second ago.
        LayoutCase{"OwnStaleSize", Join(OwnHeader(false, 8000, 8, 1000), kAudio), true, true, 1,
                   true, 44, 3000, true},
        LayoutCase{"OwnOddGsmStaleSize", Join(OwnHeader(true, 1625, 8, 1625), NonChunkAudio(4875)),
                   true, true, 0x31, true, 52, 4875, true},
        LayoutCase{
            "GsmWithFact",
            RiffWave({WavChunk("fmt ", GsmFormatBody()), WavChunk("fact", {0xC0, 0x5D, 0, 0}),
                      WavChunk("data", NonChunkAudio(4876))}),
            true, true, 0x31, true, 60, 4876, true, 48},
        LayoutCase{"ListBeforeData", RiffWave({kFmt, kList, WavChunk("data", kAudio)}), true, true,
                   1, true, 78, 3000, true},
        LayoutCase{"OddDataAndPad", RiffWave({kFmt, kList, WavChunk("data", NonChunkAudio(3001))}),
                   true, true, 1, true, 78, 3001, true},
        LayoutCase{"OddDataWithoutPad",
                   RiffWave({kFmt, WavChunk("data", NonChunkAudio(3001), std::nullopt, false)}),
                   true, true, 1, true, 44, 3001, true},
        LayoutCase{"OddListWithoutPad",
                   RiffWave({kFmt, WavChunk("LIST", Bytes(25, 'i'), std::nullopt, false),
                             WavChunk("data", kAudio)}),
                   true, true, 1, true, 77, 3000, true},
        LayoutCase{"DataSizePastTheEnd", RiffWave({kFmt, WavChunk("data", kAudio, 90000)}), true,
                   true, 1, true, 44, 3000, true},
        LayoutCase{"DataSizeAllOnes", RiffWave({kFmt, WavChunk("data", kAudio, 0xFFFFFFFFu)}), true,
                   true, 1, true, 44, 3000, true},
        LayoutCase{"EmptyDataThenChunk", RiffWave({kFmt, WavChunk("data", {}), kList}), true, true,
                   1, true, 44, 0, false},
        LayoutCase{"ListAfterData", RiffWave({kFmt, WavChunk("data", kAudio), kList}), true, true,
                   1, true, 44, 3000, false},
        LayoutCase{"FormatAfterData", RiffWave({WavChunk("data", kAudio), kFmt}), true, true, 1,
                   true, 20, 3000, false},
        LayoutCase{"TwoDataChunks",
                   RiffWave({kFmt, WavChunk("data", kAudio), WavChunk("data", NonChunkAudio(10))}),
                   true, true, 1, true, 44, 3000, false},
        LayoutCase{"NoData", RiffWave({kFmt, kList}), true, true, 1, false, 0, 0, false},
        LayoutCase{"ChunkPastTheEndBeforeData",
                   RiffWave({kFmt, WavChunk("LIST", {'I', 'N', 'F', 'O'}, 0x7FFFFFF0u),
                             WavChunk("data", kAudio)}),
                   true, true, 1, false, 0, 0, false},
        LayoutCase{"FormatPastTheEnd", RiffWave({WavChunk("fmt ", PcmFormatBody(8000, 8), 40)}),
                   true, false, 0, false, 0, 0, false},
        LayoutCase{"FormatTooShort",
                   RiffWave({WavChunk("fmt ", Bytes(14, 1)), WavChunk("data", kAudio)}), true,
                   false, 0, true, 42, 3000, true},
        LayoutCase{"NoChunkIdBeforeData",
                   RiffWave({kFmt, Bytes{0, 1, 2, 3, 0, 0, 0, 0}, WavChunk("data", kAudio)}), true,
                   true, 1, false, 0, 0, false},
        LayoutCase{"OnlyRiff", {'R', 'I', 'F', 'F'}, false, false, 0, false, 0, 0, false},
        LayoutCase{"Empty", {}, false, false, 0, false, 0, 0, false},
        // Not a WAV file: the bytes at the fixed offsets are all there is.
        LayoutCase{"NotRiff",
                   Join(Bytes{'R', 'I', 'F', 'X', 0,   0,  0, 0, 'W', 'A',  'V',
                              'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,   0x31, 0},
                        kAudio),
                   false, false, 0x31, false, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveLayout, TheWalkIsBoundedByTheNumberOfChunks) {
  testing::WavBytesList chunks = {kFmt};
  // Empty chunks are valid, so nothing but the limit on the number of chunks can end the walk
  // before it reaches the data chunk behind these 300.
  for (int i = 0; i < 300; ++i) chunks.push_back(WavChunk("JUNK", {}));
  chunks.push_back(WavChunk("data", kAudio));
  testing::InMemoryFileSystem fs;
  fs.SetFile(kPath, RiffWave(chunks));
  EXPECT_FALSE(ReadWaveLayout(fs, kPath).hasData);
  // A file that cannot be opened comes back as a layout with nothing found, so callers check the
  // flags and not an error.
  EXPECT_FALSE(ReadWaveLayout(fs, u"\\missing.wav").isRiff);
}

TEST(WaveLayout, DamagedFilesNeverPutTheAudioOutsideTheFile) {
  // Holds a format, a fact, a list and an odd-sized data chunk, so damage can hit any of these
  // paths.
  const Bytes good = RiffWave({WavChunk("fmt ", GsmFormatBody()), WavChunk("fact", {1, 2, 3, 4}),
                               kList, WavChunk("data", NonChunkAudio(1301))});
  // A fixed seed, so a failing round number from the trace names the same file on the next run.
  std::mt19937 random(1025);
  testing::InMemoryFileSystem fs;
  for (int round = 0; round < 2000; ++round) {
    Bytes bytes = good;
    // The new length can be anything from 0 to the full size, both included, so an undamaged
    // length occurs too.
    bytes.resize(random() % (bytes.size() + 1));
    // Overwrites up to five bytes. About a third of them become 0xFF, which in a size field makes
    // a chunk claim far more than the file holds.
    for (int flips = random() % 6; flips > 0 && !bytes.empty(); --flips)
      bytes[random() % bytes.size()] =
          static_cast<std::uint8_t>(random() % 3 == 0 ? 0xFF : random());
    fs.SetFile(kPath, bytes);
    const WaveLayout layout = ReadWaveLayout(fs, kPath);
    // Losing the data chunk is an acceptable result of damage; the limits below apply when one is
    // reported.
    if (!layout.hasData) continue;
    SCOPED_TRACE(round);
    // 12 bytes of RIFF header and 8 of chunk header come before the earliest possible sample.
    EXPECT_GE(layout.dataStart, 20);
    EXPECT_GE(layout.dataLength, 0);
    EXPECT_LE(layout.dataStart + layout.dataLength, static_cast<std::int64_t>(bytes.size()));
    // The count takes four bytes, and all four must lie in the file, or patching it would write
    // past the end.
    if (layout.factSamplesOffset >= 0) {
      EXPECT_LE(layout.factSamplesOffset + 4, static_cast<std::int64_t>(bytes.size()));
    }
  }
}

// The data size is the new total to be recorded, not the size in the bytes given. The expected
// fields are listed in the order in which they must be returned, with the RIFF size at offset 4
// last.
struct SizeCase {
  const char* name;
  Bytes bytes;
  std::uint32_t dataSize;
  std::vector<SizeField> expected;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class WaveSizeFields : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WaveSizeFields, AreWrittenWhereTheLayoutHoldsThem) {
  const SizeCase& c = GetParam();
  testing::InMemoryFileSystem fs;
  fs.SetFile(kPath, c.bytes);
  const std::vector<SizeField> fields = SizeFieldsFor(ReadWaveLayout(fs, kPath), c.dataSize);
  // Must stop the test on a mismatch, because the loop indexes both lists with the same counter.
  ASSERT_EQ(fields.size(), c.expected.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].offset, c.expected[i].offset) << i;
    EXPECT_EQ(fields[i].value, c.expected[i].value) << i;
  }
}

// A data size field lies 4 bytes before the samples, so 40, 48, 56 and 74 belong to samples at 44,
// 52, 60 and 78. The RIFF size is the end of the data less 8: 44 + 110592 - 8 = 110628. For the
// fact chunk, 8125 bytes are 125 blocks of 65, or 125 * 320 = 40000 samples. The padded 3001 bytes
// count as 3002 in the RIFF size but not in the data size. A layout without data gives an empty
// list, so nothing gets patched.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WaveSizeFields,
    ::testing::Values(SizeCase{"OwnPcmAppend",
                               Join(OwnHeader(false, 8000, 8, 44032), NonChunkAudio(44032)),
                               110592,
                               {{40, 110592}, {4, 110628}}},
                      SizeCase{"OwnGsm",
                               Join(OwnHeader(true, 1625, 8, 1625), NonChunkAudio(1625)),
                               4875,
                               {{48, 4875}, {4, 4875 + 44}}},
                      // The sample count of the fact chunk follows the blocks.
                      SizeCase{"GsmWithFact",
                               RiffWave({WavChunk("fmt ", GsmFormatBody()),
                                         WavChunk("fact", {0xC0, 0x5D, 0, 0}),
                                         WavChunk("data", NonChunkAudio(4876))}),
                               4875 + 3250,
                               {{56, 8125}, {48, 125 * 320}, {4, 60 + 8125 - 8}}},
                      // Nothing added to an odd data chunk: its pad byte still counts.
                      SizeCase{"OddDataKeepsItsPad",
                               RiffWave({kFmt, kList, WavChunk("data", NonChunkAudio(3001))}),
                               3001,
                               {{74, 3001}, {4, 78 + 3002 - 8}}},
                      SizeCase{"NoData", RiffWave({kFmt, kList}), 100, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plx
