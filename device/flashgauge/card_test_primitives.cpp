/*
 * Times writing, reading and deleting a numbered set of pattern files in one folder on the card.
 * Writing creates the folder and files, reading opens the same names again, and deleting empties
 * the folder and removes it, so a read needs an earlier write with at least as many files. The
 * runs return their figures in a PrimitiveResult, whose ok stays false when a write or read run
 * stops early.
 */
#include "flashgauge/card_test_primitives.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "platform/fs.h"
#include "platform/system.h"

namespace plx::flashgauge {
namespace {

// The array also holds a terminating zero; taking the index modulo 16 keeps that out of the chunk.
constexpr char kPattern[] = "ABCDEFGHIJKLMNOP";

// A chunk of the test pattern; empty when the memory cannot be had.
std::unique_ptr<char[]> MakeChunk(std::uint32_t chunkSize) {
  // A chunk size of 0 still yields a non-null pointer, so callers test the size as well as the
  // pointer.
  std::unique_ptr<char[]> chunk(new (std::nothrow) char[chunkSize]);
  if (chunk)
    for (std::uint32_t i = 0; i < chunkSize; ++i) chunk[i] = kPattern[i % 16];
  return chunk;
}

bool EndsWithCard(const std::u16string& name) {
  // Handled apart because size() - 4 would wrap round for a shorter name.
  if (name.size() <= 4) return name == u"Card";
  return name.compare(name.size() - 4, 4, u"Card") == 0;
}

}  // namespace

std::u16string TestFolderPath(const std::u16string& cardFolder) {
  return u"\\" + cardFolder + u"\\VFSTiming";
}

std::u16string TestFilePath(const std::u16string& cardFolder, int index) {
  std::u16string name = u"\\SDTest";
  // The letters are the two base-16 digits of the index, counted from A: index 27 is 1 and 11,
  // which gives "BL".
  name += static_cast<char16_t>(u'A' + (index & 0xFF) / 16);
  name += static_cast<char16_t>(u'A' + (index & 0xFF) % 16);
  name += u".TXT";
  return TestFolderPath(cardFolder) + name;
}

std::uint64_t TestFileBytes(std::uint64_t fileSize, std::uint32_t chunkSize) {
  if (chunkSize == 0) return 0;
  // For 1000 bytes in chunks of 256 this is 3 + 1 chunks, 1024 bytes. An exact multiple also gets
  // one more: 1024 bytes take 5 chunks, 1280 bytes. A chunk of 2048 covers either file alone.
  std::uint64_t chunks = chunkSize < fileSize ? fileSize / chunkSize + 1 : 1;
  return chunks * chunkSize;
}

std::int32_t SpeedOf(std::uint64_t bytes, std::uint64_t elapsedNs) {
  if (elapsedNs == 0) return 0;
  // In floating point, as bytes × 10^9 leaves 64 bits from 18 GB on. A host disk can pass
  // 2 GB/s: shown as the largest speed the 32-bit figure holds, not wrapped to a negative one.
  const double speed = static_cast<double>(bytes) * 1e9 / static_cast<double>(elapsedNs);
  // The cap is applied before the cast, since converting a double that does not fit the integer
  // type is undefined.
  constexpr double kLargest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::min(speed, kLargest));
}

std::u16string CardTestPrimitives::FindCardFolder() {
  for (const FindData& entry : fs_.Find(u"\\*")) {
    const std::uint32_t card = kAttributeDirectory | kAttributeTemporary;
    // Both attribute bits have to be set; an ordinary folder named "Card" does not match.
    if ((entry.attributes & card) == card && EndsWithCard(entry.name)) return entry.name;
  }
  return u"";
}

bool CardTestPrimitives::CardSpace(const std::u16string& cardFolder, std::uint64_t* freeKb,
                                   std::uint64_t* totalKb) {
  std::uint64_t freeBytes = 0, totalBytes = 0;
  if (!fs_.DiskFreeSpace(u"\\" + cardFolder, &freeBytes, &totalBytes)) return false;
  *freeKb = freeBytes / 1024;
  *totalKb = totalBytes / 1024;
  return true;
}

