#include "fs_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fs_errors.h"

namespace plx::fs {

PosixFileStream::~PosixFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t PosixFileStream::Read(void* buffer, std::size_t length) {
  if (fd_ < 0) return Fail(kErrorInvalidHandle), 0;
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = ::read(fd_, out + done, length - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(kErrorFileNotFound, IoKind::kRead);
      return done;
    }
    if (n == 0) break;  // end of file
    done += static_cast<std::size_t>(n);
  }
  SetLastError(done < length ? kErrorHandleEof : kErrorSuccess);
  return done;
}

std::size_t PosixFileStream::Write(const void* buffer, std::size_t length) {
  if (fd_ < 0) return Fail(kErrorInvalidHandle), 0;
  const auto* in = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = ::write(fd_, in + done, length - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(kErrorFileNotFound, IoKind::kWrite);
      return done;
    }
    if (n == 0) {
      Fail(kErrorDiskFull);
      return done;
    }
    done += static_cast<std::size_t>(n);
  }
  SetLastError(kErrorSuccess);
  return done;
}

bool PosixFileStream::Seek(std::int64_t offset, SeekOrigin origin) {
  if (fd_ < 0) return Fail(kErrorInvalidHandle);
  int whence = origin == SeekOrigin::kStart     ? SEEK_SET
               : origin == SeekOrigin::kCurrent ? SEEK_CUR
                                                : SEEK_END;
  if (::lseek(fd_, static_cast<off_t>(offset), whence) < 0) return FailErrno();
  SetLastError(kErrorSuccess);
  return true;
}

std::int64_t PosixFileStream::Position() const {
  if (fd_ < 0) return Fail(kErrorInvalidHandle), -1;
  off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return FailErrno(), -1;
  return at;
}

std::int64_t PosixFileStream::Size() const {
  if (fd_ < 0) return Fail(kErrorInvalidHandle), -1;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return FailErrno(kErrorFileNotFound, IoKind::kRead), -1;
  return st.st_size;
}

bool PosixFileStream::Sync() {
  if (fd_ < 0) return Fail(kErrorInvalidHandle);
  int rc = ::fdatasync(fd_);
  if (rc != 0 && errno == EINVAL) rc = ::fsync(fd_);
  if (rc != 0) return FailErrno(kErrorFileNotFound, IoKind::kWrite);
  SetLastError(kErrorSuccess);
  return true;
}

bool PosixFileStream::DropCache() {
  if (!Sync()) return false;
  int rc = ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
  // posix_fadvise returns the error instead of setting errno.
  if (rc != 0) return Fail(FromErrno(rc));
  SetLastError(kErrorSuccess);
  return true;
}

bool PosixFileStream::Close() {
  if (fd_ < 0) return Fail(kErrorInvalidHandle);
  int fd = fd_;
  fd_ = -1;
  // The descriptor is gone whatever close says; an error here is a lost write.
  if (::close(fd) != 0 && errno != EINTR) return FailErrno(kErrorFileNotFound, IoKind::kWrite);
  SetLastError(kErrorSuccess);
  return true;
}

}  // namespace plx::fs
