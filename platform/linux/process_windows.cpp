#include "process_windows.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/text.h"
#include "window_table.h"

namespace plx {

std::vector<ProgramWindow> ListWindowsOfRunFolder(const std::string& runDir) {
  // One log for the process: a refused run-folder file is told once, as the bus does.
  static bus::RefusalLog log;
  std::string error;
  std::unique_ptr<bus::RunFolder> folder = bus::RunFolder::Open(runDir, &log, &error);
  if (!folder) return {};
  std::vector<ProgramWindow> windows;
  // Nothing is claimed, so every live process is an "other", this one included.
  for (const bus::ProcessTable& table : folder->ReadOthers()) {
    for (const bus::TableWindow& w : table.windows) {
      windows.push_back(ProgramWindow{static_cast<WindowHandle>(w.handle), W(table.program),
                                      W(w.className), W(w.title)});
    }
  }
  return windows;
}

std::u16string RunningProgramFile() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? W(std::string(path, static_cast<std::size_t>(n))) : std::u16string();
}

namespace {

// Whether a thread of this process may leave the idle class again: the host lets it when
// its nice value is within the nice limit, or when it may raise priorities at all.
bool MayLeaveIdle() {
  if (geteuid() == 0) return true;
  rlimit limit{};
  if (getrlimit(RLIMIT_NICE, &limit) != 0) return false;
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  if (errno != 0) return false;
  return limit.rlim_cur == RLIM_INFINITY || static_cast<rlim_t>(20 - nice) <= limit.rlim_cur;
}

}  // namespace

bool SetCallingThreadPriority(ThreadPriority priority) {
  sched_param param{};
  param.sched_priority = 0;
  int policy = SCHED_OTHER;
  if (priority == ThreadPriority::kLowest) policy = MayLeaveIdle() ? SCHED_IDLE : SCHED_BATCH;
  // 0: the calling thread (a thread id, not the process, on Linux).
  return sched_setscheduler(0, policy, &param) == 0;
}

}  // namespace plx
