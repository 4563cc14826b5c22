// An alarm set, moved or deleted ends the same whichever way it reaches the home screen:
// the Alarm Set screen's own store-and-schedule call, the home screen's Alarm function,
// or the record/playback screen's messages. Each leaves exactly one notification, for the
// earliest alarm still to come, or none.
#include "common/alarm_notification.h"
#include "home_screen_fixture.h"
#include "recorder/alarms/alarm_editing.h"

namespace plx::hometest {
namespace {

enum class Caller { AlarmSetScreen, AlarmFunction, RecordScreenMessage };

// Tomorrow, 15 March 2009 (the clock stands at 09:26 on the 14th).
FileTime Tomorrow(int hour) {
  return SystemTimeToFileTime(SystemTime{2009, 3, 0, 15, 8, 0, 0, 0}) +
         static_cast<FileTime>(hour - 8) * 36'000'000'000ull;
}
// Yesterday at eight.
FileTime Yesterday() { return SystemTimeToFileTime(SystemTime{2009, 3, 0, 13, 8, 0, 0, 0}); }

class HomeAlarmPaths : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeDeviceOptions options;
    options.windowBus = true;
    Open(options);
    SetHomeFunction(HardwareButton::Button1, ButtonFunction::Alarm);
  }

  // The stored alarm of name, with pending alarmTime, scheduled through the home screen.
  AlarmRecord* ScheduledAlarm(const std::u16string& name, FileTime time) {
    AlarmRecord* entry = Home().list().EntryForName(name);
    EXPECT_NE(entry, nullptr);
    if (entry == nullptr) return nullptr;
    entry->alarmTime = time;
    entry->pending = true;
    Home().Send(home::kMsgAlarmSet, 0, reinterpret_cast<std::intptr_t>(entry));
    return entry;
  }

  // Moves entry's alarm to time (0: deletes it) the way caller does.
  void Change(Caller caller, AlarmRecord* entry, FileTime time) {
    const bool remove = time == 0;
    // What the Alarm Set screen leaves in the record before it closes with 3.
    auto setByScreen = [&] {
      entry->alarmTime = time;
      entry->pending = time >= clock_.LocalFileTime();
    };
    switch (caller) {
      case Caller::AlarmSetScreen:
        if (remove)
          DeleteAlarm(*platform_, Home().list().entries(), entry, Home().alarms(),
                      app_->settings());
        else
          SetAlarm(*platform_, Home().list().entries(), entry, {time, false, false, false},
                   Home().alarms(), app_->settings());
        break;
      case Caller::AlarmFunction:
        Home().hooks.runAlarmSet = [&](HomeScreen&, AlarmRecord& shown) {
          EXPECT_EQ(&shown, entry);
          if (remove) return 2;
          setByScreen();
          return 3;
        };
        for (std::size_t row = 0; row < Home().list().rows().size(); ++row)
          if (Home().list().rows()[row].name == entry->fileName)
            Home().list().SetCurrentRow(static_cast<int>(row));
        Home().RunHomeFunction(HardwareButton::Button1);
        break;
      case Caller::RecordScreenMessage:
        if (!remove) setByScreen();
        Home().Send(remove ? home::kMsgAlarmDeleted : home::kMsgAlarmSet, 0,
                    reinterpret_cast<std::intptr_t>(entry));
        break;
    }
  }

  std::vector<FileTime> Registered() {
    std::vector<FileTime> times;
    for (const auto& n : platform_->notifications->List())
      times.push_back(SystemTimeToFileTime(n.trigger.startTime));
    return times;
  }
};

TEST_F(HomeAlarmPaths, EveryCallerLeavesOneNotificationForTheEarliestAlarmToCome) {
  struct Case {
    const char* what;
    bool secondAlarm;  // b.WAV has a pending alarm at 10:00 tomorrow
    FileTime moveTo;   // a.WAV's alarm (09:00 tomorrow, scheduled) goes here; 0 deletes it
    std::vector<FileTime> registered;
  };
  const Case cases[] = {
      {"the only alarm moved into the past", false, Yesterday(), {}},
      {"the scheduled alarm moved into the past", true, Yesterday(), {Tomorrow(10)}},
      {"the scheduled alarm moved behind the other", true, Tomorrow(11), {Tomorrow(10)}},
      {"the scheduled alarm moved earlier", true, Tomorrow(8), {Tomorrow(8)}},
      {"the only alarm deleted", false, 0, {}},
      {"the scheduled alarm deleted", true, 0, {Tomorrow(10)}},
  };
  const std::pair<Caller, const char*> callers[] = {
      {Caller::AlarmSetScreen, "Alarm Set screen"},
      {Caller::AlarmFunction, "home Alarm function"},
      {Caller::RecordScreenMessage, "record screen message"},
  };
  for (const Case& c : cases) {
    for (const auto& [caller, by] : callers) {
      SCOPED_TRACE(std::string(c.what) + " by the " + by);
      Close();
      std::filesystem::remove_all(dir_ / "device");
      std::filesystem::remove_all(CardFolder());
      SetUp();
      MakeFile(CardFolder() + "/a.WAV");
      MakeFile(CardFolder() + "/b.WAV");
      if (c.secondAlarm) {
        ASSERT_NE(ScheduledAlarm(u"b.WAV", Tomorrow(10)), nullptr);
      }
      AlarmRecord* a = ScheduledAlarm(u"a.WAV", Tomorrow(9));
      ASSERT_NE(a, nullptr);
      ASSERT_EQ(Registered(), std::vector<FileTime>{Tomorrow(9)});
      ASSERT_TRUE(a->notificationSet);

      Change(caller, a, c.moveTo);

      EXPECT_EQ(Registered(), c.registered);
      const auto all = platform_->notifications->List();
      EXPECT_EQ(app_->settings().alarmNotificationHandle,
                all.empty() ? 0 : static_cast<std::int32_t>(all[0].handle));
      EXPECT_EQ(a->notificationSet, c.moveTo == Tomorrow(8));
      AlarmRecord stored;
      const bool isStored = Home().alarms().FindById(a->ObjectId(), &stored);
      EXPECT_EQ(isStored, c.moveTo != 0);
      if (isStored) {
        EXPECT_EQ(stored.notificationSet, a->notificationSet);
      }
      if (c.secondAlarm) {
        EXPECT_EQ(Home().list().EntryForName(u"b.WAV")->notificationSet, c.moveTo != Tomorrow(8));
      }
      EXPECT_TRUE(boxes_.shown().empty());
    }
  }
}

}  // namespace
}  // namespace plx::hometest
