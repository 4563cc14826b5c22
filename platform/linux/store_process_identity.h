// Which process registered a notification window, told apart from a later process that
// got the same pid: the pid with the process's start time.
#pragma once

#include <cstdint>

namespace plx {

struct ProcessIdentity {
  std::int64_t pid = 0;
  std::int64_t startTime = 0;  // clock ticks after boot, from /proc/PID/stat
};

ProcessIdentity CurrentProcess();
// False once the process has ended (a zombie counts as ended) or its pid was reused.
bool IsProcessRunning(const ProcessIdentity& process);

}  // namespace plx
