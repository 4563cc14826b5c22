// Registering the alarm notification again from every stored alarm: which alarm, for when,
// what is written back, and the store shared with the recorder while both write.
#include "alarmplayer/alarm_reschedule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/alarm_database.h"
#include "common/alarm_notification.h"
#include "common/preferences_record.h"
#include "fake_clock.h"
#include "forwarding_notifications.h"
#include "moments.h"
#include "platform/notify.h"
#include "platform/store.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace plx {
namespace {

using testing::Moment;

// FileTime counts in steps of 100 ns, so ten million of them make one second.
constexpr FileTime kSecond = 10'000'000;

// The day is the one the clock of Program starts on, so At(7, 0) is an hour past and At(9, 0) an
// hour ahead.
FileTime At(int hour, int minute, int second = 0) {
  return SystemTimeToFileTime(Moment(2009, 3, 14, hour, minute, second));
}

// One program's view of a device's object store file: its own connection, the clock at
// 08:00 on 14 March 2009.
struct Program {
  explicit Program(const std::string& path)
      : store(OpenObjectStore(path, nullptr, nullptr)), notifications(OpenNotifications(path)) {
    platform.store = *store;
    platform.notifications = *notifications;
    clock.Set(Moment(2009, 3, 14, 8, 0, 0));
  }
  std::unique_ptr<ObjectStore> store;
  std::unique_ptr<Notifications> notifications;
  testing::TestPlatform t;
  // These three references name parts of t and so have to be declared after it. The store and the
  // notifications come before t and therefore outlive it when a Program is destroyed.
  Platform& platform = t.platform;
  testing::FakeClock& clock = t.clock;
  testing::RecordingMessageBoxes& boxes = t.boxes;
};

// The order of the members matters: the path is built from the directory, and the player opens the
// file at that path. They are destroyed in reverse, so the player's connection is gone before the
// directory is.
struct RescheduleDevice {
  testing::TempDir dir;
  std::string path = dir / "objectstore.db";
  Program player{path};

