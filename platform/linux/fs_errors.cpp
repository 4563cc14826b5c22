/*
 * Keeps one error code per thread and maps host errno values to the handheld's codes. Fail stores
 * a code and returns false, so a failing call can record and report in one statement; FailErrno
 * does the same after sending errno through FromErrno. Nothing here resets the code on its own: a
 * success shows only where a caller stores it.
 */
#include "fs_errors.h"

#include <cerrno>

namespace plx::fs {
namespace {

thread_local ErrorCode lastError = kErrorSuccess;

}  // namespace

void SetLastError(ErrorCode code) { lastError = code; }
ErrorCode GetLastError() { return lastError; }

bool Fail(ErrorCode code) {
  lastError = code;
  return false;
}

ErrorCode FromErrno(int err, ErrorCode missing, IoKind io) {
  switch (err) {
    case 0:
      return kErrorSuccess;
    case ENOENT:
      return missing;
    case ENOTDIR:
      return kErrorPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrorDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ELOOP:  // a link where none may be followed
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
      return kErrorAccessDenied;
    case EEXIST:
      return kErrorAlreadyExists;
    case ENOTEMPTY:
      return kErrorDirNotEmpty;
    case ENAMETOOLONG:
      return kErrorInvalidName;
    case EINVAL:
      return kErrorInvalidParameter;
    case ENOMEM:
      return kErrorNotEnoughMemory;
    case EBADF:
      return kErrorInvalidHandle;
    case EXDEV:
    case EOPNOTSUPP:
      return kErrorNotSupported;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE:
    case ENOTCONN:
      return kErrorNotReady;  // the storage went away under the call
    case EIO:
      return io == IoKind::kRead ? kErrorReadFault : kErrorWriteFault;
    default:
      // Unlike EIO, which gives kOther a write fault, an unlisted errno gives it
      // kErrorAccessDenied.
      return io == IoKind::kRead    ? kErrorReadFault
             : io == IoKind::kWrite ? kErrorWriteFault
                                    : kErrorAccessDenied;
  }
}

// errno is read here, so cleanup such as close must come after this call.
bool FailErrno(ErrorCode missing, IoKind io) { return Fail(FromErrno(errno, missing, io)); }

}  // namespace plx::fs
