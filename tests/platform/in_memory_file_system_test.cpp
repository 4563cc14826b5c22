/*
 * Checks a volume held in memory that takes backslash paths and reports failures through error
 * codes. Each test builds its own file system, so no files, open streams or errors carry over. A
 * refused call returns false, an empty stream or a short count, and its reason is read from
 * LastError straight afterwards, before another call can replace it. Streams work on the volume's
 * own bytes, so a write shows in FileBytes and in the free space while the stream is still open.
 */
#include "in_memory_file_system.h"

#include <gtest/gtest.h>

#include <vector>

namespace plx::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(InMemoryFileSystem, NamesAreCaseInsensitiveAndCasePreserving) {
  InMemoryFileSystem fs;
  ASSERT_TRUE(fs.CreateDirectory(u"\\Record"));
  auto stream = fs.Open(u"\\Record\\Memo.WAV", OpenMode::kCreateNew);
  ASSERT_TRUE(stream);
  ASSERT_EQ(stream->Write("abc", 3), 3u);
  stream->Close();

  // The doubled backslash counts as one separator, so this still reaches the file created above.
  auto again = fs.Open(u"\\RECORD\\\\memo.wav", OpenMode::kRead);
  ASSERT_TRUE(again);
  // Four zeroed bytes for a three-byte file: the short read leaves the terminator that the string
  // comparison needs.
  char read[4] = {};
  EXPECT_EQ(again->Read(read, 4), 3u);
  EXPECT_STREQ(read, "abc");
  again->Close();

  FindData data;
  ASSERT_TRUE(fs.GetAttributes(u"\\record\\MEMO.wav", &data));
  EXPECT_EQ(data.name, u"Memo.WAV");
  EXPECT_EQ(data.size, 3u);
  EXPECT_EQ(data.attributes, kAttributeNormal);
  ASSERT_TRUE(fs.GetAttributes(u"\\RECORD\\", &data));
  EXPECT_EQ(data.attributes, kAttributeDirectory);
}

TEST(InMemoryFileSystem, OpenModesAndTheirErrors) {
  InMemoryFileSystem fs;
  EXPECT_FALSE(fs.Open(u"\\a.wav", OpenMode::kReadWrite));
  EXPECT_EQ(fs.LastError(), kErrorFileNotFound);
  // Even the mode that creates files does not create a missing parent folder, hence path not found
  // rather than file not found.
  EXPECT_FALSE(fs.Open(u"\\No\\a.wav", OpenMode::kCreateAlways));
  EXPECT_EQ(fs.LastError(), kErrorPathNotFound);
  EXPECT_FALSE(fs.Open(u"a.wav", OpenMode::kCreateAlways));
  EXPECT_EQ(fs.LastError(), kErrorInvalidName);

  fs.SetFile(u"\\a.wav", Bytes{1, 2, 3});
  EXPECT_FALSE(fs.Open(u"\\A.wav", OpenMode::kCreateNew));
  EXPECT_EQ(fs.LastError(), kErrorFileExists);
  auto kept = fs.Open(u"\\a.wav", OpenMode::kOpenAlways);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Size(), 3);
  kept->Close();
  auto truncated = fs.Open(u"\\a.wav", OpenMode::kCreateAlways);
  ASSERT_TRUE(truncated);
  EXPECT_EQ(truncated->Size(), 0);
  truncated->Close();

  auto readOnly = fs.Open(u"\\a.wav", OpenMode::kRead);
  ASSERT_TRUE(readOnly);
  EXPECT_EQ(readOnly->Write("x", 1), 0u);
  EXPECT_EQ(fs.LastError(), kErrorAccessDenied);
  readOnly->Close();
  // The object outlives Close, but a closed stream has to refuse the read before it touches the
  // buffer, which is null here.
  EXPECT_EQ(readOnly->Read(nullptr, 1), 0u);
  EXPECT_EQ(fs.LastError(), kErrorInvalidHandle);
}

