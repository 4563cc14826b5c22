// Setting and deleting the alarm of one recording: the one path by which the home screen
// (its Alarm function and the record/playback screen's alarm messages) stores a change
// and schedules the next alarm. record is an entry of list; the other arguments are those
// of ScheduleNextAlarm. User-interface thread.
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

// Stores record's alarm as the Alarm Set screen left it (time, options, pending). When
// record held the notification, that is cleared first: ScheduleNextAlarm leaves the
// registered notification alone when no alarm is to come, and an alarm moved into the
// past must not go off at its old time. Writes record, then ScheduleNextAlarm. False when
// either fails.
bool StoreAlarm(const Platform& platform, RecordList& list, AlarmRecord* record,
                AlarmDatabase& alarms, PreferencesRecord& settings);

// Gives record the chosen time and options, pending when the time is not in the past,
// then StoreAlarm.
bool SetAlarm(const Platform& platform, RecordList& list, AlarmRecord* record,
              const AlarmChoice& choice, AlarmDatabase& alarms, PreferencesRecord& settings);

// Takes the alarm off record: clears the notification when record held it, deletes the
// stored record (record stays in list without an alarm), then ScheduleNextAlarm.
bool DeleteAlarm(const Platform& platform, RecordList& list, AlarmRecord* record,
                 AlarmDatabase& alarms, PreferencesRecord& settings);

}  // namespace plx
