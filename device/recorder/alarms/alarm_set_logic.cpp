/*
 * Does the arithmetic and text of editing an alarm's moment. AlarmSetLogic works on its own copy,
 * alarm_, which Step, SetTime and SetDate change and from which TimeText and DateText are made;
 * SetAlarm alone writes it to the record, with the options going to both record and settings.
 * AlarmTimeLogic holds a 12-hour face that is built from a 24-hour value and turned back by
 * Hour24.
 */
#include "recorder/alarms/alarm_set_logic.h"

#include <cstdio>

#include "platform/text.h"

namespace plx {
namespace {

// A file time counts units of 100 nanoseconds.
constexpr FileTime kTicksPerSecond = 10'000'000;
constexpr FileTime kTicksPerMinute = 60 * kTicksPerSecond;
// The years a file time holds with four digits.
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 9999;

// The precision is a minimum, not a limit: 7 gives "07", and a year such as 2024 comes out whole.
std::u16string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2d", value);
  return W(text);
}

std::u16string DateDigits(const SystemTime& t) {
  return TwoDigits(t.month) + u"/" + TwoDigits(t.day) + u"/" + TwoDigits(t.year);
}

// value wrapped into [low, high].
int Wrap(int value, int low, int high) {
  const int span = high - low + 1;
  // The remainder of a negative number is negative, so span is added before the second one:
  // Wrap(-1, 0, 23) goes from -1 to 23, and Wrap(13, 1, 12) gives 1.
  return low + ((value - low) % span + span) % span;
}

}  // namespace

int DaysInMonth(int year, int month) {
  switch (month) {
    case 2:
      return year % 4 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;
  }
}

SystemTime ProposedAlarmTime(const SystemTime& now) {
  int minute = now.minute;
  int second = now.second;
  if (minute % 5 != 0) {
    minute = (minute / 5 + 1) * 5;
  } else {
    minute += 5;
    second = 0;
  }
  // Reaching the next hour drops the seconds as well: 10:07:30 proposes 10:10:30, but 10:58:20
  // proposes 11:00:00.
  if (minute == 60) second = 0;
  SystemTime hourStart = now;
  hourStart.minute = 0;
  hourStart.second = 0;
  hourStart.milliseconds = 0;
  // Adding ticks to the start of the hour lets minute 60 carry into hour, day, month and year:
  // 23:57 on 31 December becomes 00:00 on 1 January.
  const FileTime proposed = SystemTimeToFileTime(hourStart) +
                            static_cast<FileTime>(minute) * kTicksPerMinute +
                            static_cast<FileTime>(second) * kTicksPerSecond;
  return FileTimeToSystemTime(proposed);
}

std::u16string TwelveHourDigits(int hour) {
  if (hour < 12) return TwoDigits(hour);
  if (hour == 12) return u"12";
  return TwoDigits(hour - 12);
}

std::u16string HalfOfDay(int hour) { return hour < 12 ? u"AM" : u"PM"; }

std::u16string CurrentTimeLabel(const SystemTime& now) {
  return u"[" + TwelveHourDigits(now.hour) + u":" + TwoDigits(now.minute) + u" " +
         HalfOfDay(now.hour) + u", " + DateDigits(now) + u"]";
}

AlarmSetLogic::AlarmSetLogic(const Clock& clock, AlarmRecord& record, PreferencesRecord& settings)
    : clock_(clock), record_(record), settings_(settings) {
  // A record without an alarm time gets the proposed one even when it claims to be
  // pending: a zero time is no moment to edit.
  if (record.alarmTime != 0) {
    alarm_ = FileTimeToSystemTime(record.alarmTime);
  } else {
    alarm_ = ProposedAlarmTime(clock.LocalTime());
  }
  alarm_.milliseconds = 0;
  LimitDay();
}

AlarmOptions AlarmSetLogic::InitialOptions() const {
  return {settings_.defaultSystemSound, settings_.defaultVibrate, settings_.defaultAskBeforePlay};
}

std::u16string AlarmSetLogic::TimeText() const {
  // The chosen text comes first because the two screens write midnight differently: "12" on the
  // time screen, "00" from TwelveHourDigits.
  if (chosenTimeText_) return *chosenTimeText_;
  return TwelveHourDigits(alarm_.hour) + u":" + TwoDigits(alarm_.minute) + HalfOfDay(alarm_.hour);
}

std::u16string AlarmSetLogic::DateText() const { return DateDigits(alarm_); }

void AlarmSetLogic::LimitDay() {
  const int days = DaysInMonth(alarm_.year, alarm_.month);
  if (alarm_.day > days) alarm_.day = static_cast<std::uint16_t>(days);
}