PrimitiveResult CardTestPrimitives::WriteTestFiles(const std::u16string& cardFolder, int count,
                                                   std::uint64_t fileSize,
                                                   std::uint32_t chunkSize) {
  PrimitiveResult result;
  // A folder left by an earlier run is accepted; any other failure returns the default result,
  // with ok false.
  if (!fs_.CreateDirectory(TestFolderPath(cardFolder)) && fs_.LastError() != kErrorAlreadyExists)
    return result;
  auto chunk = MakeChunk(chunkSize);
  if (!chunk || chunkSize == 0) return result;
  const std::uint64_t chunks = TestFileBytes(fileSize, chunkSize) / chunkSize;

  // The clock starts once the folder and the pattern are ready, so neither counts towards the
  // speed.
  const std::uint64_t start = clock_.PerformanceCounterNs();
  bool ok = true;
  // The mask keeps the count to 8 bits: 255 writes 255 files, but 256 would write none and still
  // report ok.
  for (int i = 0; i < (count & 0xFF) && ok; ++i) {
    auto file = fs_.Open(TestFilePath(cardFolder, i), OpenMode::kCreateAlways);
    if (!file) {
      ok = false;
      break;
    }
    for (std::uint64_t c = 0; c < chunks; ++c) {
      if (file->Write(chunk.get(), chunkSize) != chunkSize) {
        ok = false;
        // Leaves the chunk loop alone, so the file is still closed below; ok then ends the outer
        // loop.
        break;
      }
      result.bytes += chunkSize;
    }
    if (ok && !file->Sync()) ok = false;
    if (!file->Close()) ok = false;
  }
  result.elapsedNs = clock_.PerformanceCounterNs() - start;
  result.ok = ok;
  if (ok) result.speed = SpeedOf(result.bytes, result.elapsedNs);
  return result;
}

PrimitiveResult CardTestPrimitives::ReadTestFiles(const std::u16string& cardFolder, int count,
                                                  std::uint32_t chunkSize) {
  PrimitiveResult result;
  auto chunk = MakeChunk(chunkSize);
  if (!chunk || chunkSize == 0) return result;

  const std::uint64_t start = clock_.PerformanceCounterNs();
  bool ok = true;
  for (int i = 0; i < (count & 0xFF) && ok; ++i) {
    auto file = fs_.Open(TestFilePath(cardFolder, i), OpenMode::kRead);
    if (!file) {
      ok = false;
      break;
    }
    file->DropCache();
    const std::int64_t size = file->Size();
    std::int64_t done = 0;
    while (true) {
      std::size_t got = file->Read(chunk.get(), chunkSize);
      done += static_cast<std::int64_t>(got);
      result.bytes += got;
      // A short read marks the end. When the size is a whole number of chunks, one more read
      // returns 0 bytes and ends the loop.
      if (got < chunkSize) break;
    }
    if (done != size) ok = false;  // a read error before the end of the file
    file->Close();
  }
  result.elapsedNs = clock_.PerformanceCounterNs() - start;
  result.ok = ok;
  if (ok) result.speed = SpeedOf(result.bytes, result.elapsedNs);
  return result;
}

PrimitiveResult CardTestPrimitives::DeleteTestFiles(const std::u16string& cardFolder) {
  PrimitiveResult result;
  const std::u16string folder = TestFolderPath(cardFolder);
  // The listing and the removal of the folder fall inside the timed part, so they lower the
  // reported speed.
  const std::uint64_t start = clock_.PerformanceCounterNs();
  for (const FindData& entry : fs_.Find(folder + u"\\*.*")) {
    // Folders and read-only files are left alone and stay out of the count and the byte total.
    if (entry.attributes & (kAttributeDirectory | kAttributeReadOnly)) continue;
    ++result.fileCount;
    result.bytes += entry.size;
    fs_.DeleteFile(folder + u"\\" + entry.name);
  }
  fs_.RemoveDirectory(folder);
  result.elapsedNs = clock_.PerformanceCounterNs() - start;
  result.ok = true;
  result.speed = SpeedOf(result.bytes, result.elapsedNs);
  return result;
}

}  // namespace plx::flashgauge
