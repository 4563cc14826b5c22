/*
 * Turns alarm records into display text and works out the snooze time, without reading the store
 * or the clock: callers pass in the records and the present time. PendingAlarms filters the
 * records, and its result supplies the list rows and NextAlarmText. The pointers it returns are
 * the caller's own, so the records must outlive them.
 */
#include "alarmplayer/alarm_texts.h"

#include <cstdio>

#include "platform/text.h"

namespace plx {
namespace {

constexpr FileTime kFileTimeMinute = 60ull * 10'000'000ull;

// Widens byte by byte, which is right for the ASCII that the formats here produce. File names are
// UTF-16 already and are appended without passing through it.
std::u16string Ascii(const char* text) {
  std::u16string out;
  for (const char* p = text; *p; ++p) out += static_cast<char16_t>(*p);
  return out;
}

}  // namespace

std::u16string PendingAlarmLine(int number, const AlarmRecord& alarm) {
  const SystemTime t = FileTimeToSystemTime(alarm.alarmTime);
  char head[64];
  std::snprintf(head, sizeof head, "%2d. %02u:%02u %02u/%02u/%04u ", number, t.hour, t.minute,
                t.month, t.day, t.year);
  return Ascii(head) + alarm.fileName;
}

// Null entries are dropped here, which NextAlarmText relies on: it follows each pointer unchecked.
std::vector<const AlarmRecord*> PendingAlarms(const std::vector<const AlarmRecord*>& records) {
  std::vector<const AlarmRecord*> pending;
  for (const AlarmRecord* record : records)
    if (record && record->pending) pending.push_back(record);
  return pending;
}

std::u16string NextAlarmText(const std::vector<const AlarmRecord*>& pending, FileTime now) {
  // Takes the first later alarm, not the earliest, so pending must be in time order for the label
  // to show the soonest. An alarm at exactly now is passed over.
  for (const AlarmRecord* alarm : pending) {
    if (alarm->alarmTime <= now) continue;
    const SystemTime t = FileTimeToSystemTime(alarm->alarmTime);
    char hour[8];
    const char* half = t.hour < 12 ? "AM" : "PM";
    // Morning hours have two digits and afternoon hours do not: 0 gives "00", 9 gives "09", 12
    // stays "12" and 15 gives "3".
    if (t.hour < 12) {
      std::snprintf(hour, sizeof hour, "%02u", t.hour);
    } else if (t.hour == 12) {
      std::snprintf(hour, sizeof hour, "12");
    } else {
      std::snprintf(hour, sizeof hour, "%u", t.hour - 12u);
    }
    char text[64];
    std::snprintf(text, sizeof text, "Alarm at %s:%02u%s %u/%u/%u", hour, t.minute, half, t.month,
                  t.day, t.year);
    return Ascii(text);
  }
  return u"No Alarm Pending";
}

FileTime SnoozeTime(const SystemTime& now) {
  SystemTime whole = now;
  // 10:58:42 becomes 10:58:00 and then 11:03:00; adding in ticks makes the carry come out right.
  whole.second = 0;
  whole.milliseconds = 0;
  return SystemTimeToFileTime(whole) + 5 * kFileTimeMinute;
}

std::u16string ShortRecordingName(const AlarmRecord& alarm) {
  // Trailing backslashes go first, otherwise rfind would stop at the end and the last name would
  // be empty: "\Notes\Work\" yields "Work".
  std::u16string folder = alarm.folderPath;
  while (!folder.empty() && folder.back() == u'\\') folder.pop_back();
  const std::size_t slash = folder.rfind(u'\\');
  const std::u16string last = slash == std::u16string::npos ? folder : folder.substr(slash + 1);
  return u"\\" + last + u"\\" + alarm.fileName;
}

}  // namespace plx
