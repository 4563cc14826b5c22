// The notification scheduler: each notification fires once at its time, also across a
// restart of the daemon and a clock set either way, and a program that cannot start
// stops nothing else.
#include "daemon/notification_scheduler.h"

#include <gtest/gtest.h>

#include "audio_helpers.h"
#include "platform/audio_backends.h"
#include "scheduler_fixture.h"

namespace plx::host {
namespace {

using Names = std::vector<std::string>;

// The three are added out of time order, so firing b before a shows that the due time decides and
// not the order of adding.
TEST(NotificationScheduler, FiresEachDueNotificationOnceInTimeOrder) {
  SchedulerFixture f;
  f.Add(At(9, 5), u"a");
  f.Add(At(9, 1), u"b");
  f.Add(At(10, 0), u"c");
  NotificationScheduler scheduler(*f.notifications, f.clock, f.launcher, f.logSink);

  // At 9:00 nothing is due yet. Run returns the earliest time still to come, which is what the
  // daemon sleeps until.
  EXPECT_EQ(scheduler.Run(DaemonWake::kStart), SystemTimeToFileTime(At(9, 1)));
  EXPECT_TRUE(f.processes.started.empty());
  // One jump makes two due: b is four minutes late and a is due at this very moment, so a time
  // equal to the clock counts as due.
  f.clock.Set(At(9, 5));
  EXPECT_EQ(scheduler.Run(DaemonWake::kTime), SystemTimeToFileTime(At(10, 0)));
  EXPECT_EQ(f.processes.commandLines, (Names{"b", "a"}));
  // A second run at the same moment must start nothing. The command lines compared after 10:00
  // would hold b or a twice if it did.
  EXPECT_EQ(scheduler.Run(DaemonWake::kTime), SystemTimeToFileTime(At(10, 0)));
  f.clock.Set(At(10, 0));
  EXPECT_EQ(scheduler.Run(DaemonWake::kTime), std::nullopt);
  EXPECT_EQ(f.processes.commandLines, (Names{"b", "a", "c"}));
  // Fired notifications that started a program stay in the store, marked as fired, and are not
  // removed.
  for (const RegisteredNotification& n : f.notifications->List()) EXPECT_TRUE(n.fired);
}

TEST(NotificationScheduler, WhatCameDueWhileNoDaemonRanFiresAtItsStartOnce) {
  SchedulerFixture f;
  // The fixture's clock stands at 9:00, so the first two are past before any scheduler has run and
  // the third is two hours ahead.
  f.Add(At(8, 0), u"missed early");
  f.Add(At(8, 30), u"missed late");
  f.Add(At(11, 0), u"to come");
  {
    // The inner block ends this scheduler before the second one is made, as a stopped daemon
    // would.
    NotificationScheduler first(*f.notifications, f.clock, f.launcher, f.logSink);
    EXPECT_EQ(first.Run(DaemonWake::kStart), SystemTimeToFileTime(At(11, 0)));
  }
  EXPECT_EQ(f.processes.commandLines, (Names{"missed early", "missed late"}));
  // The daemon starts again, on the store as another process sees it.
  std::unique_ptr<Notifications> reopened = OpenNotifications(f.storePath);
  // Works on the reopened store, so only fired marks that reached the file can keep the two missed
  // ones from firing again.
  NotificationScheduler second(*reopened, f.clock, f.launcher, f.logSink);
  EXPECT_EQ(second.Run(DaemonWake::kStart), SystemTimeToFileTime(At(11, 0)));
  EXPECT_EQ(f.processes.commandLines.size(), 2u) << "none fires twice";
}

TEST(NotificationScheduler, FollowsNewMovedAndClearedNotifications) {
  SchedulerFixture f;
  NotificationScheduler scheduler(*f.notifications, f.clock, f.launcher, f.logSink);
  // An empty store gives no time at all, which lets the daemon sleep without a limit.
  EXPECT_EQ(scheduler.Run(DaemonWake::kStart), std::nullopt);
  const NotificationHandle later = f.Add(At(9, 30), u"later");
  EXPECT_EQ(scheduler.Run(DaemonWake::kChange), SystemTimeToFileTime(At(9, 30)));
  const NotificationHandle sooner = f.Add(At(9, 10), u"sooner");
  EXPECT_EQ(scheduler.Run(DaemonWake::kChange), SystemTimeToFileTime(At(9, 10)));
  // The move keeps the handle and puts sooner behind later, so the next time goes from 9:10 to
  // 9:30. A time remembered from the run before would be wrong here.
  f.Move(sooner, At(9, 45));
  EXPECT_EQ(scheduler.Run(DaemonWake::kChange), SystemTimeToFileTime(At(9, 30)));
  // With later cleared, the moved one at 9:45 is the only one left.
  ASSERT_EQ(f.notifications->ClearUserNotification(later), kErrorSuccess);
  EXPECT_EQ(scheduler.Run(DaemonWake::kChange), SystemTimeToFileTime(At(9, 45)));
  ASSERT_EQ(f.notifications->ClearUserNotification(sooner), kErrorSuccess);
  EXPECT_EQ(scheduler.Run(DaemonWake::kChange), std::nullopt);
  // The clock stayed at 9:00 all along, so registering, moving and clearing must not start
  // anything by themselves.
  EXPECT_TRUE(f.processes.started.empty());
}

TEST(NotificationScheduler, AClockSetForwardFiresThePassedOnesAndSetBackFiresNoneAgain) {
  SchedulerFixture f;
  f.Add(At(10, 0), u"A");
  f.Add(At(11, 0), u"B");
  f.Add(At(12, 0), u"C");
  NotificationScheduler scheduler(*f.notifications, f.clock, f.launcher, f.logSink);
  EXPECT_EQ(scheduler.Run(DaemonWake::kStart), SystemTimeToFileTime(At(10, 0)));

  // The jump from 9:00 to 11:30 passes A at 10:00 and B at 11:00. Both fire in this one run, and C
  // at 12:00 is next.
  f.clock.Set(At(11, 30));  // forward by two and a half hours
  EXPECT_EQ(scheduler.Run(DaemonWake::kChange), SystemTimeToFileTime(At(12, 0)));
  EXPECT_EQ(f.processes.commandLines, (Names{"A", "B"}));

  // A and B now lie in the future again, but they are marked as fired. The next time is therefore
  // C's 12:00, not A's 10:00.
  f.clock.Set(At(6, 30));  // back by five hours
  EXPECT_EQ(scheduler.Run(DaemonWake::kChange), SystemTimeToFileTime(At(12, 0)));
  EXPECT_EQ(f.processes.commandLines, (Names{"A", "B"}));

  // C fires at its own time, so the two clock changes have neither lost it nor started it early.
  f.clock.Set(At(12, 0));
  EXPECT_EQ(scheduler.Run(DaemonWake::kTime), std::nullopt);
  EXPECT_EQ(f.processes.commandLines, (Names{"A", "B", "C"}));
}

TEST(NotificationScheduler, AProgramThatCannotStartIsLoggedAndTheOthersStillStart) {
  SchedulerFixture f;
  // Not in the form of a shortcut, as it has no '#', so the launcher refuses it before it knows
  // any program to start.
  const std::string broken = "\x01\x02garbage";
  f.fs.SetFile(u"\\Windows\\Start Menu\\Programs\\Broken.lnk",
               std::vector<std::uint8_t>(broken.begin(), broken.end()));
  // This program is not among the installed ones. It is asked for and refused, while the broken
  // shortcut below fails before anything is asked for.
  f.Add(At(8, 58), u"missing", u"\\Windows\\missing.exe");
  f.Add(At(8, 59), u"broken", u"\\Windows\\Start Menu\\Programs\\Broken.lnk");
  // Registered directly, as Add would fill in a kind and arguments. With neither set, the program
  // gets the command line AppRunToHandleNotification. Its time equals the fixture's clock, so it
  // is due in the first run.
  NotificationTrigger classic;
  classic.application = kAlarmShortcut;
  classic.startTime = At(9, 0);
  NotificationHandle alarm = 0;
  ASSERT_EQ(f.notifications->SetUserNotification(0, classic, nullptr, &alarm), kErrorSuccess);

  NotificationScheduler scheduler(*f.notifications, f.clock, f.launcher, f.logSink);
  EXPECT_EQ(scheduler.Run(DaemonWake::kStart), std::nullopt);
  // started lists the programs asked for, including those refused. The broken shortcut is absent
  // from it because no request was made.
  EXPECT_EQ(f.processes.started, (Names{"\\Windows\\missing.exe", N(kProbe)}));
  EXPECT_EQ(f.processes.commandLines.back(), "AppRunToHandleNotification");
  // One line for each notification in order of time: 8:58, 8:59 and 9:00.
  ASSERT_EQ(f.log.size(), 3u);
  EXPECT_NE(f.log[0].find("\\Windows\\missing.exe \"missing\" not started: no program"),
            std::string::npos)
      << f.log[0];
  EXPECT_NE(f.log[1].find("Broken.lnk \"broken\" not started: a damaged shortcut"),
            std::string::npos)
      << f.log[1];
  // A start through a shortcut logs both the shortcut and the program it leads to. The handle is
  // put in at run time, since the store chooses it.
  EXPECT_NE(f.log[2].find("notification " + std::to_string(alarm) +
                          " of 2026-03-14 09:00:00: \\Windows\\Start Menu\\Programs\\"
                          "Plxalarm.lnk -> \\Windows\\probe.exe \"AppRunToHandleNotification\" "
                          "started"),
            std::string::npos)
      << f.log[2];
  // A failed start counts as fired too, so the daemon does not try it again on each run.
  for (const RegisteredNotification& n : f.notifications->List()) EXPECT_TRUE(n.fired);
}

}  // namespace
}  // namespace plx::host

