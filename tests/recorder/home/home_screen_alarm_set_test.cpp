// The Alarm Set screen and the Set Alarm Time and Alarm Date screens it opens, reached
// from the home screen's Alarm function as the program connects them, driven by the
// automation script as a user would (keys and taps on a 240 x 320 screen), and what the
// home screen does with each result.
#include <gmock/gmock.h>

#include <iostream>

#include "home_screen_fixture.h"
#include "moments.h"
#include "platform/notify.h"
#include "recorder/alarms/alarm_set_logic.h"
#include "recorder/alarms/alarm_set_screens.h"
#include "recorder/app/home_screen_openers.h"

namespace plx::hometest {
namespace {

using testing::Moment;

using ::testing::HasSubstr;
using ::testing::Not;

// Screen pixels of the Alarm Set screen's buttons (below the 26-pixel top bar).
constexpr char kTapTimeButton[] = "tap 50 159\n";
constexpr char kTapDateButton[] = "tap 170 159\n";
constexpr char kTapSetAlarm[] = "tap 40 271\n";
constexpr char kTapDelete[] = "tap 120 271\n";
constexpr char kTapCancel[] = "tap 200 271\n";
constexpr char kTapTutorial[] = "tap 228 37\n";
// Set Alarm Time, on the bottom 130 pixels.
constexpr char kTapUpArrow[] = "tap 151 227\n";
constexpr char kTapTimeOk[] = "tap 47 297\n";
// Alarm Date.
constexpr char kTapToday[] = "tap 41 298\n";
constexpr char kTapDateOk[] = "tap 119 298\n";

// The clock stands at 09:26:53 on 14 March 2009.
class HomeAlarmSet : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    MakeFile(CardFolder() + "/memo.WAV");
    SetHomeFunction(HardwareButton::Button1, ButtonFunction::Alarm);
    ConnectHomeScreens(*platform_, *app_, Home());
    Home().list().SetCurrentRow(0);
  }

  AlarmRecord* Memo() { return Home().list().EntryForName(u"memo.WAV"); }

  // memo.WAV with a stored, scheduled alarm at time.
  void GiveMemoAnAlarm(const SystemTime& time) {
    Memo()->alarmTime = SystemTimeToFileTime(time);
    Memo()->pending = true;
    Home().Send(home::kMsgAlarmSet, 0, reinterpret_cast<std::intptr_t>(Memo()));
    ASSERT_TRUE(Memo()->notificationSet);
  }

  // Runs the Alarm function with the script playing in the screens' loops; quits what is
  // still open at its end, so a failure cannot hang the test. Gives the dumps.
  std::string RunAlarm(const std::string& script) {
    ::testing::internal::CaptureStdout();
    std::string error;
    EXPECT_TRUE(windows_->PlayScript(script + "quit\n", "alarm", &error)) << error;
    Home().RunHomeFunction(HardwareButton::Button1);
    return ::testing::internal::GetCapturedStdout();
  }

  std::vector<SystemTime> Registered() {
    std::vector<SystemTime> times;
    for (const auto& n : platform_->notifications->List()) times.push_back(n.trigger.startTime);
    return times;
  }
  std::unique_ptr<AlarmRecord> Stored() {
    auto stored = std::make_unique<AlarmRecord>();
    if (Memo()->ObjectId() == 0 || !Home().alarms().FindById(Memo()->ObjectId(), stored.get()))
      return nullptr;
    return stored;
  }
};

