// The alarm player's start-up decisions: the start reason from the command line, the
// hand-over to a running copy, and the window a copy shows.
#include "alarmplayer/alarm_player_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alarmplayer/running_copy.h"

namespace plx {
namespace {

// Notes each step; the running copy turns up at the look given (0: never).
class NotingHost : public AlarmPlayerHost {
 public:
  bool CreateStartMutex() override {
    steps.push_back("mutex");
    return mutexCreated;
  }
  void RescheduleAlarms() override { steps.push_back("reschedule"); }
  // Counts the looks and finds the copy from the given one onwards: with copyAtLook 3 the first
  // two looks return 0 and the third returns kCopy. 0 has to be tested by itself, since looks >= 0
  // would otherwise hold at once.
  WindowHandle LookForRunningCopy() override {
    ++looks;
    steps.push_back("look");
    return copyAtLook != 0 && looks >= copyAtLook ? kCopy : 0;
  }
  void PauseBeforeNextLook() override { steps.push_back("pause"); }
  void SwitchDisplayOn() override { steps.push_back("display on"); }
  // The handle itself is not noted, only whether it is the one the look returned, so a start that
  // posts to some other window gives a different step.
  void PostPlayDueAlarm(WindowHandle copy) override {
    steps.push_back(copy == kCopy ? "post 1035 to the copy" : "post 1035 elsewhere");
  }
  void ShowPlaybackWindow() override { steps.push_back("playback window"); }
  void ShowMainWindow() override { steps.push_back("main window"); }

