/*
 * Reads and writes a file descriptor through two optional buffers, one for writes held back and
 * one for data read ahead. The two are never filled together: Read flushes held data first, and
 * Write drops what was read ahead, which also moves the descriptor back. Position can therefore be
 * worked out from the descriptor's offset and the buffer sizes. With both limits at 0, data goes
 * straight between the caller and the descriptor. Results reach the caller as counts or flags,
 * with the reason in the thread's last error.
 */
#include "fs_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "fs_errors.h"

namespace plx::fs {

PosixFileStream::~PosixFileStream() {
  if (fd_ < 0) return;
  // Without a prior Close, held data is still written here, but a failure shows only in the
  // thread's last error.
  Flush();
  ::close(fd_);
}

std::size_t PosixFileStream::Read(void* buffer, std::size_t length) {
  if (fd_ < 0) return Fail(kErrorInvalidHandle), 0;
  // Held data belongs at the descriptor's offset, so reading before it is written would return the
  // bytes it is about to replace.
  if (!Flush()) return 0;
  auto* out = static_cast<char*>(buffer);
  std::size_t done = TakeAhead(out, length);
  bool ok = true;
  // Whenever done is below length, the read-ahead buffer is used up, so it can be bypassed or
  // refilled. With a limit of 4096 and an empty buffer, a read of 100 fetches up to 4096 bytes and
  // hands out 100, while a read of 5000 goes directly to the caller's memory.
  if (done < length && length - done >= aheadLimit_) {
    ok = ReadThrough(out + done, length - done, &done);
  } else if (done < length) {
    std::size_t got = 0;
    ahead_.resize(aheadLimit_);
    ok = ReadThrough(ahead_.data(), aheadLimit_, &got);
    ahead_.resize(got);
    aheadAt_ = 0;
    done += TakeAhead(out + done, length - done);
  }
  if (!ok) return done;  // ReadThrough has set the error
  SetLastError(done < length ? kErrorHandleEof : kErrorSuccess);
  return done;
}

bool PosixFileStream::ReadThrough(char* out, std::size_t length, std::size_t* done) {
  std::size_t got = 0;
  bool ok = true;
  // A single read may return less than asked, so only a count of 0 is taken as the end of the
  // file. Read relies on this when it reports a short result as kErrorHandleEof.
  while (got < length) {
    ssize_t n = ::read(fd_, out + got, length - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(kErrorFileNotFound, IoKind::kRead);
      ok = false;
      break;
    }
    if (n == 0) break;  // end of file
    got += static_cast<std::size_t>(n);
  }
  *done += got;
  return ok;
}

std::size_t PosixFileStream::TakeAhead(char* out, std::size_t length) {
  const std::size_t n = std::min(length, ahead_.size() - aheadAt_);
  std::copy_n(ahead_.data() + aheadAt_, n, out);
  aheadAt_ += n;
  return n;
}

void PosixFileStream::ReadAhead(std::size_t bytes) {
  if (bytes < aheadLimit_) DropAhead();
  aheadLimit_ = bytes;
}

bool PosixFileStream::DropAhead() {
  // Must be computed before the buffer is cleared. After 4096 bytes fetched and 100 taken, the
  // descriptor goes back by 3996.
  const std::size_t unread = ahead_.size() - aheadAt_;
  ahead_.clear();
  aheadAt_ = 0;
  // The descriptor is ahead of the stream's position by what was read and not taken.
  if (unread > 0 && ::lseek(fd_, -static_cast<off_t>(unread), SEEK_CUR) < 0) return FailErrno();
  return true;
}

std::size_t PosixFileStream::Write(const void* buffer, std::size_t length) {
  if (fd_ < 0) return Fail(kErrorInvalidHandle), 0;
  if (!DropAhead()) return 0;
  if (held_.size() + length > holdLimit_ && !Flush()) return 0;
  // The buffer is empty whenever this branch is taken, since held data plus such a length would
  // have passed the limit and been flushed. That keeps the writes in order.
  if (length >= holdLimit_) return WriteThrough(buffer, length);
  const auto* in = static_cast<const char*>(buffer);
  held_.insert(held_.end(), in, in + length);
  SetLastError(kErrorSuccess);
  // Held bytes count as written; if the storage refuses them, the error appears at a later flush.
  return length;
}

void PosixFileStream::HoldBackWrites(std::size_t bytes) {
  // Lowering the limit writes the data out first, so the buffer does not stay larger than the new
  // limit.
  if (bytes < holdLimit_) Flush();
  holdLimit_ = bytes;
  held_.reserve(bytes);
}

bool PosixFileStream::Flush() {
  if (held_.empty()) return true;
  const std::size_t written = WriteThrough(held_.data(), held_.size());
  const bool whole = written == held_.size();
  // What the storage refused is gone, as it would be from a device's own cache.
  held_.clear();
  return whole;
}

std::size_t PosixFileStream::WriteThrough(const void* buffer, std::size_t length) {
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
  // Both buffers must be settled first, because SEEK_CUR counts from the descriptor's offset and
  // SEEK_END from the file's size on the host.
  if (!Flush() || !DropAhead()) return false;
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
  // At most one of the two corrections is nonzero. With the descriptor at 4096 and 3996 bytes not
  // yet taken, the position is 100.
  return at + static_cast<std::int64_t>(held_.size()) -
         static_cast<std::int64_t>(ahead_.size() - aheadAt_);
}

std::int64_t PosixFileStream::Size() const {
  if (fd_ < 0) return Fail(kErrorInvalidHandle), -1;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return FailErrno(kErrorFileNotFound, IoKind::kRead), -1;
  if (held_.empty()) return st.st_size;
  // Held data may reach past the end of the file.
  const std::int64_t end = Position();
  // For a file of 1000 bytes with 200 held at offset 900, this gives 1100.
  return end < 0 ? -1 : std::max<std::int64_t>(st.st_size, end);
}

bool PosixFileStream::Sync() {
  if (fd_ < 0) return Fail(kErrorInvalidHandle);
  if (!Flush()) return false;
  int rc = ::fdatasync(fd_);
  if (rc != 0 && errno == EINVAL) rc = ::fsync(fd_);
  if (rc != 0) return FailErrno(kErrorFileNotFound, IoKind::kWrite);
  SetLastError(kErrorSuccess);
  return true;
}

bool PosixFileStream::DropCache() {
  // Pages not yet written to storage are not discarded by DONTNEED, so the sync has to come first.
  if (!Sync()) return false;
  int rc = ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
  // posix_fadvise returns the error instead of setting errno.
  if (rc != 0) return Fail(FromErrno(rc));
  SetLastError(kErrorSuccess);
  return true;
}

bool PosixFileStream::Close() {
  if (fd_ < 0) return Fail(kErrorInvalidHandle);
  const bool flushed = Flush();  // on failure its error stays the stream's last
  int fd = fd_;
  // Cleared before the close, so later calls and the destructor cannot use a number the host may
  // already have given to another file.
  fd_ = -1;
  // The descriptor is gone whatever close says; an error here is a lost write.
  if (::close(fd) != 0 && errno != EINTR) return FailErrno(kErrorFileNotFound, IoKind::kWrite);
  if (!flushed) return false;
  SetLastError(kErrorSuccess);
  return true;
}

}  // namespace plx::fs
