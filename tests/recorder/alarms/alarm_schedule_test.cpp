/*
 * Runs the scheduling and editing functions on the fixture's device and checks where their result
 * shows: the registered notifications, the flags of the listed and the stored records, and the
 * handle in the settings record. Whatever the number of pending alarms, one notification at most
 * is registered, for the earliest still to come, so the tests often give two alarms and ask which
 * one holds it. The fixture's AddAlarm stores and lists a record; a call to ScheduleNextAlarm,
 * DeleteAlarm or SetAlarm then settles the notification. The clock stands at 08:00 unless a test
 * moves it.
 */
#include "recorder/alarms/alarm_schedule.h"

#include <gtest/gtest.h>

#include "alarm_fixture.h"
#include "common/alarm_notification.h"
#include "forwarding_notifications.h"
#include "recorder/alarms/alarm_editing.h"
#include "recorder/alarms/alarm_status_text.h"

namespace plx {
namespace {

// The times the device's notifications are registered for, in order.
std::vector<FileTime> Registered(Notifications& notifications) {
  // Start times are turned into FileTime so that a whole vector compares directly with At values.
  // Nothing is sorted here: the order is the one List gives.
  std::vector<FileTime> times;
  for (const auto& n : notifications.List())
    times.push_back(SystemTimeToFileTime(n.trigger.startTime));
  return times;
}

TEST(ScheduleNextAlarm, TwoPendingAlarmsRegisterOneNotificationForTheEarlier) {
  AlarmDevice d;
  // The later alarm is added first, so taking the first entry of the list would pick the wrong
  // one.
  AlarmRecord* ten = d.AddAlarm(u"ten.WAV", At(10, 0));
  AlarmRecord* nine = d.AddAlarm(u"nine.WAV", At(9, 0));
  ASSERT_TRUE(ScheduleNextAlarm(d.platform, d.list, d.alarms, d.settings));

  auto all = d.notifications->List();
  ASSERT_EQ(all.size(), 1u);
  const RegisteredNotification& n = all[0];
  EXPECT_EQ(SystemTimeToFileTime(n.trigger.startTime), At(9, 0));
  EXPECT_EQ(n.trigger.kind, kNotificationClassicTime);
  EXPECT_EQ(n.trigger.application, u"\\Windows\\Start Menu\\Programs\\Plxalarm.lnk");
  EXPECT_EQ(n.commandLine, u"AppRunToHandleNotification");
  ASSERT_TRUE(n.user.has_value());
  EXPECT_EQ(*n.user,
            (UserNotification{0, u"Parlivox", u"Play the File?", u"\\notify.wav", 200, 0}));
  // The settings keep the handle as a signed 32-bit number, hence the cast before comparing.
  EXPECT_EQ(d.settings.alarmNotificationHandle, static_cast<std::int32_t>(n.handle));

  EXPECT_TRUE(nine->notificationSet);
  EXPECT_FALSE(ten->notificationSet);
  // Stored reads the database again and returns a copy, so this sees what was written and not the
  // record in memory.
  EXPECT_TRUE(d.Stored(u"nine.WAV")->notificationSet) << "the flags are written back";
  EXPECT_FALSE(d.Stored(u"ten.WAV")->notificationSet);

  // Scheduling again leaves one notification, under a new handle.
  const NotificationHandle firstHandle = n.handle;  // n goes with the list it is in
  ASSERT_TRUE(ScheduleNextAlarm(d.platform, d.list, d.alarms, d.settings));
  all = d.notifications->List();
  // Still one: the second call replaces the first registration instead of adding to it.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_NE(all[0].handle, firstHandle);
  EXPECT_EQ(d.settings.alarmNotificationHandle, static_cast<std::int32_t>(all[0].handle));
  EXPECT_TRUE(d.boxes.shown().empty());
}

TEST(ScheduleNextAlarm, APassedPendingAlarmIsSkippedButStaysPending) {
  AlarmDevice d;
  d.clock.Set(TimeOfDay(9, 30));
  AlarmRecord* passed = d.AddAlarm(u"passed.WAV", At(9, 0));
  ASSERT_TRUE(ScheduleNextAlarm(d.platform, d.list, d.alarms, d.settings));
  EXPECT_TRUE(d.notifications->List().empty()) << "nothing to come";
  // Having nothing to schedule counts as success, and a handle of 0 stands for no notification.
  EXPECT_EQ(d.settings.alarmNotificationHandle, 0);

  AlarmRecord* later = d.AddAlarm(u"later.WAV", At(10, 0));
  ASSERT_TRUE(ScheduleNextAlarm(d.platform, d.list, d.alarms, d.settings));
  // The 09:00 alarm is earlier and still pending, but at 09:30 only 10:00 lies ahead.
  EXPECT_EQ(Registered(*d.notifications), std::vector<FileTime>{At(10, 0)});
  EXPECT_TRUE(passed->pending);
  EXPECT_FALSE(passed->notificationSet);
  EXPECT_TRUE(later->notificationSet);
  EXPECT_EQ(AlarmStatusText(passed, d.clock), u"Alarm Passed");
}

TEST(ScheduleNextAlarm, AnEarlierAlarmOfAnotherFolderKeepsTheNotification) {
  AlarmDevice d;
  // For a folder that is not shown AddAlarm returns null and keeps the record in the store only,
  // so its flag is checked through Stored.
  d.AddAlarm(u"elsewhere.WAV", At(9, 0), u"\\Parlivox Pers\\Meetings\\");
  AlarmRecord* here = d.AddAlarm(u"here.WAV", At(10, 0));
  ASSERT_TRUE(ScheduleNextAlarm(d.platform, d.list, d.alarms, d.settings));
  // The choice is made over all stored alarms: looking at the list alone would register 10:00.
  EXPECT_EQ(Registered(*d.notifications), std::vector<FileTime>{At(9, 0)});
  EXPECT_TRUE(d.Stored(u"elsewhere.WAV")->notificationSet);
  EXPECT_FALSE(here->notificationSet);
  EXPECT_EQ(d.list.size(), 1u) << "the list still holds the shown folder only";
}

// Fails registration and nothing else, so clearing the old notification still reaches the wrapped
// object.
class RefusingNotifications : public testing::ForwardingNotifications {
 public:
  using ForwardingNotifications::ForwardingNotifications;
  ErrorCode SetUserNotification(NotificationHandle, const NotificationTrigger&,
                                const UserNotification*, NotificationHandle*) override {
    return kErrorNotEnoughMemory;
  }
};

TEST(ScheduleNextAlarm, ARefusedRegistrationIsReportedAndMarksNoAlarm) {
  AlarmDevice d;
  AlarmRecord* nine = d.AddAlarm(u"nine.WAV", At(9, 0));
  // This first call succeeds, which gives the failing one below an old registration, a handle and
  // a set flag to deal with.
  ASSERT_TRUE(ScheduleNextAlarm(d.platform, d.list, d.alarms, d.settings));
  std::int32_t old = d.settings.alarmNotificationHandle;
  ASSERT_NE(old, 0);

  // The wrapper gets a plain pointer; the device keeps ownership, and d.notifications still shows
  // the real registrations at the end.
  RefusingNotifications refusing(d.notifications.get());
  d.platform.notifications = refusing;
  EXPECT_FALSE(ScheduleNextAlarm(d.platform, d.list, d.alarms, d.settings));
  ASSERT_EQ(d.boxes.shown().size(), 1u);
  EXPECT_EQ(d.boxes.shown()[0].text, "Could not set alarm notification 2");
  EXPECT_EQ(d.settings.alarmNotificationHandle, old) << "left as it was";
  // The flag was set by the first call, so it must have been taken back both in memory and in the
  // store.
  EXPECT_FALSE(nine->notificationSet);
  EXPECT_FALSE(d.Stored(u"nine.WAV")->notificationSet);
  EXPECT_TRUE(d.notifications->List().empty()) << "the old one was cleared first";
}

TEST(DeleteAlarm, DeletingTheAlarmThatHoldsTheNotificationSchedulesTheNext) {
  AlarmDevice d;
  AlarmRecord* nine = d.AddAlarm(u"nine.WAV", At(9, 0));
  AlarmRecord* ten = d.AddAlarm(u"ten.WAV", At(10, 0));
  ASSERT_TRUE(ScheduleNextAlarm(d.platform, d.list, d.alarms, d.settings));
  NotificationHandle held = static_cast<NotificationHandle>(d.settings.alarmNotificationHandle);

  ASSERT_TRUE(DeleteAlarm(d.platform, d.list, nine, d.alarms, d.settings));
  // The record is emptied but remains in the list, which owns it, so the pointer can still be read
  // after the deletion.
  EXPECT_EQ(nine->alarmTime, 0u);
  EXPECT_FALSE(nine->pending || nine->notificationSet || nine->systemSound);
  EXPECT_EQ(nine->ObjectId(), 0u);
  EXPECT_EQ(d.Stored(u"nine.WAV"), nullptr);
  EXPECT_EQ(d.list.size(), 2u) << "the recording stays listed";

  auto all = d.notifications->List();
  ASSERT_EQ(all.size(), 1u);
  // The 10:00 alarm gets a registration of its own; the deleted alarm's handle is not used again.
  EXPECT_NE(all[0].handle, held);
  EXPECT_EQ(SystemTimeToFileTime(all[0].trigger.startTime), At(10, 0));
  EXPECT_EQ(d.settings.alarmNotificationHandle, static_cast<std::int32_t>(all[0].handle));
  EXPECT_TRUE(ten->notificationSet);
}

TEST(SetAlarm, PendingOnlyWhenNotInThePast) {
  struct Case {
    const char* what;
    FileTime time;
    bool pending;
    const char16_t* status;
  } cases[] = {
      {"a minute ago", At(7, 59), false, u"Alarm Passed"},
      {"now", At(8, 0), true, u"Alarm at 08:00:00, 03/14/2009"},
      {"later", At(9, 15), true, u"Alarm at 09:15:00, 03/14/2009"},
  };
  for (const auto& c : cases) {
    // A new device for each case keeps one case's notification out of the next case's count.
    AlarmDevice d;
    auto entry = std::make_unique<AlarmRecord>();
    entry->fileName = u"memo.WAV";
    entry->folderPath = kShownFolder;
    // The pointer is taken before the move, since the list owns the record afterwards.
    AlarmRecord* record = entry.get();
    d.list.Append(std::move(entry));
    // The record was never written before, so SetAlarm has to store it as well as schedule it. The
    // false in the options is vibrate.
    ASSERT_TRUE(
        SetAlarm(d.platform, d.list, record, {c.time, true, false, true}, d.alarms, d.settings))
        << c.what;
    auto stored = d.Stored(u"memo.WAV");
    ASSERT_NE(stored, nullptr) << c.what;
    EXPECT_EQ(stored->pending, c.pending) << c.what;
    EXPECT_TRUE(stored->systemSound && stored->askBeforePlay && !stored->vibrate) << c.what;
    // With a single alarm, pending and scheduled go together: 07:59 registers nothing, while
    // 08:00, equal to the clock, does.
    EXPECT_EQ(stored->notificationSet, c.pending) << c.what;
    EXPECT_EQ(d.notifications->List().size(), c.pending ? 1u : 0u) << c.what;
    EXPECT_EQ(AlarmStatusText(record, d.clock), c.status) << c.what;
  }
}

TEST(SetAlarm, MovingTheScheduledAlarmIntoThePastTakesItsNotification) {
  AlarmDevice d;
  AlarmRecord* nine = d.AddAlarm(u"nine.WAV", At(9, 0));
  ASSERT_TRUE(ScheduleNextAlarm(d.platform, d.list, d.alarms, d.settings));
  ASSERT_TRUE(nine->notificationSet);

  // 07:00 is before the clock's 08:00, and no other alarm is there to take over the notification.
  ASSERT_TRUE(
      SetAlarm(d.platform, d.list, nine, {At(7, 0), false, false, false}, d.alarms, d.settings));
  EXPECT_TRUE(d.notifications->List().empty()) << "it must not go off at 09:00";
  EXPECT_EQ(d.settings.alarmNotificationHandle, 0);
  EXPECT_FALSE(d.Stored(u"nine.WAV")->notificationSet);
}

TEST(DropAlarmOfMissingFile, ClearsItsNotificationAndTakesItOutOfTheList) {
  AlarmDevice d;
  AlarmRecord* gone = d.AddAlarm(u"gone.WAV", At(9, 0));
  d.AddAlarm(u"ten.WAV", At(10, 0));
  ASSERT_TRUE(ScheduleNextAlarm(d.platform, d.list, d.alarms, d.settings));

  ASSERT_TRUE(DropAlarmOfMissingFile(d.platform, d.list, gone, d.alarms, d.settings));
  // Unlike DeleteAlarm, this does not schedule again: the 10:00 alarm stays listed but waits.
  EXPECT_TRUE(d.notifications->List().empty()) << "nothing in its place until the next schedule";
  EXPECT_EQ(d.settings.alarmNotificationHandle, 0);
  ASSERT_EQ(d.list.size(), 1u);
  // The remaining entry is found by index and name; gone is not used any more, as the list has let
  // go of its record.
  EXPECT_EQ(d.Entry(0)->fileName, u"ten.WAV");
  EXPECT_EQ(d.Stored(u"gone.WAV"), nullptr);

  // A record that is not in the list is refused, and the list stays as it was.
  AlarmRecord stranger;
  EXPECT_FALSE(DropAlarmOfMissingFile(d.platform, d.list, &stranger, d.alarms, d.settings));
  EXPECT_EQ(d.list.size(), 1u);
}

}  // namespace
}  // namespace plx