namespace plx::host {
namespace {

// A sound-only notification is heard through the device's speaker and starts nothing; a
// sound file that is missing or no PCM WAV file is logged and never played.
TEST(NotificationScheduler, SoundOnlyNotificationsPlayTheirSoundInsteadOfAProgram) {
  std::vector<std::uint8_t> pcm = {'R', 'I', 'F',  'F',  44,  0,   0,    0,    'W', 'A', 'V',
                                   'E', 'f', 'm',  't',  ' ', 16,  0,    0,    0,   1,   0,
                                   1,   0,   0x40, 0x1F, 0,   0,   0x40, 0x1F, 0,   0,   1,
                                   0,   8,   0,    'd',  'a', 't', 'a',  8,    0,   0,   0};
  const std::vector<std::uint8_t> audio = {1, 2, 3, 4, 5, 6, 7, 8};
  // The samples come last and are kept apart in audio, so what the speaker gets can be compared
  // without the header.
  pcm.insert(pcm.end(), audio.begin(), audio.end());
  std::vector<std::uint8_t> noRate = pcm;
  // Differs from the good file in these two bytes only, so the refusal can have no other cause.
  noRate[24] = noRate[25] = 0;
  struct Case {
    const char* name;
    // nullopt means that no file is written at all, which is not the same as an empty file.
    std::optional<std::vector<std::uint8_t>> file;
    std::vector<std::uint8_t> heard;
    const char* logEnd;
  } cases[] = {
      {"Pcm", pcm, audio, "sound \\notify.wav played"},
      {"Missing", std::nullopt, {}, "not played: cannot open \\notify.wav"},
      {"RateZero", noRate, {}, "not played: \\notify.wav: not a PCM sound of 8 or 16 bits"},
      {"Noise",
       std::vector<std::uint8_t>(300, 0x5A),
       {},
       "not played: \\notify.wav: not a WAV file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own store, clock and log, so the counts below cover one notification.
    SchedulerFixture f;
    if (c.file) f.fs.SetFile(u"\\notify.wav", *c.file);
    // Shared between the speaker's sink and the test, which reads the bytes after the run.
    auto played = std::make_shared<testing::PlayedAudio>();
    VirtualAudioOptions options;
    options.sink = testing::MemorySink(played);
    auto speaker = MakeVirtualAudio(options);
    // Uses the same file system as the fixture, where the sound was put above. The other tests
    // pass no sound to the scheduler.
    NotificationSound sound(f.fs, *speaker);
    NotificationTrigger trigger;
    trigger.kind = kNotificationTime;
    trigger.application = kAlarmShortcut;
    trigger.startTime = At(9, 0);
    UserNotification user;
    // The sound is the only action asked for. An application is set all the same, so this flag
    // alone must keep its program from starting.
    user.actionFlags = kNotificationActionSound;
    user.sound = u"\\notify.wav";
    user.maxSound = 200;
    NotificationHandle handle = 0;
    ASSERT_EQ(f.notifications->SetUserNotification(0, trigger, &user, &handle), kErrorSuccess);
    NotificationScheduler scheduler(*f.notifications, f.clock, f.launcher, f.logSink, &sound);
    EXPECT_EQ(scheduler.Run(DaemonWake::kStart), std::nullopt);
    EXPECT_TRUE(f.processes.started.empty());
    // Read right after Run returns, with no wait, so the sound must have reached the sink by then.
    EXPECT_EQ(played->Bytes(), c.heard);
    ASSERT_EQ(f.log.size(), 1u);
    EXPECT_TRUE(f.log[0].ends_with(c.logEnd)) << f.log[0];
    // Holds for the sounds that failed as well: all are removed, while notifications that start a
    // program stay in the store as fired.
    EXPECT_TRUE(f.notifications->List().empty()) << "a played sound leaves nothing to handle";
  }
}

}  // namespace
}  // namespace plx::host
