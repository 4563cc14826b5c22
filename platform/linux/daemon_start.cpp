// Starting, finding and stopping a device's daemon from any program of the device.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "daemon_lock.h"
#include "platform/daemon.h"
#include "platform/process.h"

namespace plx {
namespace {

// Descriptors the starter passes through fork, kept clear of the low numbers that the
// child rearranges.
constexpr int kHighFd = 100;

int High(int fd) {
  const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, kHighFd);
  ::close(fd);
  return high;
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool EnsureDeviceDaemon(const DevicePaths& paths, std::string* error) {
  std::string why;
  int lock = daemon::OpenLockFile(paths, true, &why);
  if (lock < 0) return Fail(error, "cannot start the device daemon: " + why);
  // Held: a daemon runs, or another program is starting one right now; that one is there
  // once its pid is written. A starter that failed lets go of the lock: then try again.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!daemon::TryLock(lock)) {
    const int code = errno;
    if (code != EAGAIN && code != EACCES) {
      ::close(lock);
      return Fail(error, std::string("cannot start the device daemon: ") + std::strerror(code));
    }
    if (daemon::ReadPid(lock) > 0) {
      ::close(lock);
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(lock);
      return Fail(error, "the device daemon another program started did not come up");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  daemon::WritePid(lock, 0);  // none yet: the last daemon's pid is no more
  const std::string program = HostProgramFolder() + "/plxdevice";
  if (::access(program.c_str(), X_OK) != 0) {
    ::close(lock);
    return Fail(error, "cannot start the device daemon: no program " + program);
  }

  // Everything the child needs is made before fork: between fork and exec only
  // async-signal-safe calls run.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("PLX_SCRIPT=", 0) == 0 ||
        entry.rfind(std::string(daemon::kHandedLockVariable) + "=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back(std::string(daemon::kHandedLockVariable) + "=" +
                std::to_string(daemon::kHandedLockFd));
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string deviceOption = "--device", root = paths.root, command = "daemon";
  std::string programCopy = program;
  char* argv[] = {programCopy.data(), deviceOption.data(), root.data(), command.data(), nullptr};

  int report[2];
  const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devNull < 0 || ::pipe2(report, O_CLOEXEC) != 0) {
    if (devNull >= 0) ::close(devNull);
    ::close(lock);
    return Fail(error, std::string("cannot start the device daemon: ") + std::strerror(errno));
  }
  lock = High(lock);
  const int quiet = High(devNull);
  const int readEnd = report[0];
  const int writeEnd = High(report[1]);

  const pid_t child = ::fork();
  if (child == 0) {
    const pid_t daemonPid = ::fork();
    if (daemonPid == 0) {
      ::setsid();
      ::dup2(quiet, 0);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      ::dup2(lock, daemon::kHandedLockFd);  // without close-on-exec: the daemon keeps it
      ::dup3(writeEnd, daemon::kHandedLockFd + 1, O_CLOEXEC);
      ::close_range(daemon::kHandedLockFd + 2, ~0U, 0);
      ::execve(argv[0], argv, envp.data());
      const int code = errno;
      ssize_t ignored = ::write(daemon::kHandedLockFd + 1, &code, sizeof code);
      (void)ignored;
      ::_exit(127);
    }
    if (daemonPid < 0) {
      const int code = errno;
      ssize_t ignored = ::write(writeEnd, &code, sizeof code);
      (void)ignored;
      ::_exit(1);
    }
    daemon::WritePid(lock, static_cast<int>(daemonPid));
    ::_exit(0);  // the daemon is nobody's zombie
  }
  const int forkError = child < 0 ? errno : 0;
  ::close(writeEnd);
  ::close(quiet);
  if (child > 0) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // EOF once the daemon has run its program; an error number when that failed.
  int code = forkError;
  if (child > 0) {
    ssize_t n;
    while ((n = ::read(readEnd, &code, sizeof code)) < 0 && errno == EINTR) {
    }
    if (n != static_cast<ssize_t>(sizeof code)) code = 0;
  }
  ::close(readEnd);
  ::close(lock);  // the daemon's copy keeps the lock
  if (code != 0)
    return Fail(error, "cannot start the device daemon " + program + ": " + std::strerror(code));
  return true;
}

DaemonState QueryDeviceDaemon(const DevicePaths& paths) {
  std::string ignored;
  const int fd = daemon::OpenLockFile(paths, false, &ignored);
  if (fd < 0) return {};
  DaemonState state;
  state.running = daemon::HeldElsewhere(fd);
  if (state.running) state.pid = daemon::ReadPid(fd);
  ::close(fd);
  return state;
}

bool StopDeviceDaemon(const DevicePaths& paths, std::uint32_t timeoutMs, std::string* error) {
  std::string why;
  const int fd = daemon::OpenLockFile(paths, false, &why);
  if (fd < 0) return why.empty() || Fail(error, why);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool told = false;
  while (daemon::HeldElsewhere(fd)) {
    if (!told) {
      // The pid is written right after the lock is taken; until then there is none.
      const int pid = daemon::ReadPid(fd);
      if (pid > 0) {
        if (::kill(pid, SIGTERM) != 0 && errno != ESRCH) {
          ::close(fd);
          return Fail(error, "cannot stop the device daemon (pid " + std::to_string(pid) +
                                 "): " + std::strerror(errno));
        }
        told = true;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return Fail(error,
                  "the device daemon did not end within " + std::to_string(timeoutMs) + " ms");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::close(fd);
  return true;
}

}  // namespace plx
