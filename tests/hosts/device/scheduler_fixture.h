// The notification scheduler over a real store in a temporary folder, a clock that moves
// only when told, a file system in memory with the shortcuts, and programs that are only
// noted.
#pragma once

#include <gtest/gtest.h>

#include "daemon/notification_scheduler.h"
#include "daemon/program_launcher.h"
#include "daemon/shortcut_file.h"
#include "fake_clock.h"
#include "in_memory_file_system.h"
#include "platform/notify.h"
#include "recording_processes.h"
#include "temp_dir.h"

namespace plx::host {

inline SystemTime At(int hour, int minute, int second = 0, int ms = 0) {
  SystemTime t;
  t.year = 2026;
  t.month = 3;
  t.day = 14;
  t.hour = static_cast<std::uint16_t>(hour);
  t.minute = static_cast<std::uint16_t>(minute);
  t.second = static_cast<std::uint16_t>(second);
  t.milliseconds = static_cast<std::uint16_t>(ms);
  return FileTimeToSystemTime(SystemTimeToFileTime(t));
}

inline constexpr char16_t kProbe[] = u"\\Windows\\probe.exe";
inline constexpr char16_t kAlarmShortcut[] = u"\\Windows\\Start Menu\\Programs\\Plxalarm.lnk";

struct SchedulerFixture {
  testing::TempDir dir;
  std::string storePath = dir / "objectstore.db";
  std::unique_ptr<Notifications> notifications = OpenNotifications(storePath);
  testing::FakeClock clock{At(9, 0)};
  testing::InMemoryFileSystem fs;
  testing::RecordingProcesses processes;
  ProgramLauncher launcher{fs, processes};
  std::vector<std::string> log;
  DaemonLog logSink = [this](const std::string& line) { log.push_back(line); };

  SchedulerFixture() {
    const std::string shortcut = FormatShortcut({kProbe, u""});
    fs.SetFile(kAlarmShortcut, std::vector<std::uint8_t>(shortcut.begin(), shortcut.end()));
    processes.installed.push_back(N(kProbe));
  }

  // A time notification of application, due at when, whose command line is its name.
  NotificationHandle Add(const SystemTime& when, const std::u16string& name,
                         const std::u16string& application = kProbe) {
    NotificationTrigger trigger;
    trigger.kind = kNotificationTime;
    trigger.application = application;
    trigger.arguments = name;
    trigger.startTime = when;
    NotificationHandle handle = 0;
    EXPECT_EQ(notifications->SetUserNotification(0, trigger, nullptr, &handle), kErrorSuccess);
    return handle;
  }
  void Move(NotificationHandle handle, const SystemTime& when) {
    for (RegisteredNotification& n : notifications->List()) {
      if (n.handle != handle) continue;
      n.trigger.startTime = when;
      NotificationHandle same = 0;
      EXPECT_EQ(notifications->SetUserNotification(handle, n.trigger, nullptr, &same),
                kErrorSuccess);
    }
  }
};

}  // namespace plx::host
