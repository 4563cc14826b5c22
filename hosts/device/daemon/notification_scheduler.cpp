#include "daemon/notification_scheduler.h"

#include "platform/clock_settings.h"
#include "platform/text.h"

namespace plx::host {

NotificationScheduler::NotificationScheduler(Notifications& notifications, const Clock& clock,
                                             ProgramLauncher& launcher, DaemonLog log)
    : notifications_(notifications), clock_(clock), launcher_(launcher), log_(std::move(log)) {}

std::optional<FileTime> NotificationScheduler::Run(DaemonWake) {
  for (const RegisteredNotification& n : notifications_.FireDue(clock_.LocalFileTime())) Fire(n);
  // List is in time order: the first one still to fire is the next.
  for (const RegisteredNotification& n : notifications_.List()) {
    if (!n.fired) return SystemTimeToFileTime(n.trigger.startTime);
  }
  return std::nullopt;
}

void NotificationScheduler::Fire(const RegisteredNotification& n) {
  const Launch launch = launcher_.Start(n.trigger.application, n.commandLine);
  std::string line = "notification " + std::to_string(n.handle) + " of " +
                     FormatSystemTime(n.trigger.startTime) + ": " + N(n.trigger.application);
  if (launch.program != n.trigger.application) line += " -> " + N(launch.program);
  line += " \"" + N(launch.commandLine) + "\"";
  log_(launch.started ? line + " started" : line + " not started: " + launch.why);
}

}  // namespace plx::host
