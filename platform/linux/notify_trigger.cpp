/*
 * Checks notification triggers and answers two questions about them: which command line the
 * program is given, and whether a registration does nothing but play a sound.
 * CheckNotificationTrigger goes from size and kind to the strings and then the times, and returns
 * at the first failure. The functions keep no state.
 */
#include "platform/notify.h"

namespace plx {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month indexes the table as month - 1, so it must already be 1 to 12; IsValidTime checks that
// before it calls here.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The range a file time can hold, as the handheld's own conversion accepts it.
bool IsValidTime(const SystemTime& t) {
  if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12) return false;
  if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return false;
  return t.hour < 24 && t.minute < 60 && t.second < 60 && t.milliseconds < 1000;
}

bool IsZero(const SystemTime& t) {
  return t.year == 0 && t.month == 0 && t.dayOfWeek == 0 && t.day == 0 && t.hour == 0 &&
         t.minute == 0 && t.second == 0 && t.milliseconds == 0;
}

}  // namespace

ErrorCode CheckNotificationTrigger(const NotificationTrigger& trigger) {
  if (trigger.size != kNotificationTriggerSize) return kErrorInvalidParameter;
  // A known kind that is not handled here gets kErrorNotSupported, an unknown number
  // kErrorInvalidParameter.
  if (trigger.kind != kNotificationTime && trigger.kind != kNotificationClassicTime)
    return trigger.kind == kNotificationEvent || trigger.kind == kNotificationPeriod
               ? kErrorNotSupported
               : kErrorInvalidParameter;
  const std::u16string& app = trigger.application;
  if (app.empty() || app.front() != u'\\' || app.find(u'\0') != std::u16string::npos)
    return kErrorInvalidParameter;
  if (trigger.arguments.find(u'\0') != std::u16string::npos) return kErrorInvalidParameter;
  if (!IsValidTime(trigger.startTime)) return kErrorInvalidParameter;
  // An all-zero end time passes as not given. One with just dayOfWeek set is not zero and fails on
  // its year 0.
  if (!IsZero(trigger.endTime) && !IsValidTime(trigger.endTime)) return kErrorInvalidParameter;
  return kErrorSuccess;
}

std::u16string NotificationCommandLine(const NotificationTrigger& trigger) {
  return trigger.kind == kNotificationClassicTime ? std::u16string(kAppRunToHandleNotification)
                                                  : trigger.arguments;
}

bool IsSoundOnly(const RegisteredNotification& notification) {
  return notification.user && notification.user->actionFlags == kNotificationActionSound;
}

}  // namespace plx
