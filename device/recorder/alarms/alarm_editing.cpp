/*
 * Carries a change to one recording's alarm through a fixed order: release the notification the
 * record holds, write or delete its stored copy, then let ScheduleNextAlarm choose again. SetAlarm
 * fills in the record and hands over to StoreAlarm, while DeleteAlarm runs its own sequence with
 * the same first and last steps.
 */
#include "recorder/alarms/alarm_editing.h"

#include "common/alarm_notification.h"
#include "recorder/alarms/alarm_schedule.h"

namespace plx {
namespace {

void ReleaseNotification(const Platform& platform, AlarmRecord* record,
                         PreferencesRecord& settings) {
  // The handle in settings is shared by all alarms, so a record without the flag must leave it
  // alone or it would silence another recording's alarm.
  if (!record->notificationSet) return;
  ClearAlarmNotification(platform, settings.alarmNotificationHandle);
  settings.alarmNotificationHandle = 0;
  record->notificationSet = false;
}

}  // namespace

bool StoreAlarm(const Platform& platform, RecordList& list, AlarmRecord* record,
                AlarmDatabase& alarms, PreferencesRecord& settings) {
  ReleaseNotification(platform, record, settings);
  bool written = alarms.Write(record);
  // Scheduling runs even after a failed write; the two results are joined only afterwards.
  bool scheduled = ScheduleNextAlarm(platform, list, alarms, settings);
  return written && scheduled;
}

bool SetAlarm(const Platform& platform, RecordList& list, AlarmRecord* record,
              const AlarmChoice& choice, AlarmDatabase& alarms, PreferencesRecord& settings) {
  record->alarmTime = choice.alarmTime;
  record->systemSound = choice.systemSound;
  record->vibrate = choice.vibrate;
  record->askBeforePlay = choice.askBeforePlay;
  // A time equal to the current one is still pending, as in ScheduleNextAlarm's own test.
  record->pending = choice.alarmTime >= platform.clock->LocalFileTime();
  return StoreAlarm(platform, list, record, alarms, settings);
}

bool DeleteAlarm(const Platform& platform, RecordList& list, AlarmRecord* record,
                 AlarmDatabase& alarms, PreferencesRecord& settings) {
  ReleaseNotification(platform, record, settings);
  record->ClearAlarm();
  bool deleted = alarms.Delete(record);
  bool scheduled = ScheduleNextAlarm(platform, list, alarms, settings);
  return deleted && scheduled;
}

}  // namespace plx
