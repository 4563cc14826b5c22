/*
 * Drives the services on one thread: Run starts them in the order they were added, runs each once,
 * then sleeps until the earliest wake time or an event. Each service's return value replaces its
 * stored wake time.
 */
#include "daemon/device_daemon.h"

#include <algorithm>

namespace plx::host {

DeviceDaemon::DeviceDaemon(DaemonHost& host, const Clock& clock) : host_(host), clock_(clock) {}
DeviceDaemon::~DeviceDaemon() = default;

void DeviceDaemon::Add(std::unique_ptr<DaemonService> service) {
  services_.push_back(Entry{std::move(service), std::nullopt});
}

std::optional<std::chrono::nanoseconds> DeviceDaemon::TimeToNextWake() const {
  std::optional<FileTime> next;
  for (const Entry& e : services_) {
    if (e.wake && (!next || *e.wake < *next)) next = e.wake;
  }
  if (!next) return std::nullopt;
  // Signed arithmetic makes an overdue time negative, which is clamped to no wait. Five seconds
  // ahead is 50,000,000 ticks, or 5,000,000,000 ns.
  const std::int64_t ticks =
      static_cast<std::int64_t>(*next) - static_cast<std::int64_t>(clock_.LocalFileTime());
  return std::chrono::nanoseconds(std::max<std::int64_t>(ticks, 0) * 100);  // 100 ns ticks
}

int DeviceDaemon::Run() {
  std::size_t started = 0;
  for (; started < services_.size(); ++started) {
    if (!services_[started].service->Start()) break;
  }
  // Only services that did start are stopped again, last first.
  if (started < services_.size()) {
    host_.Log(services_[started].service->Name() + " did not start; the daemon ends");
    while (started > 0) services_[--started].service->Stop();
    return 1;
  }
  for (Entry& e : services_) e.wake = e.service->Run(DaemonWake::kStart);
  std::string names;
  for (const Entry& e : services_) names += (names.empty() ? "" : ", ") + e.service->Name();
  host_.Log("daemon running: " + names);

  for (;;) {
    const DaemonEvent event = host_.Wait(TimeToNextWake());
    if (event == DaemonEvent::kStopAsked || event == DaemonEvent::kDeviceGone) break;
    const bool changed = event != DaemonEvent::kTimeUp;
    const FileTime now = clock_.LocalFileTime();
    // A change runs every service, even one without a wake time. If the clock was set back during
    // the sleep, nothing may be due, and the loop just waits anew.
    for (Entry& e : services_) {
      if (changed) {
        e.wake = e.service->Run(DaemonWake::kChange);
      } else if (e.wake && *e.wake <= now) {
        e.wake = e.service->Run(DaemonWake::kTime);
      }
    }
  }
  for (auto it = services_.rbegin(); it != services_.rend(); ++it) it->service->Stop();
  host_.Log("daemon ended");
  return 0;
}

}  // namespace plx::host
