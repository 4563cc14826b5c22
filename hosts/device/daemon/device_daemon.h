// The device daemon's loop: runs its services when it starts, at the times they ask for
// and after every change of the device, and sleeps in between (DaemonHost::Wait) without
// polling.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "daemon/daemon_service.h"
#include "platform/daemon.h"
#include "platform/system.h"

namespace plx::host {

class DeviceDaemon {
 public:
  DeviceDaemon(DaemonHost& host, const Clock& clock);
  ~DeviceDaemon();

  void Add(std::unique_ptr<DaemonService> service);

  // Runs until a stop is asked for or the device goes away: 0; 1 when a service did not
  // start.
  int Run();

 private:
  // How long to sleep until the earliest time a service asked for; nullopt: no limit.
  std::optional<std::chrono::nanoseconds> TimeToNextWake() const;

  DaemonHost& host_;
  const Clock& clock_;
  struct Entry {
    std::unique_ptr<DaemonService> service;
    std::optional<FileTime> wake;
  };
  std::vector<Entry> services_;
};

}  // namespace plx::host