bool AlarmSetLogic::Step(AlarmField field, bool up) {
  const FileTime second = clock_.LocalFileTime() / kTicksPerSecond;
  // Whole seconds are compared for equality, so a clock set back does not block further steps; the
  // first step finds no stored second and passes.
  if (lastStepSecond_ && *lastStepSecond_ == second) return false;
  lastStepSecond_ = second;
  const int delta = up ? 1 : -1;
  switch (field) {
    case AlarmField::kHour:
      alarm_.hour = static_cast<std::uint16_t>(Wrap(alarm_.hour + delta, 0, 23));
      break;
    case AlarmField::kMinute: {
      int minute = alarm_.minute + 5 * delta;
      // The hour never carries. 57 goes up to 2, and anything below 5 goes down to 55.
      if (minute >= 60) minute -= 60;
      if (minute < 0) minute = 55;
      alarm_.minute = static_cast<std::uint16_t>(minute);
      break;
    }
    case AlarmField::kMonth:
      alarm_.month = static_cast<std::uint16_t>(Wrap(alarm_.month + delta, 1, 12));
      break;
    case AlarmField::kDay:
      alarm_.day = static_cast<std::uint16_t>(
          Wrap(alarm_.day + delta, 1, DaysInMonth(alarm_.year, alarm_.month)));
      break;
    case AlarmField::kYear: {
      const int year = alarm_.year + delta;
      // At either end the year stays put, yet the step still uses up its second and returns true.
      if (year >= kFirstYear && year <= kLastYear) alarm_.year = static_cast<std::uint16_t>(year);
      break;
    }
  }
  // A month or year step can leave a day that does not exist: 31 March up becomes 30 April, and
  // stepping back gives 30 March.
  LimitDay();
  chosenTimeText_.reset();
  return true;
}

void AlarmSetLogic::SetTime(int hour, int minute, int shownHour, const std::u16string& half) {
  alarm_.hour = static_cast<std::uint16_t>(hour);
  alarm_.minute = static_cast<std::uint16_t>(minute);
  chosenTimeText_ = TwoDigits(shownHour) + u":" + TwoDigits(minute) + half;
}

void AlarmSetLogic::SetDate(int year, int month, int day) {
  alarm_.year = static_cast<std::uint16_t>(year);
  alarm_.month = static_cast<std::uint16_t>(month);
  alarm_.day = static_cast<std::uint16_t>(day);
  LimitDay();
}

int AlarmSetLogic::SetAlarm(const AlarmOptions& options) {
  SystemTime moment = alarm_;
  moment.milliseconds = 0;
  // Step and SetDate change the date without updating dayOfWeek, so the old value may no longer
  // fit.
  moment.dayOfWeek = 0;
  const FileTime alarmTime = SystemTimeToFileTime(moment);
  record_.systemSound = options.systemSound;
  record_.vibrate = options.vibrate;
  record_.askBeforePlay = options.askBeforePlay;
  settings_.defaultSystemSound = options.systemSound;
  settings_.defaultVibrate = options.vibrate;
  settings_.defaultAskBeforePlay = options.askBeforePlay;
  record_.pending = clock_.LocalFileTime() <= alarmTime;
  record_.alarmTime = alarmTime;
  return kAlarmSetDone;
}

AlarmTimeLogic::AlarmTimeLogic(int hour, int minute) : minute_(minute), pm_(hour >= 12) {
  if (hour == 0)
    hour_ = 12;
  else if (hour > 12)
    hour_ = hour - 12;
  else
    hour_ = hour;
}

std::u16string AlarmTimeLogic::HourText() const { return TwoDigits(hour_); }
std::u16string AlarmTimeLogic::MinuteText() const { return TwoDigits(minute_); }

// Wrapping leaves the half of the day alone: 11 AM goes up to 12 AM, which Hour24 reads as 0.
void AlarmTimeLogic::Up(TimeField field) {
  if (field == TimeField::kHour)
    hour_ = Wrap(hour_ + 1, 1, 12);
  else
    minute_ = Wrap(minute_ + 1, 0, 59);
}

void AlarmTimeLogic::Down(TimeField field) {
  if (field == TimeField::kHour)
    hour_ = Wrap(hour_ - 1, 1, 12);
  else
    minute_ = Wrap(minute_ - 1, 0, 59);
}

// Undoes the constructor's split: 15 was shown as 3 PM and returns as 3 + 12. Noon and the morning
// hours 1 to 11 need no change.
int AlarmTimeLogic::Hour24() const {
  if (hour_ == 12 && !pm_) return 0;
  if (hour_ < 12 && pm_) return hour_ + 12;
  return hour_;
}

}  // namespace plx
