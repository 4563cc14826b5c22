// What the Alarm Set screen decides without its windows: the proposed time and its carries,
// the texts it shows, the field steps with their wraps and the month-length rule, one step
// per clock second, the 12/24-hour face of Set Alarm Time, and what Set Alarm leaves.
#include "recorder/alarms/alarm_set_logic.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "fake_clock.h"
#include "moments.h"
#include "platform/text.h"

namespace plx {
namespace {

using testing::Moment;

// Fixed-width text lets a failed check show both moments in readable form. With a four-digit year
// it takes 19 characters, well within the buffer.
std::string Text(const SystemTime& t) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

// A single carry may run through all the fields: 23:57 on 31 December rounds to minute 60, which
// gives hour 24, then the next day, month and year, so 2010-01-01 00:00:00.
TEST(ProposedAlarmTime, RoundsUpToTheNextFiveMinutesAndCarriesThroughTheCalendar) {
  struct Case {
    SystemTime now;
    const char* proposed;
  };
  const Case cases[] = {
      {Moment(2009, 3, 14, 10, 3, 27), "2009-03-14 10:05:27"},  // seconds stay
      {Moment(2009, 3, 14, 10, 5, 27), "2009-03-14 10:10:00"},  // a multiple: +5, seconds go
      {Moment(2009, 3, 14, 10, 0, 0), "2009-03-14 10:05:00"},
      {Moment(2009, 3, 14, 10, 58, 30), "2009-03-14 11:00:00"},  // 60: next hour, seconds go
      {Moment(2009, 3, 14, 10, 55, 12), "2009-03-14 11:00:00"},
      {Moment(2009, 12, 31, 23, 57, 0), "2010-01-01 00:00:00"},
      {Moment(2009, 12, 31, 23, 55, 40), "2010-01-01 00:00:00"},
      {Moment(2008, 2, 28, 23, 59, 59), "2008-02-29 00:00:00"},  // leap year
      {Moment(2009, 2, 28, 23, 59, 59), "2009-03-01 00:00:00"},
  };
  // The two February rows differ only in the year, so the leap year alone decides between 29
  // February and 1 March.
  for (const Case& c : cases) EXPECT_EQ(Text(ProposedAlarmTime(c.now)), c.proposed) << Text(c.now);
}

// In these texts midnight is hour 00 with AM, not 12, while noon stays 12 with PM and 13 becomes
// 01. The face of Set Alarm Time, tested further down, shows midnight as 12.
TEST(AlarmSetTexts, TwelveHourFaceOfTheLabelAndTheTimeButton) {
  struct Case {
    int hour;
    int minute;
    const char* label;
    const char* button;
  };
  const Case cases[] = {
      {0, 7, "[00:07 AM, 03/04/2009]", "00:07AM"},   {9, 30, "[09:30 AM, 03/04/2009]", "09:30AM"},
      {11, 59, "[11:59 AM, 03/04/2009]", "11:59AM"}, {12, 0, "[12:00 PM, 03/04/2009]", "12:00PM"},
      {13, 5, "[01:05 PM, 03/04/2009]", "01:05PM"},  {23, 45, "[11:45 PM, 03/04/2009]", "11:45PM"},
  };
  for (const Case& c : cases) {
    // Month 3 and day 4 differ, so the expected 03/04/2009 also fixes the month before the day.
    const SystemTime t = Moment(2009, 3, 4, c.hour, c.minute);
    EXPECT_EQ(N(CurrentTimeLabel(t)), c.label);
    testing::FakeClock clock(t);
    AlarmRecord record;
    // pending stays false here, because a time in the record is enough for the logic to open on
    // it. A proposal made from the same clock would show 00:10 in the first case instead of 00:07.
    record.alarmTime = SystemTimeToFileTime(t);
    PreferencesRecord settings;
    AlarmSetLogic logic(clock, record, settings);
    EXPECT_EQ(N(logic.TimeText()), c.button) << c.hour;
    EXPECT_EQ(N(logic.DateText()), "03/04/2009");
  }
}

// The logic is built on the fixture's own clock, record and settings, so a test moves the clock
// through clock_ and reads what SetAlarm leaves in record_ and settings_.
class AlarmSetLogicTest : public ::testing::Test {
 protected:
  // The clock at 09:26:53 on 14 March 2009; a record with an alarm at start.
  std::unique_ptr<AlarmSetLogic> Editing(const SystemTime& start) {
    // This overwrites the shared record, so a second call within a test replaces the alarm of the
    // first.
    record_.alarmTime = SystemTimeToFileTime(start);
    record_.pending = true;
    return std::make_unique<AlarmSetLogic>(clock_, record_, settings_);
  }
  // The next step in a later clock second.
  bool StepLater(AlarmSetLogic& logic, AlarmField field, bool up) {
    // Without this second the limit of one step per clock second would refuse the step whenever
    // another had just been made.
    clock_.AdvanceMs(1000);
    return logic.Step(field, up);
  }

