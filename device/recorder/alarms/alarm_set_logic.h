// What the Alarm Set screen decides, without windows: the time it proposes, what its
// labels and buttons show, the Up/Down steps of its five fields (at most one per clock
// second), and what Set Alarm leaves in the record and the settings. The screen
// (alarm_set_screens.*) only shows it. User-interface thread.
#pragma once

#include <optional>
#include <string>

#include "common/alarm_record.h"
#include "common/preferences_record.h"
#include "platform/system.h"

namespace plx {

// The Alarm Set screen's results.
inline constexpr int kAlarmSetDone = 3;
inline constexpr int kAlarmDeleted = 2;
inline constexpr int kAlarmSetCancelled = 1;

// The five fields Up and Down change.
enum class AlarmField { kHour, kMinute, kMonth, kDay, kYear };

// Days of month in year: February has 29 when the year is divisible by 4.
int DaysInMonth(int year, int month);

// now rounded up to the next multiple of five minutes: a minute that is not a multiple
// keeps its seconds; one that is gains five minutes and loses its seconds; the hour and
// the calendar carry.
SystemTime ProposedAlarmTime(const SystemTime& now);

// The hour on a 12-hour face as the Alarm Set screen shows it: 0 to 11 "AM" (0 as "00"),
// 12 "PM", 13 to 23 less 12 "PM"; two digits.
std::u16string TwelveHourDigits(int hour);
std::u16string HalfOfDay(int hour);

// "[hh:mm AM, MM/DD/YYYY]" of now.
std::u16string CurrentTimeLabel(const SystemTime& now);

struct AlarmOptions {
  bool systemSound = false;
  bool vibrate = false;
  bool askBeforePlay = false;
};

class AlarmSetLogic {
 public:
  // record and settings outlive the logic; nothing is changed before SetAlarm.
  AlarmSetLogic(const Clock& clock, AlarmRecord& record, PreferencesRecord& settings);

  // The check boxes as the screen opens: the defaults of the settings.
  AlarmOptions InitialOptions() const;
  // The alarm being edited, always with a day that exists in its month.
  const SystemTime& alarm() const { return alarm_; }
  std::u16string NowText() const { return CurrentTimeLabel(clock_.LocalTime()); }
  // The time button: hh ":" mm followed by "AM"/"PM"; the date button MM "/" DD "/" YYYY.
  std::u16string TimeText() const;
  std::u16string DateText() const;

  // Up (or Down) on a field. False, changing nothing, when a step was already taken in
  // this clock second.
  bool Step(AlarmField field, bool up);

  // What the Set Alarm Time screen chose: the hour (0 to 23) and minute; the time button
  // then shows shownHour, the minute and half as they were on that screen.
  void SetTime(int hour, int minute, int shownHour, const std::u16string& half);
  // What the Alarm Date screen chose; the time of day stays.
  void SetDate(int year, int month, int day);

  // Set Alarm: the record takes the alarm moment, the options and pending (the moment
  // not earlier than now); the settings' defaults take the options. Gives kAlarmSetDone.
  int SetAlarm(const AlarmOptions& options);

 private:
  void LimitDay();

  const Clock& clock_;
  AlarmRecord& record_;
  PreferencesRecord& settings_;
  SystemTime alarm_;
  // The time button's text after the Set Alarm Time screen, until the next change.
  std::optional<std::u16string> chosenTimeText_;
  // The clock second of the last step taken.
  std::optional<FileTime> lastStepSecond_;
};

// The Set Alarm Time screen's face: an hour of 1 to 12, a minute and the half of the day.
enum class TimeField { kHour, kMinute };

class AlarmTimeLogic {
 public:
  // From the alarm's hour (0 to 23) and minute: 0 shows 12 "AM", 12 shows 12 "PM".
  AlarmTimeLogic(int hour, int minute);

  int shownHour() const { return hour_; }
  int minute() const { return minute_; }
  bool pm() const { return pm_; }
  std::u16string HourText() const;
  std::u16string MinuteText() const;
  std::u16string HalfText() const { return pm_ ? u"PM" : u"AM"; }

  // The up and down images: the hour wraps within 1 to 12, the minute within 0 to 59.
  void Up(TimeField field);
  void Down(TimeField field);
  void SetPm(bool pm) { pm_ = pm; }

  // OK: 12 "AM" is 0, an hour below 12 "PM" gains 12.
  int Hour24() const;

 private:
  int hour_;
  int minute_;
  bool pm_;
};

}  // namespace plx
