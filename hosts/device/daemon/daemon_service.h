// A service the device daemon runs: the notification scheduler now; a remote API server
// or a replication-log host join the same way.
//
// Services run on the daemon's one thread, one after the other, and must not block it
// for long; a service that needs a thread of its own (a server) starts it in Start and
// ends it in Stop. Times are the device's local time (its clock, which may be set).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/system.h"

namespace plx::host {

// Why a service runs.
enum class DaemonWake {
  kStart,   // the daemon has started
  kTime,    // the device time the service asked for has come
  kChange,  // the device changed: its object store, its settings or its clock
};

// Where services write what they did, one line at a time.
using DaemonLog = std::function<void(const std::string& line)>;

class DaemonService {
 public:
  virtual ~DaemonService() = default;
  // Names the service in the log.
  virtual std::string Name() const = 0;
  // Once, before the first Run; false stops the daemon before it runs (say why in the log).
  virtual bool Start() { return true; }
  // Does what is due. Returns the device time to be run again at (kTime), or nullopt for
  // none: then it runs again only for a change.
  virtual std::optional<FileTime> Run(DaemonWake why) = 0;
  // Once, when the daemon ends.
  virtual void Stop() {}
};

}  // namespace plx::host
