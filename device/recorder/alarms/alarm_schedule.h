// Choosing the one alarm the platform's notification is registered for, and dropping the
// alarm of a recording that is gone.
//
// list is the home screen's list (AlarmRecords of the folder it shows), alarms the open
// "AudioAlarms", settings the recorder's settings record, whose alarmNotificationHandle
// holds the registered notification. User-interface thread.
#pragma once

#include "common/alarm_database.h"
#include "common/preferences_record.h"
#include "platform/context.h"

namespace plx {

// Registers the notification for the earliest pending alarm that is not in the past,
// among the list's records and the stored alarms of every other folder (the first found
// wins a tie); every other pending alarm loses its notificationSet, and the changed
// records are written back. A pending alarm already past keeps pending. When no alarm
// qualifies, the registered notification is left alone. A refused registration shows
// "Could not set alarm notification 2" and leaves the handle as it was. False when the
// registration or a write failed.
bool ScheduleNextAlarm(const Platform& platform, RecordList& list, AlarmDatabase& alarms,
                       PreferencesRecord& settings);

// For a stored alarm whose recording is no longer in its folder: clears the notification
// when this alarm holds it, deletes the stored record and takes the record out of list
// (deleting it). Nothing is scheduled in its place until the next ScheduleNextAlarm.
// False when record is not in list or the stored record could not be deleted.
bool DropAlarmOfMissingFile(const Platform& platform, RecordList& list, AlarmRecord* record,
                            AlarmDatabase& alarms, PreferencesRecord& settings);

}  // namespace plx
