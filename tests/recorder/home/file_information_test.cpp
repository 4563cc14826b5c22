// The File Information lines from the file size and the header, and the command that
// opens the screen.
#include "recorder/home/file_information.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "file_ops_fixture.h"
#include "recorder/home/file_information_texts.h"

namespace plx::fileops {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets just the four fields shown and leaves the rest of WaveFileFormat at its defaults; a call
// that names no channels describes a mono recording.
WaveFileFormat Pcm(std::uint32_t rate, std::uint16_t bits, std::uint16_t channels = 1) {
  WaveFileFormat f;
  f.formatTag = kPcmFormatTag;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = bits;
  return f;
}

// The bits per sample stay at their default here, since the expected GSM line names no bit depth.
WaveFileFormat Gsm() {
  WaveFileFormat f;
  f.formatTag = kGsmFormatTag;
  f.channels = 1;
  f.samplesPerSec = 8000;
  return f;
}

// Starts from 16-bit mono PCM and swaps the tag, so a case can show which fields still count under
// another tag. With tag 3, 72044 bytes at 8000 still give 9 seconds, so the 16 bits do not halve
// the time there.
WaveFileFormat Tagged(std::uint16_t tag, std::uint32_t rate) {
  WaveFileFormat f = Pcm(rate, 16);
  f.formatTag = tag;
  return f;
}

// The time is derived from the file size: the bytes are shared among the channels, halved for
// 16-bit samples and divided by the rate. For 16-bit stereo, 352844 / 2 / 2 = 88211, and at 44100
// that is 2 seconds. GSM goes by the size alone, as rate 0 still gives its full minute.
TEST(FileInformationFor, SizeAndFormatLines) {
  struct Case {
    const char* what;
    std::uint32_t size;
    WaveFileFormat format;
    // Kilobytes are units of 1024 bytes with the fraction dropped: 72044 / 1024 is 70.4 and shows
    // as 70.
    const char* sizeLine;
    // PCM and GSM show the rate in whole thousands, so 22050 becomes 22kHz. An unknown tag gets
    // one fixed text, "8Khz" with a capital K, even when its rate is 0.
    const char* formatLine;
  };
  // The edges of the time: at 8000 bytes a second, 12500 bytes leave 4500 over and round up to 2
  // seconds, while 12000 leave exactly 4000 and stay at 1. A file of 300 bytes still shows one
  // second. Rate 0 must give zero time instead of a division by zero. The size 2880000000 is above
  // the signed 32-bit limit, so the sums must stay unsigned or wider.
  const Case cases[] = {
      {"8 kHz 8 bits", 72044, Pcm(8000, 8), "70 KB, 00:00:09", "Mono, 8 Bits, PCM 8kHz"},
      {"16 bits halves", 441044, Pcm(11025, 16), "430 KB, 00:00:20", "Mono, 16 Bits, PCM 11kHz"},
      {"remainder above 4000", 12500, Pcm(8000, 8), "12 KB, 00:00:02", "Mono, 8 Bits, PCM 8kHz"},
      {"remainder of 4000", 12000, Pcm(8000, 8), "11 KB, 00:00:01", "Mono, 8 Bits, PCM 8kHz"},
      {"GSM", 97552, Gsm(), "95 KB, 00:01:00", "Mono, GSM 6.10 8kHz"},
      {"three hours", 86400044, Pcm(8000, 8), "84375 KB, 03:00:00", "Mono, 8 Bits, PCM 8kHz"},
      {"hundred hours", 2880000000u, Pcm(8000, 8), "2812500 KB, 100:00:00",
       "Mono, 8 Bits, PCM 8kHz"},
      {"below a second", 300, Pcm(22050, 8), "0 KB, 00:00:01", "Mono, 8 Bits, PCM 22kHz"},
      {"stereo shares the bytes", 176444, Pcm(44100, 8, 2), "172 KB, 00:00:02",
       "Stereo, 8 Bits, PCM 44kHz"},
      {"16-bit stereo", 352844, Pcm(44100, 16, 2), "344 KB, 00:00:02",
       "Stereo, 16 Bits, PCM 44kHz"},
      {"other bits count as 16", 16044, Pcm(8000, 12), "15 KB, 00:00:01",
       "Mono, 16 Bits, PCM 8kHz"},
      {"unknown tag keeps time", 72044, Tagged(3, 8000), "70 KB, 00:00:09", "Mono,PCM 8Khz"},
      {"rate 0, PCM", 72044, Pcm(0, 8), "70 KB, 00:00:00", "Mono, 8 Bits, PCM 0kHz"},
      {"rate 0, unknown", 5000, Tagged(0, 0), "4 KB, 00:00:00", "Mono,PCM 8Khz"},
      {"rate 0, GSM", 97552, Tagged(kGsmFormatTag, 0), "95 KB, 00:01:00", "Mono, GSM 6.10 0kHz"},
      {"nothing", 0, WaveFileFormat{}, "0 KB, 00:00:00", "Mono,PCM 8Khz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileInformationLines lines = FileInformationFor(c.size, c.format);
    EXPECT_EQ(N(lines.sizeLine), c.sizeLine);
    EXPECT_EQ(N(lines.formatLine), c.formatLine);
  }
}

class FileInformationTest : public FileOpsTest {
 protected:
  // The pointer is taken from fs_ while the fixture is being constructed, so the base class must
  // have created the file system in its own constructor; SetUp would be too late.
  FileInformationTest() : home_(fs_.get(), &messages_) {}

  // Goes through the file on disk, unlike the table test above, which hands in a ready format.
  std::pair<std::string, std::string> Lines(const std::u16string& path) {
    const FileInformationLines lines = FileInformationTexts(*fs_, path);
    return {N(lines.sizeLine), N(lines.formatLine)};
  }

  HomeLog home_;
};

TEST_F(FileInformationTest, RecordingsAndFilesThatAreNot) {
  PutPcm(kInternalRecord + u"eight.wav", 8000, 8, 72044);
  PutPcm(kInternalRecord + u"sixteen.wav", 11025, 16, 441044);
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string noise(3000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  Put(kInternalRecord + u"noise.wav", noise);
  Put(kInternalRecord + u"short.wav", "RIFF\x10\0\0\0WAVE");
  Put(kInternalRecord + u"empty.wav", "");
  // Writes a full header first and then keeps only its first 20 bytes. In a standard WAV header
  // the format tag starts at byte 20, so the cut file ends just before the fields that matter.
  PutPcm(kInternalRecord + u"preamble.wav", 8000, 8, 44);
  Put(kInternalRecord + u"preamble.wav",
      std::string(Content(kInternalRecord + u"preamble.wav"), 0, 20));

  EXPECT_EQ(Lines(kInternalRecord + u"eight.wav"),
            std::make_pair(std::string("70 KB, 00:00:09"), std::string("Mono, 8 Bits, PCM 8kHz")));
  EXPECT_EQ(
      Lines(kInternalRecord + u"sixteen.wav"),
      std::make_pair(std::string("430 KB, 00:00:20"), std::string("Mono, 16 Bits, PCM 11kHz")));
  // Random bytes are taken as header fields; whatever they say, the size line is there.
  EXPECT_THAT(Lines(kInternalRecord + u"noise.wav").first, ::testing::StartsWith("2 KB, "));
  // Too short for a format: every field is zero.
  for (auto name : {u"short.wav", u"empty.wav", u"preamble.wav", u"missing.wav"}) {
    SCOPED_TRACE(N(name));
    // A missing file takes the same path as a file that is too short: zero time and the
    // unknown-tag text.
    const auto [sizeLine, formatLine] = Lines(kInternalRecord + name);
    EXPECT_THAT(sizeLine, ::testing::EndsWith(" KB, 00:00:00"));
    EXPECT_EQ(formatLine, "Mono,PCM 8Khz");
  }
  // Unreadable files are reported through the lines alone, without a message box.
  EXPECT_THAT(messages_.shown(), IsEmpty());
}

TEST_F(FileInformationTest, AReadOnlyRecordingIsShownAndLeftAlone) {
  PutPcm(kInternalRecord + u"kept.wav", 8000, 8, 72044);
  ::chmod(fs_->HostPath(kInternalRecord + u"kept.wav").c_str(), 0444);
  // The file has lost its write permission by now, so getting the full lines shows that reading
  // them needs no write access.
  EXPECT_EQ(Lines(kInternalRecord + u"kept.wav"),
            std::make_pair(std::string("70 KB, 00:00:09"), std::string("Mono, 8 Bits, PCM 8kHz")));
}

TEST_F(FileInformationTest, ACardThatWentAwayShowsNothingBroken) {
  PutPcm(kCardRecord + u"card.wav", 8000, 8, 72044);
  // The card goes after the recording was written, so the path was good a moment ago; the lines
  // then fall back to zeros.
  fs_->VanishCard(u"\\SD Card");
  EXPECT_EQ(Lines(kCardRecord + u"card.wav"),
            std::make_pair(std::string("0 KB, 00:00:00"), std::string("Mono,PCM 8Khz")));
}

TEST_F(FileInformationTest, TheCommandOpensTheScreenForTheSelectedRecording) {
  PutPcm(kInternalRecord + u"a.wav", 8000, 8, 2000);
  fs_->CreateDirectory(kInternalRecord + u"Sub");
  // An empty row stands for no selection and "Sub" is a folder; both are refused with the same
  // message.
  for (auto row : {u"", u"Sub"}) {
    SCOPED_TRACE(N(row));
    home_.Show(kInternalRecord, row);
    messages_.Clear();
    ShowFileInformation(platform_, home_);
    EXPECT_THAT(Messages(), ElementsAre("File Management|First select the file. "));
    // The three closing steps run even after a refusal. The exact list also relies on the log
    // starting afresh with each Show.
    EXPECT_EQ(home_.events, (std::vector<std::string>{"full screen", "tap", "focus"}));
  }
  home_.Show(kInternalRecord, u"a.wav");
  messages_.Clear();
  ShowFileInformation(platform_, home_);
  EXPECT_THAT(Messages(), IsEmpty());
  // The screen is given the folder and row joined into one path, and the closing steps come after
  // it.
  EXPECT_EQ(home_.events, (std::vector<std::string>{"information \\Parlivox Pers\\Record\\a.wav",
                                                    "full screen", "tap", "focus"}));
}

}  // namespace
}  // namespace plx::fileops
