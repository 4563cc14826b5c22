// The file system's one translation of host errors into the handheld's codes, and the
// per-thread last error that FileSystem::LastError and the streams share.
#pragma once

#include "platform/errors.h"

namespace plx::fs {

void SetLastError(ErrorCode code);
ErrorCode GetLastError();

// Sets the calling thread's last error and returns false, for "return Fail(...)".
bool Fail(ErrorCode code);

enum class IoKind { kOther, kRead, kWrite };

// The handheld's code for a host errno. missing is what ENOENT means where the call was
// made (a missing file, or a missing folder on the way); io picks the fault for EIO.
ErrorCode FromErrno(int err, ErrorCode missing = kErrorFileNotFound, IoKind io = IoKind::kOther);

// Fail(FromErrno(errno, ...)).
bool FailErrno(ErrorCode missing = kErrorFileNotFound, IoKind io = IoKind::kOther);

}  // namespace plx::fs
