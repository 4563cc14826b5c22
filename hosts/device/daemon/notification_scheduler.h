// The device's notification scheduler: at each stored notification's time it starts the
// program the notification names (through its shortcut) with its command line; a
// sound-only notification's sound is played instead, and the notification is removed.
//
// Each notification fires once: FireDue marks it in the store before its program starts,
// so neither a restarted daemon nor a clock set back fires it again. One whose time
// passed while no daemon ran fires when the daemon starts. A program that cannot be
// started is logged and skipped; the others still start.
#pragma once

#include "daemon/daemon_service.h"
#include "daemon/notification_sound.h"
#include "daemon/program_launcher.h"
#include "platform/notify.h"

namespace plx::host {

class NotificationScheduler : public DaemonService {
 public:
  // Everything must outlive the scheduler.
  // sound plays the sound-only notifications; without one they are logged as unheard.
  NotificationScheduler(Notifications& notifications, const Clock& clock, ProgramLauncher& launcher,
                        DaemonLog log, NotificationSound* sound = nullptr);

  std::string Name() const override { return "notification scheduler"; }
  // Fires what is due now; returns the time of the next notification still to come.
  std::optional<FileTime> Run(DaemonWake why) override;

 private:
  void Fire(const RegisteredNotification& notification);
  void Sound(const RegisteredNotification& notification);

  Notifications& notifications_;
  const Clock& clock_;
  ProgramLauncher& launcher_;
  DaemonLog log_;
  NotificationSound* sound_;
};

}  // namespace plx::host
