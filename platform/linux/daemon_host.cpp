// The daemon process's side: its lock, its log, and one poll over the stop signals, the
// device folder (inotify) and two timers: the time asked for (on the host's real-time
// clock, told when that clock is set) and the second look shortly after a change.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "daemon_lock.h"
#include "platform/daemon.h"

namespace plx {
namespace {

// The second look after a change: a writer's last step (SQLite's commit reaching the
// shared index) may come after the write that woke the daemon, with nothing to tell.
constexpr long kSettleNs = 25'000'000;
// A log larger than this at start is kept as daemon.log.1 and a new one begun.
constexpr off_t kLogLimit = 1 << 20;

bool SameFile(int fd, const std::string& path) {
  struct stat a {
  }, b{};
  return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool WatchedName(const char* name) {
  return std::strcmp(name, "objectstore.db") == 0 || std::strcmp(name, "objectstore.db-wal") == 0 ||
         std::strcmp(name, "device.ini") == 0;
}

class LinuxDaemonHost : public DaemonHost {
 public:
  ~LinuxDaemonHost() override {
    for (int fd : {settle_, timer_, inotify_, signals_, log_, lock_}) {
      if (fd >= 0) ::close(fd);
    }
  }

  bool Open(const DevicePaths& paths, std::string* error) {
    // The run folder is the user's alone, as the daemon's files in it.
    struct stat run {};
    if (::stat(paths.run.c_str(), &run) == 0 && run.st_uid == ::geteuid() && (run.st_mode & 077))
      ::chmod(paths.run.c_str(), 0700);
    if (!TakeLock(paths, error) || !OpenLog(paths, error)) return false;
    inotify_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (inotify_ < 0) return Fail(error, "inotify");
    rootWatch_ = ::inotify_add_watch(inotify_, paths.root.c_str(),
                                     IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO |
                                         IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    runWatch_ =
        ::inotify_add_watch(inotify_, paths.run.c_str(),
                            IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    if (rootWatch_ < 0 || runWatch_ < 0) return Fail(error, "watching " + paths.root);
    timer_ = ::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    settle_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    if (timer_ < 0 || settle_ < 0) return Fail(error, "timerfd");
    return true;
  }

  bool BlockStopSignals(std::string* error) {
    sigset_t stop;
    sigemptyset(&stop);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
      ::signal(s, SIG_DFL);  // an ignored signal would never reach the descriptor
      sigaddset(&stop, s);
    }
    if (::sigprocmask(SIG_BLOCK, &stop, nullptr) != 0) return Fail(error, "sigprocmask");
    signals_ = ::signalfd(-1, &stop, SFD_CLOEXEC | SFD_NONBLOCK);
    return signals_ >= 0 || Fail(error, "signalfd");
  }

  DaemonEvent Wait(std::optional<std::chrono::nanoseconds> timeout) override {
    ArmTimer(timeout);
    for (;;) {
      pollfd fds[4] = {
          {signals_, POLLIN, 0}, {inotify_, POLLIN, 0}, {settle_, POLLIN, 0}, {timer_, POLLIN, 0}};
      if (::poll(fds, 4, -1) < 0) {
        if (errno == EINTR) continue;
        Log(std::string("poll failed: ") + std::strerror(errno));
        return DaemonEvent::kStopAsked;
      }
      if (fds[0].revents & POLLIN) {
        signalfd_siginfo info{};
        if (::read(signals_, &info, sizeof info) > 0) {
          Log("stop asked by signal " + std::to_string(info.ssi_signo) + " from pid " +
              std::to_string(info.ssi_pid));
          return DaemonEvent::kStopAsked;
        }
      }
      if (fds[1].revents & POLLIN) {
        bool changed = false;
        if (ReadFolderEvents(&changed)) return DaemonEvent::kDeviceGone;
        if (changed) {
          itimerspec settle{};
          settle.it_value.tv_nsec = kSettleNs;
          ::timerfd_settime(settle_, 0, &settle, nullptr);
          return DaemonEvent::kDeviceChanged;
        }
      }
      if (fds[2].revents & POLLIN) {
        std::uint64_t count;
        if (::read(settle_, &count, sizeof count) > 0) return DaemonEvent::kDeviceChanged;
      }
      if (fds[3].revents & POLLIN) {
        std::uint64_t count;
        if (::read(timer_, &count, sizeof count) > 0) return DaemonEvent::kTimeUp;
        if (errno == ECANCELED) return DaemonEvent::kHostClockSet;
      }
    }
  }

  void Log(const std::string& line) override {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm utc{};
    ::gmtime_r(&now.tv_sec, &utc);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ [%d] ",
                  utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                  utc.tm_sec, now.tv_nsec / 1'000'000, static_cast<int>(::getpid()));
    std::string text = stamp + line;
    for (char& c : text) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';  // one line per entry
    }
    text += "\n";
    ssize_t ignored = ::write(log_, text.data(), text.size());
    if (!handed_) ignored = ::write(2, text.data(), text.size());
    (void)ignored;
  }

 private:
  static bool Fail(std::string* error, const std::string& what) {
    *error = what + ": " + std::strerror(errno);
    return false;
  }

  // The lock handed over by the starter, else a free one.
  bool TakeLock(const DevicePaths& paths, std::string* error) {
    const std::string lockPath = paths.run + "/" + daemon::kLockName;
    const char* handed = std::getenv(daemon::kHandedLockVariable);
    if (handed && std::atoi(handed) == daemon::kHandedLockFd &&
        SameFile(daemon::kHandedLockFd, lockPath)) {
      ::unsetenv(daemon::kHandedLockVariable);
      lock_ = daemon::kHandedLockFd;
      ::fcntl(lock_, F_SETFD, FD_CLOEXEC);  // the programs it starts must not keep it
      handed_ = true;
    } else {
      ::unsetenv(daemon::kHandedLockVariable);
      lock_ = daemon::OpenLockFile(paths, true, error);
      if (lock_ < 0) return false;
      if (!daemon::TryLock(lock_)) {
        const int pid = daemon::ReadPid(lock_);
        *error = "a device daemon runs already" +
                 (pid > 0 ? " (pid " + std::to_string(pid) + ")" : std::string());
        return false;
      }
    }
    daemon::WritePid(lock_, static_cast<int>(::getpid()));
    return true;
  }

  bool OpenLog(const DevicePaths& paths, std::string* error) {
    const std::string path = paths.run + "/" + daemon::kLogName;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kLogLimit)
      ::rename(path.c_str(), (path + ".1").c_str());
    log_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (log_ < 0) return Fail(error, "cannot open " + path);
    // What a started daemon would print (a crash, a sanitizer's report) goes to its log.
    if (handed_) ::dup2(log_, 2);
    return true;
  }

