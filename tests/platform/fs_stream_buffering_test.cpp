// File streams of the device file system that hold written data back and read ahead: what
// a second stream on the same file sees and when, where the stream stands, and what is
// left when the storage refuses held data (a real short write, from a file size limit).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "fs_fixture.h"

namespace plx::fstest {
namespace {

constexpr char16_t kPath[] = u"\\a.bin";

// Bytes that differ from their neighbours, so a shifted or repeated piece shows.
std::string Pattern(std::size_t count, std::size_t from = 0) {
  std::string out(count, '\0');
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<char>((from + i) * 7 % 251);
  return out;
}

// A device folder, its file system and one file on it.
class StreamRig {
 public:
  StreamRig() : fs(device.Open()) {}

  std::unique_ptr<FileStream> Open(OpenMode mode) {
    auto stream = fs->Open(kPath, mode);
    EXPECT_TRUE(stream) << "open failed: " << fs->LastError();
    return stream;
  }
  // The file as a second stream reads it.
  std::string Seen() { return ReadAll(*fs, kPath); }
  void Put(const std::string& content) { DeviceFolder::MakeFile(device.Fs("a.bin"), content); }

  DeviceFolder device;
  std::unique_ptr<FileSystem> fs;
};

std::size_t WriteString(FileStream& stream, const std::string& bytes) {
  return stream.Write(bytes.data(), bytes.size());
}

std::string ReadString(FileStream& stream, std::size_t length) {
  std::string out(length, '\0');
  out.resize(stream.Read(out.data(), length));
  return out;
}

// ---- Held writes ----

struct HandOnCase {
  const char* name;
  // Hands the held bytes on; the stream may be gone afterwards.
  std::function<void(std::unique_ptr<FileStream>&, FileSystem&)> act;
  std::int64_t positionAfter;  // -1: the stream is closed or gone
};

void PrintTo(const HandOnCase& c, std::ostream* out) { *out << c.name; }

class HeldWrites : public ::testing::TestWithParam<HandOnCase> {};

TEST_P(HeldWrites, StayInTheStreamUntilACallHandsThemOnInOrder) {
  StreamRig rig;
  auto stream = rig.Open(OpenMode::kCreateAlways);
  ASSERT_TRUE(stream);
  stream->HoldBackWrites(64);
  EXPECT_EQ(WriteString(*stream, "abc"), 3u);
  EXPECT_EQ(WriteString(*stream, "defg"), 4u);
  EXPECT_EQ(WriteString(*stream, "hi"), 2u);
  EXPECT_EQ(rig.fs->LastError(), kErrorSuccess);
  EXPECT_EQ(rig.Seen(), "");  // really held: not in the file yet
  EXPECT_EQ(stream->Position(), 9);
  EXPECT_EQ(stream->Size(), 9);

  GetParam().act(stream, *rig.fs);
  EXPECT_EQ(rig.Seen(), "abcdefghi");
  if (GetParam().positionAfter >= 0) {
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Position(), GetParam().positionAfter);
    EXPECT_EQ(stream->Size(), 9);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, HeldWrites,
    ::testing::Values(
        HandOnCase{"Flush", [](auto& s, auto&) { EXPECT_TRUE(s->Flush()); }, 9},
        HandOnCase{"SeekBack", [](auto& s, auto&) { EXPECT_TRUE(s->Seek(2, SeekOrigin::kStart)); },
                   2},
        HandOnCase{"SeekFromHere",
                   [](auto& s, auto&) { EXPECT_TRUE(s->Seek(-3, SeekOrigin::kCurrent)); }, 6},
        HandOnCase{"ReadAtTheEnd",
                   [](auto& s, FileSystem& fs) {
                     char c = 0;
                     EXPECT_EQ(s->Read(&c, 1), 0u);
                     EXPECT_EQ(fs.LastError(), kErrorHandleEof);
                   },
                   9},
        HandOnCase{"Sync", [](auto& s, auto&) { EXPECT_TRUE(s->Sync()); }, 9},
        HandOnCase{"DropCache", [](auto& s, auto&) { EXPECT_TRUE(s->DropCache()); }, 9},
        HandOnCase{"WriteThroughAgain", [](auto& s, auto&) { s->HoldBackWrites(0); }, 9},
        HandOnCase{"Close", [](auto& s, auto&) { EXPECT_TRUE(s->Close()); }, -1},
        HandOnCase{"DestroyWithoutClose", [](auto& s, auto&) { s.reset(); }, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeldWritesLimit, IsHandedOnWhenAWriteWouldPassIt) {
  StreamRig rig;
  auto stream = rig.Open(OpenMode::kCreateAlways);
  ASSERT_TRUE(stream);
  stream->HoldBackWrites(8);
  EXPECT_EQ(WriteString(*stream, "abc"), 3u);
  EXPECT_EQ(WriteString(*stream, "defgh"), 5u);  // exactly the limit: still held
  EXPECT_EQ(rig.Seen(), "");
  EXPECT_EQ(WriteString(*stream, "i"), 1u);  // would pass it: the 8 go, "i" is held
  EXPECT_EQ(rig.Seen(), "abcdefgh");
  EXPECT_EQ(stream->Position(), 9);

  // A write larger than the limit goes through at once, after what was held.
  const std::string large = Pattern(20);
  EXPECT_EQ(WriteString(*stream, large), 20u);
  EXPECT_EQ(rig.Seen(), "abcdefghi" + large);
  EXPECT_EQ(stream->Position(), 29);

  // A smaller limit hands on what would not fit under it.
  EXPECT_EQ(WriteString(*stream, "jkl"), 3u);
  EXPECT_EQ(rig.Seen().size(), 29u);
  stream->HoldBackWrites(2);
  EXPECT_EQ(rig.Seen(), "abcdefghi" + large + "jkl");
  EXPECT_EQ(stream->Position(), 32);
}

TEST(HeldWritesLimit, HeaderPatchesBetweenHeldDataLandWhereTheySeek) {
  // A recording's pattern: a header, data in blocks, the sizes patched at offsets 40 and
  // 4 while data is held, then more data at the end.
  StreamRig rig;
  auto stream = rig.Open(OpenMode::kCreateAlways);
  ASSERT_TRUE(stream);
  stream->HoldBackWrites(1024);
  const std::string header(44, 'H');
  const std::string data = Pattern(300);
  EXPECT_EQ(WriteString(*stream, header), 44u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WriteString(*stream, data.substr(i * 100, 100)), 100u);

  ASSERT_TRUE(stream->Seek(40, SeekOrigin::kStart));
  EXPECT_EQ(WriteString(*stream, "SIZE"), 4u);
  EXPECT_EQ(stream->Position(), 44);
  EXPECT_EQ(stream->Size(), 344);  // held bytes inside the file do not grow it
  ASSERT_TRUE(stream->Seek(4, SeekOrigin::kStart));
  EXPECT_EQ(WriteString(*stream, "RIFF"), 4u);
  ASSERT_TRUE(stream->Seek(0, SeekOrigin::kEnd));
  EXPECT_EQ(stream->Position(), 344);
  const std::string more = Pattern(50, 300);
  EXPECT_EQ(WriteString(*stream, more), 50u);
  EXPECT_EQ(stream->Size(), 394);
  ASSERT_TRUE(stream->Seek(0, SeekOrigin::kStart));
  EXPECT_EQ(ReadString(*stream, 8), "HHHHRIFF");
  EXPECT_TRUE(stream->Close());

  std::string expected = header + data + more;
  expected.replace(40, 4, "SIZE");
  expected.replace(4, 4, "RIFF");
  EXPECT_EQ(rig.Seen(), expected);
}

// ---- A refused flush ----
//
// A real short write from a file size limit (file_size_limit.h), in a death test's child.

constexpr std::size_t kFileLimit = 900;

struct RefusalCase {
  const char* name;
  // The call that finds the refusal; false when it failed as it should.
  std::function<bool(FileStream&)> find;
  bool streamOpenAfter;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RefusedFlush : public ::testing::TestWithParam<RefusalCase> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void RunRefusal(const RefusalCase& c) {
  StreamRig rig;
  auto stream = rig.Open(OpenMode::kCreateAlways);
  ASSERT_TRUE(stream);
  testing::LimitFileSize(kFileLimit);
  const std::string stored = Pattern(800);
  ASSERT_EQ(WriteString(*stream, stored), 800u);  // no limit set yet: straight through
  stream->HoldBackWrites(300);
  // Held, so it seems to fit; only 100 of it will.
  EXPECT_EQ(WriteString(*stream, Pattern(200, 800)), 200u);
  EXPECT_EQ(stream->Position(), 1000);

  EXPECT_FALSE(c.find(*stream));
  EXPECT_EQ(rig.fs->LastError(), kErrorDiskFull);  // EFBIG, as a full volume
  const std::string onDisk = rig.Seen();
  EXPECT_EQ(onDisk.size(), kFileLimit);
  EXPECT_EQ(onDisk, Pattern(kFileLimit));
  if (!c.streamOpenAfter) return;

  // The stream stands where the storage stopped, holds nothing, and works within the limit.
  EXPECT_EQ(stream->Position(), static_cast<std::int64_t>(kFileLimit));
  EXPECT_EQ(stream->Size(), static_cast<std::int64_t>(kFileLimit));
  EXPECT_TRUE(stream->Flush());
  ASSERT_TRUE(stream->Seek(50, SeekOrigin::kStart));
  EXPECT_EQ(WriteString(*stream, "patch"), 5u);
  EXPECT_EQ(stream->Position(), 55);
  EXPECT_TRUE(stream->Close());
  std::string expected = Pattern(kFileLimit);
  expected.replace(50, 5, "patch");
  EXPECT_EQ(rig.Seen(), expected);
}

TEST_P(RefusedFlush, FailsTheCallThatFindsItAndLeavesWhatTheFileTook) {
  EXPECT_EXIT(testing::RunChecksInChild([] { RunRefusal(GetParam()); }),
              ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RefusedFlush,
    ::testing::Values(
        // 200 held + 200 passes the limit of 300: the held 200 go first and are cut short.
        RefusalCase{"Write", [](FileStream& s) { return WriteString(s, Pattern(200, 1000)) != 0; },
                    true},
        RefusalCase{"Flush", [](FileStream& s) { return s.Flush(); }, true},
        RefusalCase{"Seek", [](FileStream& s) { return s.Seek(0, SeekOrigin::kStart); }, true},
        RefusalCase{"Close", [](FileStream& s) { return s.Close(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Read-ahead ----

struct ReadAheadCase {
  const char* name;
  std::size_t fileSize;
  std::size_t limit;
  std::vector<std::size_t> reads;
};

void PrintTo(const ReadAheadCase& c, std::ostream* out) { *out << c.name; }

class ReadAhead : public ::testing::TestWithParam<ReadAheadCase> {};

TEST_P(ReadAhead, GivesTheFileInOrderAndStopsAtItsEnd) {
  const ReadAheadCase& c = GetParam();
  StreamRig rig;
  rig.Put(Pattern(c.fileSize));
  auto stream = rig.Open(OpenMode::kRead);
  ASSERT_TRUE(stream);
  stream->ReadAhead(c.limit);
  std::size_t at = 0;
  for (std::size_t length : c.reads) {
    SCOPED_TRACE("read of " + std::to_string(length) + " at " + std::to_string(at));
    const std::size_t expected = std::min(length, c.fileSize - at);
    const std::string got = ReadString(*stream, length);
    EXPECT_EQ(rig.fs->LastError(), expected < length ? kErrorHandleEof : kErrorSuccess);
    EXPECT_EQ(got, Pattern(expected, at));
    at += expected;
    EXPECT_EQ(stream->Position(), static_cast<std::int64_t>(at));
  }
  EXPECT_EQ(at, c.fileSize) << "the case should read to the end";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadAhead,
    ::testing::Values(
        ReadAheadCase{"SmallReadsAcrossWindows",
                      1000,
                      256,
                      {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
        ReadAheadCase{"ReadsOfTheLimitAndMoreBetweenSmallOnes", 1000, 256, {10, 256, 300, 10, 500}},
        ReadAheadCase{"OddSizesAroundTheLimit", 777, 64, {1, 63, 64, 65, 3, 200, 500}},
        ReadAheadCase{"EndOnAWindowBoundary", 512, 128, {64, 64, 64, 64, 64, 64, 64, 64, 1}},
        ReadAheadCase{"FileShorterThanTheLimit", 50, 256, {20, 20, 20, 5}},
        ReadAheadCase{"EmptyFile", 0, 64, {1}}, ReadAheadCase{"Off", 300, 0, {7, 100, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadAheadPosition, SeekFromHereStartsAtTheBytesTaken) {
  StreamRig rig;
  rig.Put(Pattern(1000));
  auto stream = rig.Open(OpenMode::kRead);
  ASSERT_TRUE(stream);
  stream->ReadAhead(256);
  struct Step {
    std::int64_t seek;
    std::int64_t at;
  };
  EXPECT_EQ(ReadString(*stream, 10), Pattern(10));
  for (const Step& step : {Step{0, 10}, Step{20, 35}, Step{-30, 10}, Step{300, 315}}) {
    SCOPED_TRACE("seek " + std::to_string(step.seek));
    ASSERT_TRUE(stream->Seek(step.seek, SeekOrigin::kCurrent));
    EXPECT_EQ(stream->Position(), step.at);
    EXPECT_EQ(ReadString(*stream, 5), Pattern(5, static_cast<std::size_t>(step.at)));
  }
}

TEST(ReadAheadPosition, AWriteAfterAReadLandsWhereTheReadsStopped) {
  for (const std::size_t hold : {std::size_t{0}, std::size_t{64}}) {
    SCOPED_TRACE("held back " + std::to_string(hold));
    StreamRig rig;
    rig.Put(Pattern(1000));
    auto stream = rig.Open(OpenMode::kReadWrite);
    ASSERT_TRUE(stream);
    stream->ReadAhead(256);
    stream->HoldBackWrites(hold);
    EXPECT_EQ(ReadString(*stream, 10), Pattern(10));
    EXPECT_EQ(WriteString(*stream, "XY"), 2u);
    EXPECT_EQ(stream->Position(), 12);
    // The next read starts after the write, with what the file holds there.
    EXPECT_EQ(ReadString(*stream, 3), Pattern(3, 12));
    EXPECT_EQ(stream->Position(), 15);
    EXPECT_TRUE(stream->Close());
    std::string expected = Pattern(1000);
    expected.replace(10, 2, "XY");
    EXPECT_EQ(rig.Seen(), expected);
  }
}

TEST(ReadAheadPosition, ChangingTheSettingKeepsThePosition) {
  StreamRig rig;
  rig.Put(Pattern(1000));
  auto stream = rig.Open(OpenMode::kRead);
  ASSERT_TRUE(stream);
  stream->ReadAhead(256);
  EXPECT_EQ(ReadString(*stream, 10), Pattern(10));
  std::size_t at = 10;
  for (const std::size_t limit : {16, 512, 0, 64}) {
    SCOPED_TRACE("read-ahead " + std::to_string(limit));
    stream->ReadAhead(limit);
    EXPECT_EQ(stream->Position(), static_cast<std::int64_t>(at));
    EXPECT_EQ(ReadString(*stream, 5), Pattern(5, at));
    at += 5;
  }
}

TEST(ReadAheadPosition, ASmallerSettingReadsWhatTheFileHoldsNow) {
  for (const std::size_t limit : {std::size_t{16}, std::size_t{0}}) {
    SCOPED_TRACE("read-ahead " + std::to_string(limit));
    StreamRig rig;
    rig.Put(Pattern(1000));
    auto stream = rig.Open(OpenMode::kRead);
    ASSERT_TRUE(stream);
    stream->ReadAhead(256);
    EXPECT_EQ(ReadString(*stream, 10), Pattern(10));
    {
      auto other = rig.Open(OpenMode::kReadWrite);
      ASSERT_TRUE(other);
      ASSERT_TRUE(other->Seek(10, SeekOrigin::kStart));
      EXPECT_EQ(WriteString(*other, "NEW"), 3u);
    }
    stream->ReadAhead(limit);  // forgets the old bytes 10 to 255
    EXPECT_EQ(ReadString(*stream, 5), "NEW" + Pattern(2, 13));
  }
}

}  // namespace
}  // namespace plx::fstest
