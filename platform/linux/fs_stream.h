// FileStream over a POSIX file descriptor.
#pragma once

#include <vector>

#include "platform/fs.h"

namespace plx::fs {

class PosixFileStream : public FileStream {
 public:
  explicit PosixFileStream(int fd) : fd_(fd) {}
  ~PosixFileStream() override;
  PosixFileStream(const PosixFileStream&) = delete;
  PosixFileStream& operator=(const PosixFileStream&) = delete;

  std::size_t Read(void* buffer, std::size_t length) override;
  std::size_t Write(const void* buffer, std::size_t length) override;
  bool Seek(std::int64_t offset, SeekOrigin origin) override;
  std::int64_t Position() const override;
  std::int64_t Size() const override;
  // fdatasync (fsync where the host has no fdatasync for this file).
  bool Sync() override;
  // Sync, then posix_fadvise(DONTNEED) over the whole file.
  bool DropCache() override;
  // After Close every call fails with kErrorInvalidHandle.
  bool Close() override;
  void HoldBackWrites(std::size_t bytes) override;
  bool Flush() override;
  void ReadAhead(std::size_t bytes) override;

 private:
  std::size_t WriteThrough(const void* buffer, std::size_t length);
  // Reads until length bytes, the end of the file or an error, adding the bytes read to
  // *done; false (with the error set) on an error.
  bool ReadThrough(char* out, std::size_t length, std::size_t* done);
  // Moves up to length bytes read ahead to out; the bytes moved.
  std::size_t TakeAhead(char* out, std::size_t length);
  // Forgets what was read ahead and moves the descriptor back to the stream's position.
  bool DropAhead();

  int fd_;
  // Written data not yet handed to the file (HoldBackWrites); it belongs at the file's
  // offset, so Position is the offset plus its size.
  std::vector<char> held_;
  std::size_t holdLimit_ = 0;
  // Data read from the file beyond the stream's position (ReadAhead); it is never there
  // together with held data. The descriptor is at the end of it.
  std::vector<char> ahead_;
  std::size_t aheadAt_ = 0;  // the first byte not yet taken
  std::size_t aheadLimit_ = 0;
};

}  // namespace plx::fs