TEST_F(HomeAlarmSet, OpensWithTheProposedTimeAndSetsItWithOneStepPerSecond) {
  app_->settings().defaultSystemSound = false;
  app_->settings().defaultVibrate = true;
  const std::string dumps =
      RunAlarm(std::string("dump\npress Up\npress Up\ndump\n") + kTapSetAlarm);
  EXPECT_THAT(dumps, HasSubstr("window \"Audio Alarm Set\" class Dialog dialog 356"));
  EXPECT_THAT(dumps, HasSubstr("174 label \"Audio Alarm Set\""));
  EXPECT_THAT(dumps, HasSubstr("1143 label \"[09:26 AM, 03/14/2009]\""));
  EXPECT_THAT(dumps, HasSubstr("1144 label \"memo.WAV\""));
  EXPECT_THAT(dumps,
              HasSubstr("1175 label \"Use DPAD or tap on the time/date to\\r\\nset alarm \""));
  EXPECT_THAT(dumps, HasSubstr("1064 button \"hh\" shown enabled unchecked focus"));
  EXPECT_THAT(dumps, HasSubstr("122 button \"09:30AM\""));
  EXPECT_THAT(dumps, HasSubstr("1084 button \"03/14/2009\""));
  EXPECT_THAT(dumps, HasSubstr("1085 checkbox \"System Sound\" shown enabled unchecked"));
  EXPECT_THAT(dumps, HasSubstr("1086 checkbox \"Vibrate\" shown enabled checked"));
  EXPECT_THAT(dumps, HasSubstr("1015 imagebutton \"\" shown enabled unchecked name \"Tutorial\""));
  // The clock stands still: the second Up falls in the same second.
  EXPECT_THAT(dumps, HasSubstr("122 button \"10:30AM\""));
  EXPECT_THAT(dumps, Not(HasSubstr("11:30AM")));

  EXPECT_EQ(Memo()->alarmTime, SystemTimeToFileTime(Moment(2009, 3, 14, 10, 30, 53)));
  EXPECT_TRUE(Memo()->pending);
  EXPECT_TRUE(Memo()->vibrate);
  EXPECT_TRUE(Memo()->notificationSet);
  ASSERT_NE(Stored(), nullptr);
  EXPECT_EQ(Stored()->alarmTime, Memo()->alarmTime);
  ASSERT_EQ(Registered().size(), 1u);
  EXPECT_EQ(SystemTimeToFileTime(Registered()[0]), Memo()->alarmTime);
  EXPECT_TRUE(app_->settings().defaultVibrate);
  EXPECT_FALSE(app_->settings().defaultSystemSound);
  EXPECT_TRUE(boxes_.shown().empty());
}

// The tutorial button at the header's right end opens the help over the screen.
TEST_F(HomeAlarmSet, TheTutorialButtonOpensTheHelp) {
  const std::string dumps = RunAlarm("dump\ntap 228 37\nwait 50\ndump\n");
  const std::size_t help = dumps.find("dialog 678");
  ASSERT_NE(help, std::string::npos) << dumps;
  EXPECT_LT(dumps.find("window \"Audio Alarm Set\" class Dialog dialog 356"), help);
  EXPECT_NE(dumps.find("    link ", help), std::string::npos) << dumps.substr(help);
}

TEST_F(HomeAlarmSet, TheFocusedFieldIsDarkBlueAndTheHeaderBlue) {
  const std::string shot = dir_ / "alarm-set.png";
  RunAlarm("shot " + shot + "\n" + kTapCancel);
  const Image image = LoadImageFile(shot);
  ASSERT_FALSE(image.empty());
  auto count = [&](const Rect& rect, Color colour) {
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) n += image.At(x, y) == colour ? 1 : 0;
    return n;
  };
  const Color darkBlue = Rgb(0, 0, 156);
  const Color white = Rgb(255, 255, 255);
  // Screen pixels: the header row, the focused "hh" field and the "mm" beside it.
  const Rect header = Rect::At(0, 26, 200, 22);
  const Rect hour = Rect::At(11, 127, 28, 16);
  const Rect minute = Rect::At(45, 127, 28, 16);
  EXPECT_GT(count(header, Rgb(0, 0, 255)), header.Width() * header.Height() / 2);
  EXPECT_GT(count(hour, darkBlue), hour.Width() * hour.Height() / 2);
  EXPECT_EQ(count(minute, darkBlue), 0);
  EXPECT_GT(count(minute, white), minute.Width() * minute.Height() / 2);
}