  // Wider than 32 bits on purpose of the value: a handle cut to 32 bits on its way would arrive as
  // 1 and be noted as "elsewhere".
  static constexpr WindowHandle kCopy = 0x1234'0000'0001;
  bool mutexCreated = true;
  int copyAtLook = 0;
  int looks = 0;
  std::vector<std::string> steps;
};

using Steps = std::vector<std::string>;

// The words are searched for anywhere in the command line, so text before or after them does no
// harm. What decides between two words is the order of the search, not their order in the line.
TEST(StartReason, TheFirstWordFoundInTheSearchOrderDecides) {
  struct Case {
    std::u16string commandLine;
    StartReason reason;
  };
  const Case cases[] = {
      {u"AppRunToHandleNotification", StartReason::kAlarm},
      {u"-x AppRunToHandleNotification tail", StartReason::kAlarm},
      {u"AppRunAfterTimeChange", StartReason::kTimeChange},
      {u"AppRunAfterTzChange", StartReason::kTimeZoneChange},
      // Both words: the time zone is looked for first, then the clock, then the alarm.
      {u"AppRunToHandleNotification AppRunAfterTimeChange", StartReason::kTimeChange},
      {u"AppRunAfterTimeChange AppRunAfterTzChange", StartReason::kTimeZoneChange},
      {u"", StartReason::kUser},
      {u"apprunToHandleNotification", StartReason::kUser},  // the search keeps case
      {u"AppRunToHandle", StartReason::kUser},
  };
  for (const Case& c : cases) {
    // The command lines hold only ASCII characters, so copying them one by one into a narrow
    // string gives a readable message.
    EXPECT_EQ(StartReasonOf(c.commandLine), c.reason)
        << std::string(c.commandLine.begin(), c.commandLine.end());
  }
}

// The mutex always comes first. After it, a time change reschedules without looking for a copy,
// even where one would be found at the first look. An alarm or a user start looks first. The
// display is switched on only for an alarm, before the window is shown or the message posted.
TEST(AlarmPlayerStart, EachStartTakesItsSteps) {
  struct Case {
    const char* what;
    std::u16string commandLine;
    bool mutexCreated;
    int copyAtLook;
    StartOutcome outcome;
    Steps steps;
  };
  // Three looks have only two pauses between them: after the last look there is nothing more to
  // wait for. The same list serves when the copy turns up at the third look and when it never
  // does.
  const Steps threeLooks = {"look", "pause", "look", "pause", "look"};
  // The first list is taken by value, so joining leaves threeLooks as it is for the other cases.
  auto with = [](Steps head, const Steps& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const Case cases[] = {
      {"a clock change reschedules and ends",
       u"AppRunAfterTimeChange",
       true,
       1,
       StartOutcome::kRescheduled,
       {"mutex", "reschedule"}},
      {"a time-zone change reschedules and ends",
       u"AppRunAfterTzChange",
       true,
       0,
       StartOutcome::kRescheduled,
       {"mutex", "reschedule"}},
      {"an alarm with no copy running plays it here", u"AppRunToHandleNotification", true, 0,
       StartOutcome::kPlaybackWindow,
       with(with({"mutex"}, threeLooks), {"display on", "playback window"})},
      {"an alarm hands over to a running copy",
       u"AppRunToHandleNotification",
       true,
       1,
       StartOutcome::kLeftToRunningCopy,
       {"mutex", "look", "display on", "post 1035 to the copy"}},
      {"a copy found at the third look", u"AppRunToHandleNotification", true, 3,
       StartOutcome::kLeftToRunningCopy,
       with(with({"mutex"}, threeLooks), {"display on", "post 1035 to the copy"})},
      {"a user start with no copy shows the main window", u"", true, 0, StartOutcome::kMainWindow,
       with(with({"mutex"}, threeLooks), {"main window"})},
      {"a user start beside a running copy ends quietly",
       u"",
       true,
       2,
       StartOutcome::kLeftToRunningCopy,
       {"mutex", "look", "pause", "look"}},
      // No mutex: the command line alone decides, whatever runs.
      {"no mutex, an alarm: the playback window",
       u"AppRunToHandleNotification",
       false,
       1,
       StartOutcome::kPlaybackWindow,
       {"mutex", "playback window"}},
      {"no mutex, a clock change: the main window",
       u"AppRunAfterTimeChange",
       false,
       1,
       StartOutcome::kMainWindow,
       {"mutex", "main window"}},
  };
  for (const Case& c : cases) {
    // Each case needs a new host, because looks and steps only ever grow.
    NotingHost host;
    host.mutexCreated = c.mutexCreated;
    host.copyAtLook = c.copyAtLook;
    EXPECT_EQ(RunAlarmPlayerStart(c.commandLine, host), c.outcome) << c.what;
    EXPECT_EQ(host.steps, c.steps) << c.what;
  }
}

// Each window gives its handle, its program's file, its class and its title. A match needs the
// class "Dialog" and the same file name after the last slash or backslash, whatever the case of
// the letters. The folder and the title play no part: an empty title still matches, and the title
// "PlxAlarm" on another program's dialog does not help.
TEST(FindRunningCopy, TakesTheFirstDialogOfAProgramOfTheSameFileName) {
  const std::u16string self = u"/opt/parlivox/bin/PlxAlarm";
  struct Case {
    const char* what;
    std::vector<ProgramWindow> windows;
    WindowHandle found;
  };
  const Case cases[] = {
      {"nothing runs", {}, 0},
      {"the copy's dialog", {{7, u"/opt/parlivox/bin/PlxAlarm", u"Dialog", u"PlxAlarm"}}, 7},
      {"same name in another folder, other case",
       {{7, u"\\Windows\\PLXALARM", u"Dialog", u"PlxAlarm"}},
       7},
      {"a window of another class is passed over",
       {{5, u"/opt/parlivox/bin/PlxAlarm", u"Main", u"PlxAlarm"},
        {6, u"/opt/parlivox/bin/PlxAlarm", u"Dialog", u""}},
       6},
      {"another program's dialog, even titled PlxAlarm",
       {{4, u"/opt/parlivox/bin/Parlivox", u"Dialog", u"PlxAlarm"}},
       0},
      {"a name that only begins alike", {{4, u"/bin/PlxAlarm2", u"Dialog", u"PlxAlarm"}}, 0},
      {"the first of two copies",
       {{8, u"/x/PlxAlarm", u"Dialog", u"PlxAlarm"}, {9, u"/y/plxalarm", u"Dialog", u"PlxAlarm"}},
       8},
  };
  for (const Case& c : cases) EXPECT_EQ(FindRunningCopyIn(c.windows, self), c.found) << c.what;
  // The same windows gave 7 above. With an empty name of its own the program must find no copy
  // rather than match something by chance.
  EXPECT_EQ(FindRunningCopyIn(cases[1].windows, u""), 0u) << "a program that cannot tell its file";
  EXPECT_EQ(ProgramFileName(u"\\Windows\\PlxAlarm.exe"), u"PlxAlarm.exe");
  EXPECT_EQ(ProgramFileName(u"PlxAlarm.exe"), u"PlxAlarm.exe");
}

}  // namespace
}  // namespace plx
