// The card tester's primitives: find the card, measure its space, and write, read and
// delete the test files in "\VFSTiming" on it, each timed with the platform's
// high-resolution counter (a fast card finishes a run in well under a millisecond).
//
// The timed writes end with the data on the card (each file is synced before it is
// closed) and the timed reads come from the card (each file's cached pages are dropped
// before it is read): without that the host's page cache would be measured, not the card.
#pragma once

#include <cstdint>
#include <string>

namespace plx {
class FileSystem;
class Clock;
}  // namespace plx

namespace plx::flashgauge {

struct PrimitiveResult {
  bool ok = false;
  std::int32_t speed = 0;       // bytes per second; 0 for a run the counter saw no time pass in
  std::uint64_t elapsedNs = 0;  // the timed part of the run
  int fileCount = 0;            // files deleted (DeleteTestFiles)
  std::uint64_t bytes = 0;      // bytes moved (for DeleteTestFiles: the deleted files' sizes)
};

// Test files are numbered 0 to 254; counts are 8-bit.
inline constexpr int kMaxTestFiles = 255;

// "\" + card + "\VFSTiming\SDTest" + two letters + ".TXT".
std::u16string TestFolderPath(const std::u16string& cardFolder);
std::u16string TestFilePath(const std::u16string& cardFolder, int index);
// The bytes of one test file: whole chunks covering the file size (one more than fit,
// unless the chunk is not smaller than the file).
std::uint64_t TestFileBytes(std::uint64_t fileSize, std::uint32_t chunkSize);
// Bytes per second of a run of elapsedNs, without overflow; 0 when no time was measured;
// at most INT32_MAX.
std::int32_t SpeedOf(std::uint64_t bytes, std::uint64_t elapsedNs);

class CardTestPrimitives {
 public:
  CardTestPrimitives(FileSystem& fs, const Clock& clock) : fs_(fs), clock_(clock) {}

  // The first root folder with the temporary attribute whose name ends in "Card"; empty
  // when there is none.
  std::u16string FindCardFolder();
  bool CardSpace(const std::u16string& cardFolder, std::uint64_t* freeKb, std::uint64_t* totalKb);
  PrimitiveResult WriteTestFiles(const std::u16string& cardFolder, int count,
                                 std::uint64_t fileSize, std::uint32_t chunkSize);
  PrimitiveResult ReadTestFiles(const std::u16string& cardFolder, int count,
                                std::uint32_t chunkSize);
  PrimitiveResult DeleteTestFiles(const std::u16string& cardFolder);

 private:
  FileSystem& fs_;
  const Clock& clock_;
};

}  // namespace plx::flashgauge
