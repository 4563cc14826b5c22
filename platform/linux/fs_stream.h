// FileStream over a POSIX file descriptor.
#pragma once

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

 private:
  int fd_;
};

}  // namespace plx::fs
