// The notification scheduler: each notification fires once at its time, also across a
// restart of the daemon and a clock set either way, and a program that cannot start
// stops nothing else.
#include "daemon/notification_scheduler.h"

#include <gtest/gtest.h>

#include "scheduler_fixture.h"

namespace plx::host {
namespace {

using Names = std::vector<std::string>;

TEST(NotificationScheduler, FiresEachDueNotificationOnceInTimeOrder) {
  SchedulerFixture f;
  f.Add(At(9, 5), u"a");
  f.Add(At(9, 1), u"b");
  f.Add(At(10, 0), u"c");
  NotificationScheduler scheduler(*f.notifications, f.clock, f.launcher, f.logSink);

  EXPECT_EQ(scheduler.Run(DaemonWake::kStart), SystemTimeToFileTime(At(9, 1)));
  EXPECT_TRUE(f.processes.started.empty());
  f.clock.Set(At(9, 5));
  EXPECT_EQ(scheduler.Run(DaemonWake::kTime), SystemTimeToFileTime(At(10, 0)));
  EXPECT_EQ(f.processes.commandLines, (Names{"b", "a"}));
  EXPECT_EQ(scheduler.Run(DaemonWake::kTime), SystemTimeToFileTime(At(10, 0)));
  f.clock.Set(At(10, 0));
  EXPECT_EQ(scheduler.Run(DaemonWake::kTime), std::nullopt);
  EXPECT_EQ(f.processes.commandLines, (Names{"b", "a", "c"}));
  for (const RegisteredNotification& n : f.notifications->List()) EXPECT_TRUE(n.fired);
}

TEST(NotificationScheduler, WhatCameDueWhileNoDaemonRanFiresAtItsStartOnce) {
  SchedulerFixture f;
  f.Add(At(8, 0), u"missed early");
  f.Add(At(8, 30), u"missed late");
  f.Add(At(11, 0), u"to come");
  {
    NotificationScheduler first(*f.notifications, f.clock, f.launcher, f.logSink);
    EXPECT_EQ(first.Run(DaemonWake::kStart), SystemTimeToFileTime(At(11, 0)));
  }
  EXPECT_EQ(f.processes.commandLines, (Names{"missed early", "missed late"}));
  // The daemon starts again, on the store as another process sees it.
  std::unique_ptr<Notifications> reopened = OpenNotifications(f.storePath);
  NotificationScheduler second(*reopened, f.clock, f.launcher, f.logSink);
  EXPECT_EQ(second.Run(DaemonWake::kStart), SystemTimeToFileTime(At(11, 0)));
  EXPECT_EQ(f.processes.commandLines.size(), 2u) << "none fires twice";
}

TEST(NotificationScheduler, FollowsNewMovedAndClearedNotifications) {
  SchedulerFixture f;
  NotificationScheduler scheduler(*f.notifications, f.clock, f.launcher, f.logSink);
  EXPECT_EQ(scheduler.Run(DaemonWake::kStart), std::nullopt);
  const NotificationHandle later = f.Add(At(9, 30), u"later");
  EXPECT_EQ(scheduler.Run(DaemonWake::kChange), SystemTimeToFileTime(At(9, 30)));
  const NotificationHandle sooner = f.Add(At(9, 10), u"sooner");
  EXPECT_EQ(scheduler.Run(DaemonWake::kChange), SystemTimeToFileTime(At(9, 10)));
  f.Move(sooner, At(9, 45));
  EXPECT_EQ(scheduler.Run(DaemonWake::kChange), SystemTimeToFileTime(At(9, 30)));
  ASSERT_EQ(f.notifications->ClearUserNotification(later), kErrorSuccess);
  EXPECT_EQ(scheduler.Run(DaemonWake::kChange), SystemTimeToFileTime(At(9, 45)));
  ASSERT_EQ(f.notifications->ClearUserNotification(sooner), kErrorSuccess);
  EXPECT_EQ(scheduler.Run(DaemonWake::kChange), std::nullopt);
  EXPECT_TRUE(f.processes.started.empty());
}

TEST(NotificationScheduler, AClockSetForwardFiresThePassedOnesAndSetBackFiresNoneAgain) {
  SchedulerFixture f;
  f.Add(At(10, 0), u"A");
  f.Add(At(11, 0), u"B");
  f.Add(At(12, 0), u"C");
  NotificationScheduler scheduler(*f.notifications, f.clock, f.launcher, f.logSink);
  EXPECT_EQ(scheduler.Run(DaemonWake::kStart), SystemTimeToFileTime(At(10, 0)));

  f.clock.Set(At(11, 30));  // forward by two and a half hours
  EXPECT_EQ(scheduler.Run(DaemonWake::kChange), SystemTimeToFileTime(At(12, 0)));
  EXPECT_EQ(f.processes.commandLines, (Names{"A", "B"}));

  f.clock.Set(At(6, 30));  // back by five hours
  EXPECT_EQ(scheduler.Run(DaemonWake::kChange), SystemTimeToFileTime(At(12, 0)));
  EXPECT_EQ(f.processes.commandLines, (Names{"A", "B"}));

  f.clock.Set(At(12, 0));
  EXPECT_EQ(scheduler.Run(DaemonWake::kTime), std::nullopt);
  EXPECT_EQ(f.processes.commandLines, (Names{"A", "B", "C"}));
}

TEST(NotificationScheduler, AProgramThatCannotStartIsLoggedAndTheOthersStillStart) {
  SchedulerFixture f;
  const std::string broken = "\x01\x02garbage";
  f.fs.SetFile(u"\\Windows\\Start Menu\\Programs\\Broken.lnk",
               std::vector<std::uint8_t>(broken.begin(), broken.end()));
  f.Add(At(8, 58), u"missing", u"\\Windows\\missing.exe");
  f.Add(At(8, 59), u"broken", u"\\Windows\\Start Menu\\Programs\\Broken.lnk");
  NotificationTrigger classic;
  classic.application = kAlarmShortcut;
  classic.startTime = At(9, 0);
  NotificationHandle alarm = 0;
  ASSERT_EQ(f.notifications->SetUserNotification(0, classic, nullptr, &alarm), kErrorSuccess);

  NotificationScheduler scheduler(*f.notifications, f.clock, f.launcher, f.logSink);
  EXPECT_EQ(scheduler.Run(DaemonWake::kStart), std::nullopt);
  EXPECT_EQ(f.processes.started, (Names{"\\Windows\\missing.exe", N(kProbe)}));
  EXPECT_EQ(f.processes.commandLines.back(), "AppRunToHandleNotification");
  ASSERT_EQ(f.log.size(), 3u);
  EXPECT_NE(f.log[0].find("\\Windows\\missing.exe \"missing\" not started: no program"),
            std::string::npos)
      << f.log[0];
  EXPECT_NE(f.log[1].find("Broken.lnk \"broken\" not started: a damaged shortcut"),
            std::string::npos)
      << f.log[1];
  EXPECT_NE(f.log[2].find("notification " + std::to_string(alarm) +
                          " of 2026-03-14 09:00:00: \\Windows\\Start Menu\\Programs\\"
                          "Plxalarm.lnk -> \\Windows\\probe.exe \"AppRunToHandleNotification\" "
                          "started"),
            std::string::npos)
      << f.log[2];
  for (const RegisteredNotification& n : f.notifications->List()) EXPECT_TRUE(n.fired);
}

}  // namespace
}  // namespace plx::host
