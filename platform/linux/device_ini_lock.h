// The lock every rewrite of a device's device.ini takes (cards, clock): an exclusive lock
// on run/cards.lock for the life of the object, so that two rewrites never lose each
// other's change.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/device.h"

namespace plx {

class DeviceIniLock {
 public:
  explicit DeviceIniLock(const DevicePaths& paths) {
    ::mkdir(paths.run.c_str(), 0700);
    fd_ = ::open((paths.run + "/cards.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~DeviceIniLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
  }
  DeviceIniLock(const DeviceIniLock&) = delete;
  DeviceIniLock& operator=(const DeviceIniLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace plx