TEST_F(HomeAlarmSet, TheTimeAndDateScreensChangeTheAlarm) {
  struct Case {
    const char* what;
    std::string timeKeys;  // on Set Alarm Time, which opens with the hour focused (9 AM)
    std::string dateKeys;  // on Alarm Date, which opens on 14 March; Action takes the day
    const char* timeButton;
    const char* dateButton;
    SystemTime stored;
  };
  const Case cases[] = {
      {"minute up twice, PM, the next day",
       std::string("press Right\n") + kTapUpArrow + kTapUpArrow +
           "press Right\npress Right\npress Action\n",
       "press Right\npress Action\n", "09:32PM", "03/15/2009", Moment(2009, 3, 15, 21, 32, 53)},
      {"12 AM is midnight", std::string(kTapUpArrow) + kTapUpArrow + kTapUpArrow,
       std::string("press Left\n") + kTapDateOk, "12:30AM", "03/13/2009",
       Moment(2009, 3, 13, 0, 30, 53)},
      {"12 PM is noon, Today",
       std::string(kTapUpArrow) + kTapUpArrow + kTapUpArrow +
           "press Right\npress Right\npress Right\npress Action\n",
       std::string("press Right\npress Right\n") + kTapToday, "12:30PM", "03/14/2009",
       Moment(2009, 3, 14, 12, 30, 53)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Close();
    std::filesystem::remove_all(dir_ / "device");
    SetUp();
    const std::string dumps =
        RunAlarm(std::string(kTapTimeButton) + "dump\n" + c.timeKeys + "dump\n" + kTapTimeOk +
                 kTapDateButton + "dump\n" + c.dateKeys + "dump\n" + kTapSetAlarm);
    EXPECT_THAT(dumps, HasSubstr("window \"Set Alarm Time\" class Dialog dialog 656"));
    EXPECT_THAT(dumps, HasSubstr("174 label \"Set Alarm Time\""));
    EXPECT_THAT(dumps, HasSubstr("1064 button \"09\" shown enabled unchecked focus"));
    EXPECT_THAT(dumps, HasSubstr("1065 button \"30\""));
    EXPECT_THAT(dumps, HasSubstr("window \"Set Alarm Date\" class Dialog dialog 368"));
    EXPECT_THAT(dumps, HasSubstr("1094 calendar \"2009-03-14\" shown enabled unchecked focus"));
    EXPECT_THAT(dumps, HasSubstr(std::string("122 button \"") + c.timeButton + "\""));
    EXPECT_THAT(dumps, HasSubstr(std::string("1084 button \"") + c.dateButton + "\""));
    EXPECT_EQ(Memo()->alarmTime, SystemTimeToFileTime(c.stored));
    EXPECT_EQ(Memo()->pending, SystemTimeToFileTime(c.stored) >= clock_.LocalFileTime());
    ASSERT_NE(Stored(), nullptr);
    EXPECT_EQ(Stored()->alarmTime, Memo()->alarmTime);
  }
}

TEST_F(HomeAlarmSet, TheTimeScreenMovesTheFocusOncePerPressAroundItsButtons) {
  // Right from the hour: minute, AM, PM, OK, Cancel and round; Left back; a held key
  // moves once.
  const std::string dumps = RunAlarm(std::string(kTapTimeButton) +
                                     "press Right\ndump\npress Right\ndump\npress Right\ndump\n"
                                     "key down Left\nkey down Left\nkey up Left\ndump\n"
                                     "press Left\npress Left\ndump\npress Up\ndump\n"
                                     "press Left\ndump\npress Left\ndump\npress Action\n" +
                                     kTapCancel);
  const std::vector<const char*> focused = {"1065", "1067", "1068", "1067",
                                            "1064", "1064", "1158", "1157"};
  std::size_t at = 0;
  for (const char* id : focused) {
    const std::size_t dump = dumps.find("window \"Set Alarm Time\"", at);
    ASSERT_NE(dump, std::string::npos) << id;
    const std::size_t end = dumps.find("\nend", dump);
    const std::string one = dumps.substr(dump, end - dump);
    const std::size_t focus = one.find(" focus");
    ASSERT_NE(focus, std::string::npos) << id;
    EXPECT_EQ(one.substr(one.rfind("\n  ", focus) + 3, 4), id);
    EXPECT_THAT(one, HasSubstr("1064 button \"09\"")) << "Up on the hour does nothing";
    at = end;
  }
  EXPECT_EQ(Memo()->alarmTime, 0u) << "Cancel on the time screen, then on Alarm Set";
}

TEST_F(HomeAlarmSet, CancelAfterChangesLeavesTheAlarmAsItWas) {
  GiveMemoAnAlarm(Moment(2009, 3, 16, 8, 0));
  const AlarmRecord before = *Memo();
  const std::string dumps =
      RunAlarm(std::string("press Up\n") + kTapDateButton + kTapToday + "dump\n" + kTapTimeButton +
               kTapUpArrow + kTapTimeOk + "dump\n" + kTapCancel);
  EXPECT_THAT(dumps, HasSubstr("1084 button \"03/14/2009\""));
  EXPECT_THAT(dumps, HasSubstr("122 button \"10:00AM\""));
  EXPECT_EQ(Memo()->alarmTime, before.alarmTime);
  EXPECT_EQ(Memo()->pending, before.pending);
  EXPECT_TRUE(Memo()->notificationSet);
  ASSERT_NE(Stored(), nullptr);
  EXPECT_EQ(Stored()->alarmTime, before.alarmTime);
  ASSERT_EQ(Registered().size(), 1u);
  EXPECT_EQ(SystemTimeToFileTime(Registered()[0]), before.alarmTime);
}

TEST_F(HomeAlarmSet, AnAlarmSetInThePastIsStoredButNotPendingNorScheduled) {
  // Right four times: the "yy" field; a year back.
  RunAlarm(std::string("press Right\npress Right\npress Right\npress Right\npress Down\n") +
           kTapSetAlarm);
  EXPECT_EQ(Memo()->alarmTime, SystemTimeToFileTime(Moment(2008, 3, 14, 9, 30, 53)));
  EXPECT_FALSE(Memo()->pending);
  ASSERT_NE(Stored(), nullptr);
  EXPECT_FALSE(Stored()->pending);
  EXPECT_TRUE(Registered().empty());
}

TEST_F(HomeAlarmSet, DeleteTakesTheAlarmAndItsNotificationAway) {
  GiveMemoAnAlarm(Moment(2009, 3, 16, 8, 0));
  const ObjectId id = Memo()->ObjectId();
  const std::string dumps = RunAlarm(std::string("dump\n") + kTapDelete);
  EXPECT_THAT(dumps, HasSubstr("122 button \"08:00AM\""));
  EXPECT_THAT(dumps, HasSubstr("1084 button \"03/16/2009\""));
  AlarmRecord stored;
  EXPECT_FALSE(Home().alarms().FindById(id, &stored));
  EXPECT_EQ(Memo()->alarmTime, 0u);
  EXPECT_FALSE(Memo()->pending);
  EXPECT_TRUE(Registered().empty());
  EXPECT_EQ(app_->settings().alarmNotificationHandle, 0);
}

// The key that opened the screen is released while the screen has the keyboard: the home
// screen does not hold on to it, so its OK ends the program at once afterwards.
TEST_F(HomeAlarmSet, TheKeyReleasedOnTheScreenIsNoLongerHeldAtHome) {
  ::testing::internal::CaptureStdout();
  std::string error;
  // The left soft key carries Alarm.
  ASSERT_TRUE(windows_->PlayScript(
      std::string("key down SoftLeft\ndump\nkey up SoftLeft\n") + kTapCancel, "alarm", &error))
      << error;
  int shown = 0;
  auto screen = Home().hooks.runAlarmSet;
  Home().hooks.runAlarmSet = [&](HomeScreen& home, AlarmRecord& entry) {
    const int result = screen(home, entry);
    ++shown;
    return result;
  };
  EXPECT_TRUE(RunUntil([&] { return shown == 1; }));
  const std::string dumps = ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(dumps, HasSubstr("dialog 356")) << "the Alarm Set screen opened";
  EXPECT_FALSE(Home().keyHeld());
  Home().Send(kMsgCommand, MakeCommandW(kCommandOk, kNotifyClicked));
  ui().ProcessEvents();
  EXPECT_FALSE(Home().IsCreated()) << "OK closed the home screen";
}

// What the home screen does with each result of the Alarm Set screen.
TEST_F(HomeAlarmSet, TheHomeScreenFollowsEveryResult) {
  struct Case {
    const char* what;
    int result;
    bool stored;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"set", kAlarmSetDone, true, {}},
      {"deleted", kAlarmDeleted, false, {}},
      {"cancelled", kAlarmSetCancelled, true, {}},
      {"not shown", 0, true, {"|Can't Set +"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Close();
    std::filesystem::remove_all(dir_ / "device");
    SetUp();
    GiveMemoAnAlarm(Moment(2009, 3, 16, 8, 0));
    Home().hooks.runAlarmSet = [&](HomeScreen&, AlarmRecord& entry) {
      EXPECT_EQ(&entry, Memo());
      // As the screen leaves it on Set Alarm: an hour later.
      if (c.result == kAlarmSetDone) entry.alarmTime += 36'000'000'000ull;
      return c.result;
    };
    Home().RunHomeFunction(HardwareButton::Button1);
    EXPECT_EQ(Stored() != nullptr, c.stored);
    const FileTime expected = SystemTimeToFileTime(Moment(2009, 3, 16, c.result == 3 ? 9 : 8, 0));
    if (c.stored) {
      EXPECT_EQ(Stored()->alarmTime, expected);
      ASSERT_EQ(Registered().size(), 1u);
      EXPECT_EQ(SystemTimeToFileTime(Registered()[0]), expected);
    } else {
      EXPECT_TRUE(Registered().empty());
    }
    EXPECT_EQ(Messages(), c.messages);
  }
}

// The screen on its own: the tutorial hook, and the program quitting under it.
class AlarmSetScreenAlone : public HomeAlarmSet {
 protected:
  int Show(const std::string& script, int* tutorials) {
    AlarmSetContext context;
    context.settings = &app_->settings();
    context.owner = &Home();
    if (tutorials) context.showTutorial = [tutorials] { ++*tutorials; };
    std::string error;
    if (!script.empty()) {
      EXPECT_TRUE(windows_->PlayScript(script, "alarm", &error)) << error;
    }
    return ShowAlarmSet(*platform_, context, *Memo());
  }
};

TEST_F(AlarmSetScreenAlone, TheTutorialButtonRunsItsHookAndNothingWithoutOne) {
  int tutorials = 0;
  EXPECT_EQ(Show(std::string(kTapTutorial) + kTapTutorial + kTapCancel + "quit\n", &tutorials),
            kAlarmSetCancelled);
  EXPECT_EQ(tutorials, 2);
}

TEST_F(AlarmSetScreenAlone, QuittingUnderTheScreenIsNoDelete) {
  GiveMemoAnAlarm(Moment(2009, 3, 16, 8, 0));
  EXPECT_EQ(Show("press Up\nquit\n", nullptr), kAlarmSetCancelled);
  EXPECT_EQ(Memo()->alarmTime, SystemTimeToFileTime(Moment(2009, 3, 16, 8, 0)));
}

TEST_F(AlarmSetScreenAlone, WithoutItsTemplateTheScreenIsNotShown) {
  Resources none;
  none.programName = u"Parlivox";
  ui().SetResources(&none);
  EXPECT_EQ(Show("", nullptr), 0);
  ui().SetResources(&resources_);
}

}  // namespace
}  // namespace plx::hometest
