// The device daemon: the one process of a device folder that owns the device's shared
// timed state, as a window server owns the windows. It runs the notification scheduler
// (and whatever else joins it); it starts by itself when a program of the device needs it
// and none is running, and ends when told or when its device folder goes away.
//
// One runs per device folder: it holds an exclusive lock on run/daemon.lock for its
// whole life, with its pid written in that file, and logs to run/daemon.log (both 0600,
// run/ 0700). The daemon is the program plxdevice ("plxdevice daemon"), found in the
// folder of the program that starts it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace plx {

struct DevicePaths;

struct DaemonState {
  bool running = false;
  int pid = 0;  // when running
};

// Makes sure the device's daemon runs: when none does, starts one, detached from the
// caller (its own session, no standard streams of the caller, the caller's environment
// without PLX_SCRIPT). Two processes calling it at once start one daemon: the starter
// takes the lock and hands it to the daemon it starts. Returns once the daemon holds
// its lock; false with *error (when given) when it could not be started.
bool EnsureDeviceDaemon(const DevicePaths& paths, std::string* error = nullptr);

// Whether a daemon holds the device's lock now, and its pid.
DaemonState QueryDeviceDaemon(const DevicePaths& paths);

// Asks the running daemon to end (SIGTERM) and waits up to timeoutMs for its lock to go.
// True when no daemon runs any more (or none ran); false with *error otherwise.
bool StopDeviceDaemon(const DevicePaths& paths, std::uint32_t timeoutMs, std::string* error);

// What ends a daemon's wait.
enum class DaemonEvent {
  kTimeUp,         // the time asked for has passed
  kDeviceChanged,  // the object store or device.ini changed (told again shortly after a
                   // change, so that a writer's last step is never missed)
  kHostClockSet,   // the host's clock was set (the device's clock moved with it)
  kStopAsked,      // SIGTERM, SIGINT or SIGHUP
  kDeviceGone,     // the device folder, its run folder or the daemon's lock file went away
};

// The daemon process's view of the host: one wait for everything that can happen, and
// the log. Used from one thread.
class DaemonHost {
 public:
  virtual ~DaemonHost() = default;
  // Sleeps until timeout has passed (nullopt: no limit) or something happens; never
  // spins: it returns only for one of the events.
  virtual DaemonEvent Wait(std::optional<std::chrono::nanoseconds> timeout) = 0;
  // One line in the log, after the host's time.
  virtual void Log(const std::string& line) = 0;
};

// Makes the calling process the device's daemon: takes the lock (the one its starter
// handed over, or a free one), writes its pid, opens the log (standard error goes there
// for a started daemon), and watches the device folder. Call it before any thread is
// started: it blocks the stop signals for the process. Null, with *error, when another
// daemon runs or the run folder cannot be used.
std::unique_ptr<DaemonHost> BecomeDeviceDaemon(const DevicePaths& paths, std::string* error);

}  // namespace plx
