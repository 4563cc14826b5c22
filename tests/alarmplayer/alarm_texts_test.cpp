// The main window's lines and next-alarm label.
#include "alarmplayer/alarm_texts.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace plx {
namespace {

// Pins the text that the alarm list and the next-alarm label show for given alarm records. Alarm
// builds a record on a fixed date, 10 January 2009, so cases differ only in hour, minute, pending
// flag and file name, and At takes the time of such a record to serve as the present moment. The
// records go through PendingAlarms first, and its result feeds the line and label functions, so
// the tests also cover which alarms are filtered out.
AlarmRecord Alarm(int hour, int minute, bool pending, const char16_t* name = u"0110 1140 57.WAV") {
  SystemTime t;
  t.year = 2009;
  t.month = 1;
  t.day = 10;
  t.hour = static_cast<std::uint16_t>(hour);
  t.minute = static_cast<std::uint16_t>(minute);
  AlarmRecord alarm;
  alarm.alarmTime = SystemTimeToFileTime(t);
  alarm.pending = pending;
  alarm.fileName = name;
  alarm.folderPath = u"\\SD Card\\Parlivox Pers\\Meetings\\";
  return alarm;
}

FileTime At(int hour, int minute) { return Alarm(hour, minute, true).alarmTime; }

// The number belongs to the position among pending alarms: b has gone off and is skipped, so c is
// passed as 2. The name x%d.WAV must come out unchanged, which would fail if it were used as a
// format string.
TEST(AlarmTexts, ListLinesNumberThePendingAlarmsInStoreOrder) {
  const AlarmRecord a = Alarm(14, 5, true), b = Alarm(9, 0, false),
                    c = Alarm(0, 7, true, u"x%d.WAV");
  const auto pending = PendingAlarms({&a, &b, &c});
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(N(PendingAlarmLine(1, *pending[0])), " 1. 14:05 01/10/2009 0110 1140 57.WAV");
  EXPECT_EQ(N(PendingAlarmLine(2, *pending[1])), " 2. 00:07 01/10/2009 x%d.WAV");
  EXPECT_EQ(N(PendingAlarmLine(12, *pending[1])), "12. 00:07 01/10/2009 x%d.WAV");
}

TEST(AlarmTexts, TheNextAlarmIsTheFirstPendingOneStillToComeInTwelveHourForm) {
  // Hours up to 12 keep two digits and midnight stays 00, while from 13 on 12 is taken off and no
  // zero is put in front: 13:07 gives 1:07PM, 09:05 gives 09:05AM.
  struct Case {
    std::vector<AlarmRecord> alarms;
    FileTime now;
    const char* text;
  } cases[] = {
      {{}, At(8, 0), "No Alarm Pending"},
      {{Alarm(9, 5, true)}, At(8, 0), "Alarm at 09:05AM 1/10/2009"},
      {{Alarm(0, 30, true)}, At(0, 0), "Alarm at 00:30AM 1/10/2009"},
      {{Alarm(12, 0, true)}, At(8, 0), "Alarm at 12:00PM 1/10/2009"},
      {{Alarm(13, 7, true)}, At(8, 0), "Alarm at 1:07PM 1/10/2009"},
      {{Alarm(23, 59, true)}, At(8, 0), "Alarm at 11:59PM 1/10/2009"},
      // Past but pending: listed, not shown; a later one is.
      {{Alarm(7, 0, true), Alarm(9, 0, true)}, At(8, 0), "Alarm at 09:00AM 1/10/2009"},
      {{Alarm(7, 0, true)}, At(8, 0), "No Alarm Pending"},
      {{Alarm(8, 0, true)}, At(8, 0), "No Alarm Pending"},  // now is not later
  };
  for (const Case& c : cases) {
    std::vector<const AlarmRecord*> pointers;
    // The pointers refer to records inside the case, so the loop takes it by reference to keep
    // them valid.
    for (const AlarmRecord& a : c.alarms) pointers.push_back(&a);
    EXPECT_EQ(N(NextAlarmText(PendingAlarms(pointers), c.now)), c.text);
  }
}

TEST(AlarmTexts, TheShortNameIsTheLastFolderAndTheFile) {
  AlarmRecord alarm = Alarm(1, 0, true);
  EXPECT_EQ(N(ShortRecordingName(alarm)), "\\Meetings\\0110 1140 57.WAV");
  // With a lone backslash as the folder the last folder name is empty, which leaves two
  // backslashes before the file name.
  alarm.folderPath = u"\\";
  EXPECT_EQ(N(ShortRecordingName(alarm)), "\\\\0110 1140 57.WAV");
}

}  // namespace
}  // namespace plx
