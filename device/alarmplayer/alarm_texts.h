// The alarm player's texts and times that follow from an alarm record: the main window's
// list lines and next-alarm label, the snooze time, the recording's short name.
#pragma once

#include <string>
#include <vector>

#include "common/alarm_record.h"
#include "platform/system.h"

namespace plx {

// "%2d. HH:MM MM/DD/YYYY fileName" for the alarm at 1-based position number.
std::u16string PendingAlarmLine(int number, const AlarmRecord& alarm);
// The pending alarms of records, in their order.
std::vector<const AlarmRecord*> PendingAlarms(const std::vector<const AlarmRecord*>& records);
// "Alarm at h:mmAM m/d/yyyy" (12-hour, as the main window shows it) for the first of
// pending whose time is later than now; "No Alarm Pending" when none is.
std::u16string NextAlarmText(const std::vector<const AlarmRecord*>& pending, FileTime now);
// Now with the seconds set to 0, five minutes on (carrying into the hour, day, month and
// year).
FileTime SnoozeTime(const SystemTime& now);
// "\" + the last folder name of folderPath + "\" + fileName.
std::u16string ShortRecordingName(const AlarmRecord& alarm);

}  // namespace plx