  // Stores an alarm as the recorder does (creating "AudioAlarms").
  void Add(const std::u16string& name, FileTime time, bool pending, bool notificationSet = false) {
    AlarmDatabase alarms(player.platform);
    ASSERT_TRUE(alarms.Open(true, 0));
    AlarmRecord record;
    record.fileName = name;
    record.folderPath = u"\\Parlivox Pers\\Record\\";
    record.alarmTime = time;
    record.pending = pending;
    record.notificationSet = notificationSet;
    // Every stored alarm has this set, so a test can see that a field the reschedule has no
    // business with survives the rewriting.
    record.vibrate = true;
    ASSERT_TRUE(alarms.Write(&record));
  }
  // Reads the store afresh on each call and returns copies, so a list taken earlier does not
  // follow later changes. A store that does not open gives an empty list.
  std::vector<AlarmRecord> Stored() {
    AlarmDatabase alarms(player.platform);
    std::vector<AlarmRecord> all;
    RecordList list;
    if (alarms.Open(false, 0) && alarms.ReadAll(&list))
      for (DatabaseRecord* entry : list) all.push_back(*AsAlarm(entry));
    return all;
  }
  // The result points into the list passed in, so the caller has to keep that list in a variable
  // of its own. A name that is not there gives null.
  const AlarmRecord* Stored(const std::vector<AlarmRecord>& all, const std::u16string& name) {
    for (const AlarmRecord& r : all)
      if (r.fileName == name) return &r;
    return nullptr;
  }
  PreferencesRecord Settings() {
    PreferencesDatabase db(player.platform);
    PreferencesRecord record;
    EXPECT_TRUE(db.Open(true, 0) && db.Read(0, &record));
    return record;
  }
  // The record is taken by value, so whatever Write sets in it stays out of the caller's record,
  // which one test compares with the stored one afterwards.
  void StoreSettings(PreferencesRecord record) {
    PreferencesDatabase db(player.platform);
    ASSERT_TRUE(db.Open(true, 0));
    ASSERT_TRUE(db.Write(&record));
  }
  // Start times of the registered notifications that have not fired.
  std::vector<FileTime> Registered() {
    std::vector<FileTime> times;
    for (const RegisteredNotification& n : player.notifications->List())
      if (!n.fired) times.push_back(SystemTimeToFileTime(n.trigger.startTime));
    return times;
  }
};

// The first alarm is no longer pending and is passed over, so nine.WAV is chosen. ten.WAV is
// pending too and starts with its flag set, but only one alarm may hold the notification, so its
// flag must go while the rest of the record stays.
TEST(RescheduleAlarms, TheFirstPendingAlarmIsRegisteredInPlaceOfTheOldNotification) {
  RescheduleDevice d;
  d.Add(u"gone.WAV", At(7, 0), false, true);
  d.Add(u"nine.WAV", At(9, 0), true, true);
  d.Add(u"ten.WAV", At(10, 0), true, true);
  // The notification the settings hold, and one of the alarm player's that fired already.
  const std::int32_t old = RegisterAlarmNotification(d.player.platform, At(9, 0));
  const std::int32_t fired = RegisterAlarmNotification(d.player.platform, At(7, 59));
  // Only the notification for 07:59 is due by 08:00; the one for 09:00 waits. The reschedule thus
  // meets one that has fired and one that has not, and neither may be left.
  ASSERT_EQ(d.player.notifications->FireDue(At(8, 0)).size(), 1u);
  PreferencesRecord settings;
  settings.alarmNotificationHandle = old;
  d.StoreSettings(settings);

  EXPECT_TRUE(RescheduleAlarms(d.player.platform));

  auto all = d.player.notifications->List();
  ASSERT_EQ(all.size(), 1u) << "the old one is cleared and the fired one handled";
  EXPECT_NE(all[0].handle, static_cast<NotificationHandle>(old));
  EXPECT_NE(all[0].handle, static_cast<NotificationHandle>(fired));
  EXPECT_EQ(SystemTimeToFileTime(all[0].trigger.startTime), At(9, 0));
  EXPECT_EQ(all[0].trigger.application, kAlarmPlayerShortcut);
  EXPECT_EQ(all[0].commandLine, u"AppRunToHandleNotification");
  ASSERT_TRUE(all[0].user.has_value());
  EXPECT_EQ(*all[0].user, AlarmUserNotification());
  // The new handle must replace the old one in the settings, because that is where the next
  // reschedule finds the notification to clear.
  EXPECT_EQ(d.Settings().alarmNotificationHandle, static_cast<std::int32_t>(all[0].handle));

  const auto stored = d.Stored();
  EXPECT_TRUE(d.Stored(stored, u"nine.WAV")->notificationSet);
  EXPECT_EQ(d.Stored(stored, u"nine.WAV")->alarmTime, At(9, 0));
  EXPECT_FALSE(d.Stored(stored, u"ten.WAV")->notificationSet) << "every other flag is cleared";
  EXPECT_FALSE(d.Stored(stored, u"gone.WAV")->notificationSet);
  EXPECT_TRUE(d.Stored(stored, u"ten.WAV")->pending && d.Stored(stored, u"ten.WAV")->vibrate);
  EXPECT_TRUE(d.player.boxes.shown().empty());
}

TEST(RescheduleAlarms, AnAlarmDueWithinTwentySecondsOrPastGoesTwentySecondsFromNow) {
  struct Case {
    const char* what;
    SystemTime now;
    SystemTime alarm;
    SystemTime registered;
  };
  const Case cases[] = {
      {"an hour past", Moment(2009, 3, 14, 8, 0, 0), Moment(2009, 3, 14, 7, 0, 0),
       Moment(2009, 3, 14, 8, 0, 20)},
      {"10 s ahead", Moment(2009, 3, 14, 8, 0, 0), Moment(2009, 3, 14, 8, 0, 10),
       Moment(2009, 3, 14, 8, 0, 20)},
      {"exactly 20 s ahead keeps its time", Moment(2009, 3, 14, 8, 0, 0),
       Moment(2009, 3, 14, 8, 0, 20), Moment(2009, 3, 14, 8, 0, 20)},
      {"21 s ahead keeps its time", Moment(2009, 3, 14, 8, 0, 0), Moment(2009, 3, 14, 8, 0, 21),
       Moment(2009, 3, 14, 8, 0, 21)},
      {"19.5 s ahead", Moment(2009, 3, 14, 8, 0, 0, 500), Moment(2009, 3, 14, 8, 0, 20),
       Moment(2009, 3, 14, 8, 0, 20)},
      {"the seconds carry into the next year", Moment(2009, 12, 31, 23, 59, 50),
       Moment(2009, 12, 31, 23, 59, 0), Moment(2010, 1, 1, 0, 0, 10)},
      {"into 29 February", Moment(2008, 2, 28, 23, 59, 45), Moment(2008, 2, 28, 23, 0, 0),
       Moment(2008, 2, 29, 0, 0, 5)},
  };
  for (const Case& c : cases) {
    // A new device for each case, so that exactly one alarm and one notification exist.
    RescheduleDevice d;
    d.player.clock.Set(c.now);
    d.Add(u"alarm.WAV", SystemTimeToFileTime(c.alarm), true);
    EXPECT_TRUE(RescheduleAlarms(d.player.platform)) << c.what;
    EXPECT_EQ(d.Registered(), std::vector<FileTime>{SystemTimeToFileTime(c.registered)}) << c.what;
    const auto stored = d.Stored();
    ASSERT_EQ(stored.size(), 1u);
    // The store has to name the same moment as the notification. When the start was moved, the
    // alarm's old time is replaced.
    EXPECT_EQ(stored[0].alarmTime, SystemTimeToFileTime(c.registered))
        << c.what << ": the stored time follows";
    EXPECT_TRUE(stored[0].notificationSet && stored[0].pending) << c.what;
  }
}

// Returning true here means that there was nothing to do. The settings keep their old handle,
// which still matches the notification left standing, so a later reschedule can clear it.
TEST(RescheduleAlarms, WithoutAPendingAlarmNothingIsRegisteredOrWritten) {
  RescheduleDevice d;
  d.Add(u"gone.WAV", At(7, 0), false, true);  // a flag left set stays as it was stored
  const std::int32_t old = RegisterAlarmNotification(d.player.platform, At(9, 0));
  PreferencesRecord settings;
  settings.alarmNotificationHandle = old;
  d.StoreSettings(settings);

  EXPECT_TRUE(RescheduleAlarms(d.player.platform));
  EXPECT_EQ(d.Registered(), std::vector<FileTime>{At(9, 0)}) << "the old one is left alone";
  EXPECT_EQ(d.Settings().alarmNotificationHandle, old);
  const auto stored = d.Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_TRUE(stored[0].notificationSet);
}

TEST(RescheduleAlarms, AMissingAlarmStoreChangesNothing) {
  RescheduleDevice d;
  const std::int32_t old = RegisterAlarmNotification(d.player.platform, At(9, 0));
  // A missing store is a failure, unlike a store without pending alarms. The user is told, and
  // looking for the store must not create it.
  EXPECT_FALSE(RescheduleAlarms(d.player.platform));
  EXPECT_EQ(d.Registered(), std::vector<FileTime>{At(9, 0)});
  EXPECT_NE(old, 0);
  for (const ObjectStore::DatabaseInfo& info : d.player.store->ListDatabases())
    EXPECT_NE(info.name, u"AudioAlarms") << "not created";
  ASSERT_EQ(d.player.boxes.shown().size(), 1u);
  EXPECT_EQ(d.player.boxes.shown()[0].text, "Unable to open database, file not found");
}

class RefusingNotifications : public testing::ForwardingNotifications {
 public:
  using ForwardingNotifications::ForwardingNotifications;
  // Only registering is refused. Everything else goes on to the real notifications, so clearing
  // the old one still works and can be seen in Registered().
  ErrorCode SetUserNotification(NotificationHandle, const NotificationTrigger&,
                                const UserNotification*, NotificationHandle*) override {
    return kErrorNotEnoughMemory;
  }
};

// Shows the order of the steps: the old notification is cleared first, and only then is the new
// one asked for. When that fails none is left, so the alarm that came in with its flag set must be
// written back without it, its time unchanged.
TEST(RescheduleAlarms, ARefusedRegistrationIsReportedAndMarksNoAlarm) {
  RescheduleDevice d;
  d.Add(u"nine.WAV", At(9, 0), true, true);
  const std::int32_t old = RegisterAlarmNotification(d.player.platform, At(9, 0));
  PreferencesRecord settings;
  settings.alarmNotificationHandle = old;
  d.StoreSettings(settings);
  RefusingNotifications refusing(d.player.notifications.get());
  d.player.platform.notifications = refusing;

  EXPECT_FALSE(RescheduleAlarms(d.player.platform));
  ASSERT_EQ(d.player.boxes.shown().size(), 1u);
  EXPECT_EQ(d.player.boxes.shown()[0].text, "Could not set alarm notification 3");
  EXPECT_TRUE(d.Registered().empty()) << "the old one was cleared first";
  const auto stored = d.Stored();
  EXPECT_FALSE(stored[0].notificationSet) << "written back without the flag";
  EXPECT_EQ(stored[0].alarmTime, At(9, 0));
}

TEST(RescheduleAlarms, TheSettingsRecordKeepsEveryOtherField) {
  RescheduleDevice d;
  d.Add(u"nine.WAV", At(9, 0), true);
  PreferencesRecord settings;
  settings.filenameTemplate = u"Memo %H%M";
  settings.currentFolder = u"\\SD Card\\Parlivox Pers\\Work\\";
  settings.audioType = 33059;
  settings.sortColumn = 2;
  settings.tutorialDisabled = true;
  settings.nameColumnWidth = 111;
  d.StoreSettings(settings);
  const std::uint32_t before = d.Settings().ObjectId();

  ASSERT_TRUE(RescheduleAlarms(d.player.platform));
  PreferencesRecord after = d.Settings();
  EXPECT_NE(after.alarmNotificationHandle, 0);
  EXPECT_EQ(after.ObjectId(), before) << "the same record, rewritten";
  // The handle is the one field allowed to differ. Once it is copied over, comparing the full
  // property lists covers every other field, including those the test never sets.
  settings.alarmNotificationHandle = after.alarmNotificationHandle;
  EXPECT_EQ(after.ToProperties(), settings.ToProperties());
}

// No settings are stored beforehand, so the record found afterwards comes from the reschedule
// itself. Apart from the handle it has to hold the defaults, as the file name template shows.
TEST(RescheduleAlarms, ASettingsStoreWithoutTheRecordGetsOneForTheHandle) {
  RescheduleDevice d;
  d.Add(u"nine.WAV", At(9, 0), true);
  ASSERT_TRUE(RescheduleAlarms(d.player.platform));
  EXPECT_EQ(d.Settings().alarmNotificationHandle,
            static_cast<std::int32_t>(d.player.notifications->List().at(0).handle));
  EXPECT_EQ(d.Settings().filenameTemplate, PreferencesRecord().filenameTemplate);
}

// The recorder adds alarms and writes its settings record while the alarm player
// reschedules, each through its own connection to the one store file.
TEST(RescheduleAlarms, WritesOfTheRecorderAtTheSameTimeAreNeitherLostNorTorn) {
  RescheduleDevice d;
  d.Add(u"first.WAV", At(9, 0), true);
  Program recorder(d.path);
  constexpr int kRounds = 40;

  // While this thread runs it alone uses d.player; the recorder works through its own Program on
  // the same file. first.WAV at 09:00 is stored before every other alarm, and the clock stays at
  // 08:00.
  std::thread player([&] {
    for (int i = 0; i < kRounds; ++i) RescheduleAlarms(d.player.platform);
  });
  // The same record object is written in every round, so the rounds are rewrites of one settings
  // record and not forty records.
  PreferencesRecord last;
  {
    AlarmDatabase alarms(recorder.platform);
    PreferencesDatabase settings(recorder.platform);
    ASSERT_TRUE(alarms.Open(true, 0) && settings.Open(true, 0));
    for (int i = 0; i < kRounds; ++i) {
      AlarmRecord added;
      // The two letters make each name unique over the 40 rounds: 0 gives rAa, 25 gives rZa, 26
      // gives rAb and 39 gives rNb.
      added.fileName = u"r" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                       std::u16string(1, static_cast<char16_t>(u'a' + i / 26)) + u".WAV";
      added.folderPath = u"\\Parlivox Pers\\Record\\";
      added.alarmTime = At(10, 0) + static_cast<FileTime>(i) * kSecond;
      added.pending = true;
      added.askBeforePlay = true;
      EXPECT_TRUE(alarms.Write(&added));
      last.currentFolder =
          u"\\Folder " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\\";
      // All three settings fields follow from the round, so a record mixed from two writes would
      // give itself away. Round 39, for example, has column 0, width 39 and the folder letter N.
      last.sortColumn = i % 3;
      last.nameColumnWidth = i;
      EXPECT_TRUE(settings.Write(&last));
    }
  }
  // The checks below use d.player, so its thread has to be finished first.
  player.join();
  EXPECT_TRUE(recorder.boxes.shown().empty());
  EXPECT_TRUE(d.player.boxes.shown().empty());

  const auto stored = d.Stored();
  ASSERT_EQ(stored.size(), static_cast<std::size_t>(kRounds + 1)) << "no alarm lost";
  for (const AlarmRecord& r : stored) {
    EXPECT_EQ(r.folderPath, u"\\Parlivox Pers\\Record\\");
    EXPECT_TRUE(r.pending);
    // Only the recorder's alarms were stored with askBeforePlay. If a rewrite had carried a field
    // from one record to another, it would show here.
    EXPECT_EQ(r.askBeforePlay, r.fileName != u"first.WAV") << "every field of a record";
  }
  // One settings record, whole as one of the recorder's writes left it (the alarm player
  // rewrites what it read, with its handle).
  PreferencesDatabase db(d.player.platform);
  ASSERT_TRUE(db.Open(false, 0));
  PreferencesRecord second;
  EXPECT_FALSE(db.Read(1, &second)) << "a second settings record";
  PreferencesRecord now = d.Settings();
  // The width tells which round the record came from, and the other two fields must then belong to
  // that round. Any round from 0 to 39 is accepted, since the two programs may interleave in any
  // way.
  const int round = now.nameColumnWidth;
  ASSERT_GE(round, 0);
  ASSERT_LT(round, kRounds);
  EXPECT_EQ(now.sortColumn, round % 3);
  EXPECT_EQ(now.currentFolder,
            u"\\Folder " + std::u16string(1, static_cast<char16_t>(u'A' + round % 26)) + u"\\");
}

}  // namespace
}  // namespace plx
