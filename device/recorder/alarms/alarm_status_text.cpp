/*
 * Words a record's alarm state for display by comparing its alarm time with the local clock.
 */
#include "recorder/alarms/alarm_status_text.h"

#include <cstdio>

#include "platform/text.h"

namespace plx {

std::u16string AlarmStatusText(const AlarmRecord* record, const Clock& clock) {
  if (!record || record->alarmTime == 0) return u"Alarm Off";
  // Strictly later, so an alarm due at this very instant still shows its time.
  if (clock.LocalFileTime() > record->alarmTime) return u"Alarm Passed";
  SystemTime t = FileTimeToSystemTime(record->alarmTime);
  char text[64];
  std::snprintf(text, sizeof text, "Alarm at %.2d:%.2d:%.2d, %.2d/%.2d/%.2d", t.hour, t.minute,
                t.second, t.month, t.day, t.year);
  return W(text);
}

}  // namespace plx
