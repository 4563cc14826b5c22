// Setting and deleting the alarm of one recording, as the Alarm Set screen does it:
// store the change, then schedule the next alarm. record is an entry of list; the other
// arguments are those of ScheduleNextAlarm. User-interface thread.
#pragma once

#include "common/alarm_database.h"
#include "common/preferences_record.h"
#include "platform/context.h"

namespace plx {

struct AlarmChoice {
  FileTime alarmTime = 0;  // local wall-clock time
  bool systemSound = false;
  bool vibrate = false;
  bool askBeforePlay = false;
};

// Gives record the chosen time and options; it is pending when the time is not in the
// past. When record held the notification, that is cleared first, so a moved alarm never
// goes off at its old time. Writes record, then ScheduleNextAlarm. False when either fails.
bool SetAlarm(const Platform& platform, RecordList& list, AlarmRecord* record,
              const AlarmChoice& choice, AlarmDatabase& alarms, PreferencesRecord& settings);

// Takes the alarm off record: clears the notification when record held it, deletes the
// stored record (record stays in list without an alarm), then ScheduleNextAlarm.
bool DeleteAlarm(const Platform& platform, RecordList& list, AlarmRecord* record,
                 AlarmDatabase& alarms, PreferencesRecord& settings);

}  // namespace plx