  testing::FakeClock clock_;
  AlarmRecord record_;
  PreferencesRecord settings_;
};

TEST_F(AlarmSetLogicTest, OpensOnTheRecordsAlarmOrProposesOne) {
  auto stored = Editing(Moment(2009, 5, 1, 7, 42, 10));
  // A stored alarm is taken as it is: minute 42 is not rounded to a multiple of five.
  EXPECT_EQ(Text(stored->alarm()), "2009-05-01 07:42:10");

  AlarmRecord fresh;
  AlarmSetLogic proposed(clock_, fresh, settings_);
  // The clock's 09:26:53 goes up to minute 30, and since 26 is no multiple of five the seconds
  // stay.
  EXPECT_EQ(Text(proposed.alarm()), "2009-03-14 09:30:53");

  // A record that says pending but has no time is no moment to edit.
  AlarmRecord pendingWithoutTime;
  // The missing time decides, not the pending flag, so the result is the same proposal as for a
  // fresh record.
  pendingWithoutTime.pending = true;
  AlarmSetLogic odd(clock_, pendingWithoutTime, settings_);
  EXPECT_EQ(Text(odd.alarm()), "2009-03-14 09:30:53");
}

// A field wraps without carrying into the next one: minute 55 up stays in hour 10, hour 23 up
// stays on the 14th, and month 12 up stays in 2009.
TEST_F(AlarmSetLogicTest, EachFieldStepsAndWraps) {
  struct Case {
    const char* what;
    SystemTime start;
    AlarmField field;
    bool up;
    const char* after;
  };
  // Minutes move by five, and the two directions wrap differently. Up from 58 gives 63 and so 03,
  // keeping the remainder; down from 3 would go below zero and lands on 55, not on 58.
  const Case cases[] = {
      {"hour up", Moment(2009, 3, 14, 10, 0), AlarmField::kHour, true, "2009-03-14 11:00:00"},
      {"hour 23 up", Moment(2009, 3, 14, 23, 0), AlarmField::kHour, true, "2009-03-14 00:00:00"},
      {"hour 0 down", Moment(2009, 3, 14, 0, 0), AlarmField::kHour, false, "2009-03-14 23:00:00"},
      {"minute up", Moment(2009, 3, 14, 10, 5), AlarmField::kMinute, true, "2009-03-14 10:10:00"},
      {"minute 55 up", Moment(2009, 3, 14, 10, 55), AlarmField::kMinute, true,
       "2009-03-14 10:00:00"},
      {"minute 58 up", Moment(2009, 3, 14, 10, 58), AlarmField::kMinute, true,
       "2009-03-14 10:03:00"},
      {"minute 3 down", Moment(2009, 3, 14, 10, 3), AlarmField::kMinute, false,
       "2009-03-14 10:55:00"},
      {"minute 10 down", Moment(2009, 3, 14, 10, 10), AlarmField::kMinute, false,
       "2009-03-14 10:05:00"},
      {"month 12 up", Moment(2009, 12, 14, 10, 0), AlarmField::kMonth, true, "2009-01-14 10:00:00"},
      {"month 1 down", Moment(2009, 1, 14, 10, 0), AlarmField::kMonth, false,
       "2009-12-14 10:00:00"},
      {"day 31 up", Moment(2009, 1, 31, 10, 0), AlarmField::kDay, true, "2009-01-01 10:00:00"},
      {"day 30 up in April", Moment(2009, 4, 30, 10, 0), AlarmField::kDay, true,
       "2009-04-01 10:00:00"},
      {"day 1 down in a leap February", Moment(2008, 2, 1, 10, 0), AlarmField::kDay, false,
       "2008-02-29 10:00:00"},
      {"day 1 down in February", Moment(2009, 2, 1, 10, 0), AlarmField::kDay, false,
       "2009-02-28 10:00:00"},
      {"year up", Moment(2009, 3, 14, 10, 0), AlarmField::kYear, true, "2010-03-14 10:00:00"},
      {"year down", Moment(2009, 3, 14, 10, 0), AlarmField::kYear, false, "2008-03-14 10:00:00"},
      {"leap day, year up", Moment(2008, 2, 29, 10, 0), AlarmField::kYear, true,
       "2009-02-28 10:00:00"},
      {"month up from 31 January, leap year", Moment(2008, 1, 31, 10, 0), AlarmField::kMonth, true,
       "2008-02-29 10:00:00"},
      {"month up from 31 January", Moment(2009, 1, 31, 10, 0), AlarmField::kMonth, true,
       "2009-02-28 10:00:00"},
      {"month down from 31 May", Moment(2009, 5, 31, 10, 0), AlarmField::kMonth, false,
       "2009-04-30 10:00:00"},
  };
  // The day wraps at the length of its month, so day 1 down gives 29 in February 2008 and 28 in
  // 2009. A month or year step keeps the day if the new month has it and otherwise cuts it to the
  // last one, as 31 May down gives 30 April.
  for (const Case& c : cases) {
    auto logic = Editing(c.start);
    EXPECT_TRUE(StepLater(*logic, c.field, c.up)) << c.what;
    EXPECT_EQ(Text(logic->alarm()), c.after) << c.what;
  }
}

TEST_F(AlarmSetLogicTest, ADayLimitedByTheMonthShowsOnTheDateButton) {
  // February 2008 has 29 days, so the first step cuts the 31st to the 29th. The cut changes the
  // day itself and not just the text, which the second step shows.
  auto logic = Editing(Moment(2008, 1, 31, 10, 0));
  StepLater(*logic, AlarmField::kMonth, true);
  EXPECT_EQ(N(logic->DateText()), "02/29/2008");
  // The day stays limited: back in March it is the 29th, not the 31st again.
  StepLater(*logic, AlarmField::kMonth, true);
  EXPECT_EQ(N(logic->DateText()), "03/29/2008");
}

TEST_F(AlarmSetLogicTest, AtMostOneStepPerClockSecond) {
  auto logic = Editing(Moment(2009, 3, 14, 10, 0));
  // Starting on a whole second makes the edge exact: 999 ms later it is still 09:26:53, and one
  // more millisecond makes it 09:26:54.
  clock_.Set(Moment(2009, 3, 14, 9, 26, 53));
  EXPECT_TRUE(logic->Step(AlarmField::kHour, true));
  EXPECT_FALSE(logic->Step(AlarmField::kHour, true)) << "same second";
  clock_.AdvanceMs(999);
  EXPECT_FALSE(logic->Step(AlarmField::kMinute, true)) << "still the same second, any field";
  // Only the first step counted. The two refused ones changed neither the hour nor the minute.
  EXPECT_EQ(Text(logic->alarm()), "2009-03-14 11:00:00");
  clock_.AdvanceMs(1);
  EXPECT_TRUE(logic->Step(AlarmField::kHour, true)) << "the next second";
  EXPECT_EQ(Text(logic->alarm()), "2009-03-14 12:00:00");
}

// File times begin in 1601, and 9999 is the last year with four digits. A step against either end
// returns true like any other, but the year stays put.
TEST_F(AlarmSetLogicTest, TheYearStaysWithinFourDigitFileTimes) {
  auto early = Editing(Moment(1601, 6, 1, 10, 0));
  EXPECT_TRUE(StepLater(*early, AlarmField::kYear, false));
  EXPECT_EQ(early->alarm().year, 1601);
  auto late = Editing(Moment(9999, 6, 1, 10, 0));
  EXPECT_TRUE(StepLater(*late, AlarmField::kYear, true));
  EXPECT_EQ(late->alarm().year, 9999);
}

TEST_F(AlarmSetLogicTest, SetAlarmLeavesTimeOptionsPendingAndDefaults) {
  struct Case {
    const char* what;
    SystemTime alarm;
    bool pending;
  };
  // The clock stands at 09:26:53 on 14 March 2009.
  const Case cases[] = {
      {"tomorrow", Moment(2009, 3, 15, 8, 0), true},
      {"a minute ago", Moment(2009, 3, 14, 9, 25, 53), false},
      {"now", Moment(2009, 3, 14, 9, 26, 53), true},
      {"last year", Moment(2008, 3, 14, 9, 30), false},
  };
  for (const Case& c : cases) {
    // The cases share the fixture's members, so both records start afresh and nothing set by one
    // case carries over.
    record_ = AlarmRecord{};
    settings_ = PreferencesRecord{};
    // Starting from true shows that an option switched off is written to the defaults too, and not
    // only those switched on.
    settings_.defaultSystemSound = true;
    auto logic = Editing(c.alarm);
    // The flag starts as the opposite of the expected value, so a SetAlarm that left it alone
    // would fail.
    record_.pending = !c.pending;  // the screen decides it afresh
    EXPECT_EQ(logic->SetAlarm({false, true, true}), kAlarmSetDone);
    EXPECT_EQ(record_.alarmTime, SystemTimeToFileTime(c.alarm)) << c.what;
    // The whole moment is compared with the clock, and equal counts as pending. The case of last
    // year has a later time of day, 09:30 against 09:26:53, yet it has passed.
    EXPECT_EQ(record_.pending, c.pending) << c.what;
    EXPECT_FALSE(record_.systemSound);
    EXPECT_TRUE(record_.vibrate);
    EXPECT_TRUE(record_.askBeforePlay);
    // The chosen options also become the defaults, which InitialOptions offers the next time.
    EXPECT_FALSE(settings_.defaultSystemSound);
    EXPECT_TRUE(settings_.defaultVibrate);
    EXPECT_TRUE(settings_.defaultAskBeforePlay);
  }
}

TEST_F(AlarmSetLogicTest, TheOptionsStartAsTheDefaultsAndNothingChangesBeforeSetAlarm) {
  settings_.defaultSystemSound = true;
  settings_.defaultAskBeforePlay = true;
  record_.fileName = u"memo.WAV";
  auto logic = Editing(Moment(2009, 3, 20, 10, 0));
  // The copy is taken after Editing has put its alarm in the record, so the checks below see only
  // what the edits do.
  const AlarmRecord before = record_;
  const AlarmOptions options = logic->InitialOptions();
  // The options come from the settings: the record's own systemSound is still false at this point.
  EXPECT_TRUE(options.systemSound);
  EXPECT_FALSE(options.vibrate);
  EXPECT_TRUE(options.askBeforePlay);
  StepLater(*logic, AlarmField::kHour, true);
  StepLater(*logic, AlarmField::kDay, false);
  // Hour 0 is the 24-hour value, while 12 and AM are what the time screen showed for it.
  logic->SetTime(0, 15, 12, u"AM");
  logic->SetDate(2010, 1, 2);
  // Steps, SetTime and SetDate work on the moment held by the logic. The record changes only with
  // SetAlarm, so leaving the screen without it keeps the old alarm.
  EXPECT_EQ(record_.alarmTime, before.alarmTime);
  EXPECT_EQ(record_.pending, before.pending);
  EXPECT_EQ(record_.systemSound, before.systemSound);
}

TEST_F(AlarmSetLogicTest, TheChosenTimeShowsAsTheTimeScreenShowedItUntilTheNextStep) {
  auto logic = Editing(Moment(2009, 3, 20, 10, 0, 30));
  logic->SetTime(0, 15, 12, u"AM");
  // The text uses the hour and half as they were passed in. Made from hour 0 it would read
  // 00:15AM.
  EXPECT_EQ(N(logic->TimeText()), "12:15AM");
  EXPECT_EQ(Text(logic->alarm()), "2009-03-20 00:15:30") << "the seconds stay";
  StepLater(*logic, AlarmField::kMinute, true);
  // The step moves minute 15 to 20 and builds the text from the 24-hour value again, so midnight
  // is back to 00.
  EXPECT_EQ(N(logic->TimeText()), "00:20AM");
  // SetDate limits the day as the steps do: 31 February 2009 becomes the 28th.
  logic->SetDate(2009, 2, 31);
  EXPECT_EQ(N(logic->DateText()), "02/28/2009");
}

// Hours 0 and 12 both show as 12, so only the half of the day tells them apart on the way back.
// The others show the remainder after 12, as 19 gives 7.
TEST(AlarmTimeLogic, TheFaceOfEachHourAndTheHourItGivesBack) {
  struct Case {
    int hour24;
    int shown;
    const char* half;
  };
  const Case cases[] = {{0, 12, "AM"}, {1, 1, "AM"},  {11, 11, "AM"}, {12, 12, "PM"},
                        {13, 1, "PM"}, {19, 7, "PM"}, {23, 11, "PM"}};
  for (const Case& c : cases) {
    AlarmTimeLogic time(c.hour24, 30);
    EXPECT_EQ(time.shownHour(), c.shown) << c.hour24;
    EXPECT_EQ(N(time.HalfText()), c.half) << c.hour24;
    EXPECT_EQ(time.Hour24(), c.hour24) << "round trip of " << c.hour24;
  }
}

TEST(AlarmTimeLogic, OkGivesTheTwentyFourHourHour) {
  struct Case {
    int shown;
    bool pm;
    int hour24;
  };
  const Case cases[] = {
      {12, false, 0}, {12, true, 12}, {7, true, 19}, {7, false, 7}, {1, true, 13}};
  // The hour is reached with the arrow alone, which ends because it runs round all twelve: from 9
  // it takes 3 steps to 12 and 10 steps to 7. Setting the half afterwards makes the result
  // independent of where the arrow passed 12.
  for (const Case& c : cases) {
    AlarmTimeLogic time(9, 0);
    while (time.shownHour() != c.shown) time.Up(TimeField::kHour);
    time.SetPm(c.pm);
    // AM turns 12 into 0 and PM leaves it at 12; any other hour gains 12 in the afternoon, so 7 PM
    // is 19.
    EXPECT_EQ(time.Hour24(), c.hour24) << c.shown << (c.pm ? " PM" : " AM");
  }
}

TEST(AlarmTimeLogic, TheArrowsWrapTheHourAndTheMinute) {
  AlarmTimeLogic time(12, 59);  // 12 PM
  // The shown hour runs from 1 to 12 with no 0, so 12 is followed by 1, and going down from 1
  // leads through 12 to 11.
  time.Up(TimeField::kHour);
  EXPECT_EQ(time.shownHour(), 1);
  time.Down(TimeField::kHour);
  time.Down(TimeField::kHour);
  EXPECT_EQ(time.shownHour(), 11);
  time.Up(TimeField::kHour);
  EXPECT_EQ(time.shownHour(), 12);
  // On this screen the minute moves by one, not by five as on Alarm Set, so 59 goes to 00 and
  // back.
  time.Up(TimeField::kMinute);
  EXPECT_EQ(N(time.MinuteText()), "00");
  time.Down(TimeField::kMinute);
  EXPECT_EQ(time.minute(), 59);
  AlarmTimeLogic early(1, 5);
  // Values below ten are padded to two digits in the texts.
  EXPECT_EQ(N(early.HourText()), "01");
  EXPECT_EQ(N(early.MinuteText()), "05");
  EXPECT_FALSE(early.pm()) << "the arrows leave the half of the day";
}

}  // namespace
}  // namespace plx
