#include "fs_move.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "fs_errors.h"

namespace plx::fs {
namespace {

// Copies from to a new file to; on failure removes what it made. Last error set.
bool CopyToNewFile(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return FailErrno();
  struct stat st {};
  if (::fstat(in, &st) != 0) {
    FailErrno();
    ::close(in);
    return false;
  }
  int out =
      ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    FailErrno(kErrorPathNotFound, IoKind::kWrite);
    ::close(in);
    return false;
  }
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = FailErrno(kErrorFileNotFound, IoKind::kRead);
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = w < 0 ? FailErrno(kErrorFileNotFound, IoKind::kWrite) : Fail(kErrorDiskFull);
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  if (ok) {
    timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    // The source goes next: the copy must be on the storage first.
    if (::fsync(out) != 0) ok = FailErrno(kErrorFileNotFound, IoKind::kWrite);
  }
  if (::close(out) != 0 && ok) ok = FailErrno(kErrorFileNotFound, IoKind::kWrite);
  ::close(in);
  if (!ok) ::unlink(to.c_str());
  return ok;
}

}  // namespace

bool MoveNoReplace(const std::string& from, const std::string& to, bool isFolder) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // A host file system without RENAME_NOREPLACE (EINVAL also means a folder moved into
    // itself, which the plain rename refuses in turn).
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return Fail(kErrorAlreadyExists);
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
  }
  if (err == EXDEV) {
    if (isFolder) return Fail(kErrorNotSupported);
    if (!CopyToNewFile(from, to)) return false;
    if (::unlink(from.c_str()) != 0) {
      ErrorCode code = FromErrno(errno);
      ::unlink(to.c_str());
      return Fail(code);
    }
    return true;
  }
  if (err == EINVAL) return Fail(kErrorAccessDenied);  // a folder into itself
  return Fail(FromErrno(err, kErrorPathNotFound));
}

}  // namespace plx::fs
