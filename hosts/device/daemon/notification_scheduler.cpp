/*
 * Carries out due notifications by starting a program or playing a sound, and tells the caller
 * when to come back. A run passes whatever FireDue returns to Fire, which branches to Sound for
 * the sound-only ones; both paths end in a log line. The list is read for the next time only after
 * that firing loop, so entries marked or removed there are not picked again.
 */
#include "daemon/notification_scheduler.h"

#include "platform/clock_settings.h"
#include "platform/text.h"

namespace plx::host {

NotificationScheduler::NotificationScheduler(Notifications& notifications, const Clock& clock,
                                             ProgramLauncher& launcher, DaemonLog log,
                                             NotificationSound* sound)
    : notifications_(notifications),
      clock_(clock),
      launcher_(launcher),
      log_(std::move(log)),
      sound_(sound) {}

std::optional<FileTime> NotificationScheduler::Run(DaemonWake) {
  for (const RegisteredNotification& n : notifications_.FireDue(clock_.LocalFileTime())) Fire(n);
  // List is in time order: the first one still to fire is the next.
  for (const RegisteredNotification& n : notifications_.List()) {
    if (!n.fired) return SystemTimeToFileTime(n.trigger.startTime);
  }
  return std::nullopt;
}

void NotificationScheduler::Fire(const RegisteredNotification& n) {
  if (IsSoundOnly(n)) {
    Sound(n);
    return;
  }
  const Launch launch = launcher_.Start(n.trigger.application, n.commandLine);
  std::string line = "notification " + std::to_string(n.handle) + " of " +
                     FormatSystemTime(n.trigger.startTime) + ": " + N(n.trigger.application);
  // The arrow appears only when a shortcut led elsewhere: \a.lnk with target \b.exe is logged as
  // "\a.lnk -> \b.exe".
  if (launch.program != n.trigger.application) line += " -> " + N(launch.program);
  line += " \"" + N(launch.commandLine) + "\"";
  log_(launch.started ? line + " started" : line + " not started: " + launch.why);
}

void NotificationScheduler::Sound(const RegisteredNotification& n) {
  std::string line = "notification " + std::to_string(n.handle) + " of " +
                     FormatSystemTime(n.trigger.startTime) + ": sound " + N(n.user->sound);
  // Play returns an empty string on success, so why is both reason and flag.
  const std::string why = sound_ ? sound_->Play(n.user->sound) : "no speaker";
  log_(why.empty() ? line + " played" : line + " not played: " + why);
  // Its whole work is done: nothing will handle it later.
  notifications_.ClearUserNotification(n.handle);
}

}  // namespace plx::host