  void ArmTimer(std::optional<std::chrono::nanoseconds> timeout) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Without a time to wait for, a far one: the timer still tells of a clock set.
    const std::int64_t wait =
        timeout ? std::max<std::int64_t>(timeout->count(), 1) : 366LL * 86400 * 1'000'000'000;
    const std::int64_t at =
        static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec + wait;
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(at / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(at % 1'000'000'000);
    ::timerfd_settime(timer_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
  }

  // Reads the pending inotify events: true when the device went away; *changed when the
  // store or device.ini changed.
  bool ReadFolderEvents(bool* changed) {
    alignas(inotify_event) char buffer[8192];
    bool gone = false;
    ssize_t n;
    while ((n = ::read(inotify_, buffer, sizeof buffer)) > 0) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        p += sizeof(inotify_event) + event->len;
        if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
          gone = true;
          continue;
        }
        const char* name = event->len ? event->name : "";
        if (event->wd == runWatch_ && std::strcmp(name, daemon::kLockName) == 0) gone = true;
        if (event->wd == rootWatch_ && WatchedName(name)) *changed = true;
      }
    }
    if (gone) Log("the device folder went away");
    return gone;
  }

  int lock_ = -1;
  int log_ = -1;
  int inotify_ = -1;
  int rootWatch_ = -1;
  int runWatch_ = -1;
  int signals_ = -1;
  int timer_ = -1;
  int settle_ = -1;
  bool handed_ = false;
};

}  // namespace

std::unique_ptr<DaemonHost> BecomeDeviceDaemon(const DevicePaths& paths, std::string* error) {
  auto host = std::make_unique<LinuxDaemonHost>();
  if (!host->BlockStopSignals(error) || !host->Open(paths, error)) return nullptr;
  return host;
}

}  // namespace plx
