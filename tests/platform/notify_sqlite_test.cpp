/*
 * Tests the store of timed notifications, which keeps them in a database file. A test registers
 * triggers, lets FireDue mark those whose time has come, and then has them handled, replaced or
 * cleared, reading the result back through List. The time is passed to FireDue as an argument, so
 * no test waits for a clock. Several tests open the same file a second time, which shows that the
 * state lives in the file and not in the object.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/notify.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "platform/text.h"
#include "temp_dir.h"

namespace plx {
namespace {

// A time in March 2009, on the 14th unless told otherwise. Fields not set here, such as the
// weekday, keep their defaults.
SystemTime At(int hour, int minute, int day = 14) {
  SystemTime t;
  t.year = 2009;
  t.month = 3;
  t.day = static_cast<std::uint16_t>(day);
  t.hour = static_cast<std::uint16_t>(hour);
  t.minute = static_cast<std::uint16_t>(minute);
  return t;
}

// A trigger that is accepted as it stands. Its kind stays at the default, the classic time kind,
// and it has no end time, so tests change only what they are about.
NotificationTrigger Trigger(const SystemTime& start,
                            std::u16string app = u"\\Windows\\Start Menu\\Programs\\App.lnk") {
  NotificationTrigger t;
  t.application = std::move(app);
  t.startTime = start;
  return t;
}

// Members are built in the order declared: the folder, then the path in it, then the store opened
// on that path. On destruction the store closes before the folder goes.
struct Fixture {
  testing::TempDir dir;
  std::string path = dir / "objectstore.db";
  std::unique_ptr<Notifications> notifications = OpenNotifications(path);

  // Registers a new notification: handle 0 asks for a new one, while any other value names one to
  // replace. A handle given out is never 0, so 0 can stand for none.
  NotificationHandle Set(const NotificationTrigger& trigger,
                         const UserNotification* user = nullptr) {
    NotificationHandle handle = 0;
    EXPECT_EQ(notifications->SetUserNotification(0, trigger, user, &handle), kErrorSuccess);
    EXPECT_NE(handle, 0u);
    return handle;
  }
  // Handles in the order of List, which sorts by start time and not by registration.
  std::vector<NotificationHandle> Handles() {
    std::vector<NotificationHandle> handles;
    for (const auto& n : notifications->List()) handles.push_back(n.handle);
    return handles;
  }
};

TEST(Notifications, ARegisteredNotificationIsListedWithItsProgramAndCommandLine) {
  Fixture f;
  ASSERT_TRUE(f.notifications);
  UserNotification user{0, u"Parlivox", u"Play the File?", u"\\notify.wav", 200, 0};
  NotificationHandle classic = f.Set(Trigger(At(9, 0)), &user);
  // Registered second but due half an hour earlier, so it must come first in the list.
  NotificationTrigger timed = Trigger(At(8, 30), u"\\Windows\\other.exe");
  timed.kind = kNotificationTime;
  // The time kind passes on its own arguments. The classic kind has none here and is listed with
  // the fixed command line checked below.
  timed.arguments = u"-wake \u00e9t\u00e9";
  NotificationHandle plain = f.Set(timed);

  auto all = f.notifications->List();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].handle, plain) << "listed by time";
  EXPECT_EQ(all[0].commandLine, u"-wake \u00e9t\u00e9");
  EXPECT_FALSE(all[0].user.has_value());
  EXPECT_EQ(all[1].handle, classic);
  EXPECT_EQ(all[1].trigger.kind, kNotificationClassicTime);
  EXPECT_EQ(all[1].trigger.application, u"\\Windows\\Start Menu\\Programs\\App.lnk");
  EXPECT_EQ(all[1].commandLine, u"AppRunToHandleNotification");
  EXPECT_EQ(SystemTimeToFileTime(all[1].trigger.startTime), SystemTimeToFileTime(At(9, 0)));
  // Year 0 marks an end time that was never given.
  EXPECT_EQ(all[1].trigger.endTime.year, 0);
  ASSERT_TRUE(all[1].user.has_value());
  EXPECT_EQ(*all[1].user, user);
  EXPECT_FALSE(all[1].fired);

  // Another process sees the same notifications.
  auto other = OpenNotifications(f.path);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->List().size(), 2u);
}

TEST(Notifications, ReplacingKeepsTheHandleAndMakesItDueAgain) {
  Fixture f;
  NotificationHandle handle = f.Set(Trigger(At(9, 0)));
  // A start time equal to the given time already counts as due. This marks the notification as
  // fired, which the replacement below has to undo.
  ASSERT_EQ(f.notifications->FireDue(SystemTimeToFileTime(At(9, 0))).size(), 1u);

  NotificationHandle replaced = 0;
  ASSERT_EQ(f.notifications->SetUserNotification(handle, Trigger(At(10, 0)), nullptr, &replaced),
            kErrorSuccess);
  EXPECT_EQ(replaced, handle);
  auto all = f.notifications->List();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].trigger.startTime.hour, 10);
  EXPECT_FALSE(all[0].fired);

  // An unknown handle is an error and does not register anything, as the unchanged list shows.
  EXPECT_EQ(
      f.notifications->SetUserNotification(handle + 100, Trigger(At(10, 0)), nullptr, &replaced),
      kErrorInvalidHandle);
  EXPECT_EQ(f.Handles(), std::vector<NotificationHandle>{handle});
}

TEST(Notifications, ClearedHandlesAreGoneAndNeverGivenAgain) {
  Fixture f;
  NotificationHandle first = f.Set(Trigger(At(9, 0)));
  NotificationHandle second = f.Set(Trigger(At(9, 5)));
  // The newest handle is the one cleared. If the next handle were worked out from those still
  // listed, it would be given out again, and the check on third would fail.
  EXPECT_EQ(f.notifications->ClearUserNotification(second), kErrorSuccess);
  EXPECT_EQ(f.notifications->ClearUserNotification(second), kErrorInvalidHandle);
  EXPECT_EQ(f.notifications->ClearUserNotification(0), kErrorInvalidHandle);
  EXPECT_EQ(f.Handles(), std::vector<NotificationHandle>{first});

  // A handle kept in a settings record must not come to mean another notification, not
  // even after the device starts again.
  f.notifications.reset();
  // A fresh object on the same file has only what was stored, so the last handle given must be
  // remembered there even though its notification is gone.
  f.notifications = OpenNotifications(f.path);
  NotificationHandle third = f.Set(Trigger(At(9, 10)));
  EXPECT_GT(third, second);
}

TEST(Notifications, HandlingRemovesOnlyTheFiredNotificationsOfThatProgram) {
  Fixture f;
  const std::u16string app = u"\\Windows\\Start Menu\\Programs\\Plxalarm.lnk";
  NotificationHandle early = f.Set(Trigger(At(9, 0), app));
  NotificationHandle late = f.Set(Trigger(At(11, 0), app));
  NotificationHandle otherApp = f.Set(Trigger(At(9, 0), u"\\Windows\\other.exe"));

  // At 10:00 the two set for 9:00 are due and the one for 11:00 is not. With equal times, the one
  // registered first comes first.
  auto fired = f.notifications->FireDue(SystemTimeToFileTime(At(10, 0)));
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0].handle, early);
  EXPECT_EQ(fired[1].handle, otherApp);
  EXPECT_TRUE(fired[0].fired);
  EXPECT_TRUE(f.notifications->FireDue(SystemTimeToFileTime(At(10, 0))).empty())
      << "a notification fires once";

  // The alarm player names its shortcut in lower case.
  EXPECT_EQ(
      f.notifications->HandleAppNotifications(u"\\windows\\start menu\\programs\\Plxalarm.lnk"),
      kErrorSuccess);
  // Only early was both fired and registered for that program. The other program's notification
  // stays although it fired, and late stays because it has not.
  EXPECT_EQ(f.Handles(), (std::vector<NotificationHandle>{otherApp, late}));
}

TEST(Notifications, TriggersThatCannotRunAreRefused) {
  struct Case {
    const char* what;
    NotificationTrigger trigger;
    ErrorCode error;
  };
  // Starts from a trigger that would be accepted and applies the change, so a refusal can come
  // only from that change.
  auto with = [](auto change) {
    NotificationTrigger t = Trigger(At(9, 0));
    change(t);
    return t;
  };
  // Event and period are known kinds that are not supported, and get a different error from the
  // unknown kind 9. The bad end time has a year but no month or day. The last case is accepted
  // because 2008 is a leap year, which shows that dates are checked against the calendar.
  Case cases[] = {
      {"size", with([](auto& t) { t.size = 48; }), kErrorInvalidParameter},
      {"unknown kind", with([](auto& t) { t.kind = 9; }), kErrorInvalidParameter},
      {"event kind", with([](auto& t) { t.kind = kNotificationEvent; }), kErrorNotSupported},
      {"period kind", with([](auto& t) { t.kind = kNotificationPeriod; }), kErrorNotSupported},
      {"no application", with([](auto& t) { t.application.clear(); }), kErrorInvalidParameter},
      {"relative application", with([](auto& t) { t.application = u"Plxalarm.lnk"; }),
       kErrorInvalidParameter},
      {"zero in application",
       with([](auto& t) { t.application = u"\\a.exe" + std::u16string(1, 0); }),
       kErrorInvalidParameter},
      {"no start time", with([](auto& t) { t.startTime = SystemTime(); }), kErrorInvalidParameter},
      {"month 13", with([](auto& t) { t.startTime.month = 13; }), kErrorInvalidParameter},
      {"30 February", with([](auto& t) { t.startTime.month = 2, t.startTime.day = 30; }),
       kErrorInvalidParameter},
      {"hour 24", with([](auto& t) { t.startTime.hour = 24; }), kErrorInvalidParameter},
      {"bad end time", with([](auto& t) { t.endTime.year = 2009; }), kErrorInvalidParameter},
      {"29 February 2008",
       with([](auto& t) { t.startTime.year = 2008, t.startTime.month = 2, t.startTime.day = 29; }),
       kErrorSuccess},
  };
  for (const auto& c : cases) {
    // A new store for each case, so the list holds exactly 1 entry after an accepted trigger and 0
    // after a refused one.
    Fixture f;
    NotificationHandle handle = 0;
    EXPECT_EQ(f.notifications->SetUserNotification(0, c.trigger, nullptr, &handle), c.error)
        << c.what;
    EXPECT_EQ(f.notifications->List().size(), c.error == kErrorSuccess ? 1u : 0u) << c.what;
  }
}

TEST(Notifications, ShareTheFileWithTheObjectStoreAndTheRegistry) {
  Fixture f;
  // Three objects now have the same file open. Each writes or reads while the others stay open, so
  // none may lock the others out or take their tables for damage.
  auto store = OpenObjectStore(f.path, nullptr, nullptr);
  auto registry = OpenRegistry(f.path, nullptr);
  ASSERT_TRUE(store && registry);
  ASSERT_EQ(store->CreateDatabase(u"AudioAlarms", 0, {}, nullptr), kErrorSuccess);
  NotificationHandle handle = f.Set(Trigger(At(9, 0)));

  auto reopened = OpenNotifications(f.path);
  ASSERT_TRUE(reopened);
  ASSERT_EQ(reopened->List().size(), 1u);
  EXPECT_EQ(reopened->List()[0].handle, handle);
  // The database made before the notification is still listed, so opening the notifications again
  // did not replace the file.
  EXPECT_EQ(store->ListDatabases().size(), 1u);
}

TEST(Notifications, ADamagedFileIsMovedAsideAndAMissingFolderIsAnError) {
  testing::TempDir dir;
  std::string path = dir / "objectstore.db";
  {
    // Plain text where a database is expected, so the store cannot read it.
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs("not a database at all, not a database at all", file);
    std::fclose(file);
  }
  std::string recovered;
  // Damage is not a failure: the call still returns a store, empty, and tells what happened
  // through the second argument.
  auto notifications = OpenNotifications(path, &recovered);
  ASSERT_TRUE(notifications);
  EXPECT_NE(recovered.find("damaged"), std::string::npos) << recovered;
  EXPECT_TRUE(notifications->List().empty());

  std::string error;
  // A missing folder is not created. There is nothing to recover here, so the result is null and
  // the reason goes to the third argument.
  EXPECT_FALSE(OpenNotifications(dir / "no/such/folder/objectstore.db", nullptr, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace plx
