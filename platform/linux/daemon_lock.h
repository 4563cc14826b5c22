// The daemon's lock file, run/daemon.lock: an exclusive record lock on its first byte of
// the open file description (an OFD lock: it goes with the file across fork and exec,
// and others can test it without taking it), and the holder's pid as the file's text.
#pragma once

#include <string>

#include "platform/device.h"

namespace plx::daemon {

inline constexpr char kLockName[] = "daemon.lock";
inline constexpr char kLogName[] = "daemon.log";
// A started daemon finds the lock its starter took on this descriptor, named in this
// environment variable.
inline constexpr char kHandedLockVariable[] = "PLX_DAEMON_LOCK_FD";
inline constexpr int kHandedLockFd = 3;

// Opens run/daemon.lock (run/ made 0700, the file 0600), for reading only when create is
// false. -1 with *error on failure (a missing file without create: -1, no error).
int OpenLockFile(const DevicePaths& paths, bool create, std::string* error);
// Takes the lock without waiting; false when another open file holds it (errno EAGAIN)
// or the call failed.
bool TryLock(int fd);
// Whether another open file holds the lock now (a test; nothing is taken).
bool HeldElsewhere(int fd);
// The pid written in the file; 0 when none (or 0 was written: a daemon is being started).
int ReadPid(int fd);
// Writes pid as the file's text, always kPidTextSize bytes in one write. Only
// async-signal-safe calls, for a forked child.
inline constexpr int kPidTextSize = 12;
void WritePid(int fd, int pid);

}  // namespace plx::daemon
