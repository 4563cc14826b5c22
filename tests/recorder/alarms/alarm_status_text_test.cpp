#include "recorder/alarms/alarm_status_text.h"

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "platform/text.h"

namespace plx {
namespace {

SystemTime Time(int year, int month, int day, int hour, int minute, int second) {
  SystemTime t;
  t.year = static_cast<std::uint16_t>(year);
  t.month = static_cast<std::uint16_t>(month);
  t.day = static_cast<std::uint16_t>(day);
  t.hour = static_cast<std::uint16_t>(hour);
  t.minute = static_cast<std::uint16_t>(minute);
  t.second = static_cast<std::uint16_t>(second);
  return t;
}

TEST(AlarmStatusText, OffPassedOrTheAlarmTime) {
  testing::FakeClock clock(Time(2009, 1, 10, 9, 0, 0));
  struct Case {
    const char* what;
    FileTime alarm;
    const char16_t* text;
  } cases[] = {
      {"no alarm", 0, u"Alarm Off"},
      {"afternoon", SystemTimeToFileTime(Time(2009, 1, 10, 14, 5, 0)),
       u"Alarm at 14:05:00, 01/10/2009"},
      {"exactly now", SystemTimeToFileTime(Time(2009, 1, 10, 9, 0, 0)),
       u"Alarm at 09:00:00, 01/10/2009"},
      {"one second ago", SystemTimeToFileTime(Time(2009, 1, 10, 8, 59, 59)), u"Alarm Passed"},
      {"next year", SystemTimeToFileTime(Time(2010, 12, 31, 23, 59, 58)),
       u"Alarm at 23:59:58, 12/31/2010"},
  };
  for (const auto& c : cases) {
    AlarmRecord record;
    record.alarmTime = c.alarm;
    EXPECT_EQ(N(AlarmStatusText(&record, clock)), N(c.text)) << c.what;
  }
  EXPECT_EQ(AlarmStatusText(nullptr, clock), u"Alarm Off") << "no record for the file";
}

}  // namespace
}  // namespace plx
