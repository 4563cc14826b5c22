/*
 * Checks the alarm status line against a clock fixed at 09:00:00 on 10 January 2009. A null record
 * and a zero alarm time both read as off, an earlier time as passed, and other times are shown in
 * full.
 */
#include "recorder/alarms/alarm_status_text.h"

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "moments.h"
#include "platform/text.h"

namespace plx {
namespace {

using testing::Moment;

TEST(AlarmStatusText, OffPassedOrTheAlarmTime) {
  testing::FakeClock clock(Moment(2009, 1, 10, 9, 0, 0));
  struct Case {
    const char* what;
    FileTime alarm;
    const char16_t* text;
  } cases[] = {
      {"no alarm", 0, u"Alarm Off"},
      {"afternoon", SystemTimeToFileTime(Moment(2009, 1, 10, 14, 5, 0)),
       u"Alarm at 14:05:00, 01/10/2009"},
      {"exactly now", SystemTimeToFileTime(Moment(2009, 1, 10, 9, 0, 0)),
       u"Alarm at 09:00:00, 01/10/2009"},
      {"one second ago", SystemTimeToFileTime(Moment(2009, 1, 10, 8, 59, 59)), u"Alarm Passed"},
      {"next year", SystemTimeToFileTime(Moment(2010, 12, 31, 23, 59, 58)),
       u"Alarm at 23:59:58, 12/31/2010"},
  };
  // An alarm due exactly now still shows its time; one second earlier reads as passed.
  for (const auto& c : cases) {
    AlarmRecord record;
    record.alarmTime = c.alarm;
    EXPECT_EQ(N(AlarmStatusText(&record, clock)), N(c.text)) << c.what;
  }
  EXPECT_EQ(AlarmStatusText(nullptr, clock), u"Alarm Off") << "no record for the file";
}

}  // namespace
}  // namespace plx