TEST(InMemoryFileSystem, SeekPastTheEndLeavesAZeroGap) {
  InMemoryFileSystem fs;
  auto stream = fs.Open(u"\\gap.bin", OpenMode::kCreateAlways);
  ASSERT_TRUE(stream);
  // Seeking past the end succeeds without growing the file. Only the write at offset 4 does that,
  // filling offsets 0 to 3 with zeros.
  ASSERT_TRUE(stream->Seek(4, SeekOrigin::kStart));
  char none;
  EXPECT_EQ(stream->Read(&none, 1), 0u);
  ASSERT_EQ(stream->Write("z", 1), 1u);
  EXPECT_EQ(fs.FileBytes(u"\\gap.bin"), (Bytes{0, 0, 0, 0, 'z'}));
  ASSERT_TRUE(stream->Seek(-2, SeekOrigin::kEnd));
  EXPECT_EQ(stream->Position(), 3);
  ASSERT_TRUE(stream->Seek(1, SeekOrigin::kCurrent));
  EXPECT_EQ(stream->Position(), 4);
  // From position 4 this would land at -1. A refused seek leaves the position where it was.
  EXPECT_FALSE(stream->Seek(-5, SeekOrigin::kCurrent));
  EXPECT_EQ(fs.LastError(), kErrorInvalidParameter);
  EXPECT_EQ(stream->Position(), 4);
}

TEST(InMemoryFileSystem, FullVolumeTakesWhatFits) {
  InMemoryFileSystem fs;
  // Of 10 bytes the other file takes 4, so the 8-byte write below stores 6 and reports a full
  // disk.
  fs.SetCapacity(10);
  fs.SetFile(u"\\other.bin", Bytes(4));
  auto stream = fs.Open(u"\\full.bin", OpenMode::kCreateAlways);
  ASSERT_TRUE(stream);
  const Bytes block(8, 7);
  EXPECT_EQ(stream->Write(block.data(), block.size()), 6u);
  EXPECT_EQ(fs.LastError(), kErrorDiskFull);
  EXPECT_EQ(stream->Write(block.data(), block.size()), 0u);
  // Writing over bytes the file already holds needs no room.
  ASSERT_TRUE(stream->Seek(0, SeekOrigin::kStart));
  EXPECT_EQ(stream->Write(block.data(), 6), 6u);
  std::uint64_t freeBytes = 1;
  std::uint64_t totalBytes = 0;
  ASSERT_TRUE(fs.DiskFreeSpace(u"\\", &freeBytes, &totalBytes));
  EXPECT_EQ(freeBytes, 0u);
  EXPECT_EQ(totalBytes, 10u);
}

TEST(InMemoryFileSystem, OpenFilesCannotBeDeletedAndStreamsAreCounted) {
  InMemoryFileSystem fs;
  fs.SetFile(u"\\a.wav", Bytes(3));
  auto first = fs.Open(u"\\a.wav", OpenMode::kRead);
  {
    // Never closed by hand: leaving the block destroys the stream, which must lower the count just
    // as Close does.
    auto second = fs.Open(u"\\a.wav", OpenMode::kReadWrite);
    EXPECT_EQ(fs.OpenStreamCount(), 2);
  }
  EXPECT_EQ(fs.OpenStreamCount(), 1);
  EXPECT_FALSE(fs.DeleteFile(u"\\A.WAV"));
  EXPECT_EQ(fs.LastError(), kErrorSharingViolation);
  first->Close();
  EXPECT_EQ(fs.OpenStreamCount(), 0);
  EXPECT_TRUE(fs.DeleteFile(u"\\A.WAV"));
  EXPECT_FALSE(fs.FileBytes(u"\\a.wav"));
  EXPECT_FALSE(fs.DeleteFile(u"\\a.wav"));
  EXPECT_EQ(fs.LastError(), kErrorFileNotFound);
  ASSERT_TRUE(fs.CreateDirectory(u"\\Folder"));
  EXPECT_FALSE(fs.DeleteFile(u"\\folder"));
  EXPECT_EQ(fs.LastError(), kErrorAccessDenied);
}

}  // namespace
}  // namespace plx::testing
