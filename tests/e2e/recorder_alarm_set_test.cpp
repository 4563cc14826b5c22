// Setting an alarm as a user would, through the real screens of the recorder: from the
// home screen's Alarm function and from the record/playback screen's alarm button. The
// alarm is stored in "AudioAlarms", pending, and the one notification is registered for it.
#include "common/alarm_database.h"
#include "common/preferences_record.h"
#include "platform/device.h"
#include "platform/notify.h"
#include "recorder_program.h"

namespace plx::e2e {
namespace {

// memo.wav, two seconds of tone, in the card's recording folder.
void MakeMemo(const RecorderDevice& device) {
  const std::string folder = device.CardRecordFolder();
  std::filesystem::create_directories(folder);
  const ProgramRun made =
      Shell("sox -n -r 8000 -b 8 -c 1 " + Quoted(folder + "/memo.wav") + " synth 2 sine 440");
  ASSERT_EQ(made.status, 0) << made.output;
}

// The device's clock starts at 09:26:53 on 14 March 2026: the screen proposes 09:30 and
// the seconds of the moment it opened; Up on the focused hour makes it 10:30.
void ExpectMemoAlarmAtHalfPastTen(const RecorderDevice& device, const ProgramRun& run) {
  std::string error;
  std::unique_ptr<Device> open = Device::Open(device.path(), &error);
  ASSERT_TRUE(open) << error;
  const std::vector<AlarmRecord> stored = StoredAlarms(open->platform());
  ASSERT_EQ(stored.size(), 1u) << run.output;
  const AlarmRecord* alarm = &stored[0];
  EXPECT_EQ(alarm->fileName, u"memo.wav");
  EXPECT_EQ(alarm->folderPath, u"\\SD Card\\Parlivox Pers\\Record\\");
  const SystemTime at = FileTimeToSystemTime(alarm->alarmTime);
  EXPECT_EQ(at.year, 2026);
  EXPECT_EQ(at.month, 3);
  EXPECT_EQ(at.day, 14);
  EXPECT_EQ(at.hour, 10);
  EXPECT_EQ(at.minute, 30);
  EXPECT_TRUE(alarm->pending);
  EXPECT_TRUE(alarm->notificationSet);

  const auto registered = open->platform().notifications->List();
  ASSERT_EQ(registered.size(), 1u) << run.output;
  EXPECT_EQ(SystemTimeToFileTime(registered[0].trigger.startTime), alarm->alarmTime);
  PreferencesDatabase database(open->platform());
  PreferencesRecord settings;
  ASSERT_TRUE(LoadPreferences(database, &settings));
  database.Close();
  EXPECT_EQ(static_cast<std::uint32_t>(settings.alarmNotificationHandle), registered[0].handle);
}

TEST(RecorderAlarmSet, TheHomeScreensAlarmFunctionSetsAnAlarm) {
  RecorderDevice device;
  MakeMemo(device);
  const ProgramRun run = device.Recorder({
      "wait 2000",
      "tap 60 81",       // the first row
      "press SoftLeft",  // Alarm
      "wait 300",
      "dump",
      "press Up",    // the hour
      "tap 40 271",  // Set Alarm
      "wait 300",
      "tap 222 13",  // OK: the program ends
      "wait 300",
  });
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("window \"Audio Alarm Set\" class Dialog dialog 356"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("1144 label \"memo.wav\""), std::string::npos) << run.output;
  ExpectMemoAlarmAtHalfPastTen(device, run);
}

TEST(RecorderAlarmSet, TheRecordScreensAlarmButtonSetsAnAlarm) {
  RecorderDevice device;
  MakeMemo(device);
  const ProgramRun run = device.Recorder({
      "wait 2000",
      "tap 60 81",   // the first row
      "press Left",  // the record screen on it
      "wait 500",
      "tap 224 101",  // the alarm button
      "wait 300",
      "dump",
      "press Up",
      "tap 222 13",  // the top bar's OK: Set Alarm
      "wait 300",
      "dump",
      "press Down",  // home
      "wait 800",
      "tap 222 13",
      "wait 300",
  });
  ASSERT_EQ(run.status, 0) << run.output;
  const std::size_t set = run.output.find("window \"Audio Alarm Set\" class Dialog dialog 356");
  ASSERT_NE(set, std::string::npos) << run.output;
  // Back on the record screen, its alarm line shows the alarm.
  const std::size_t line = run.output.find("1156 label \"Alarm at 10:30:", set);
  EXPECT_NE(line, std::string::npos) << run.output;
  EXPECT_NE(run.output.find(", 03/14/2026\"", line), std::string::npos) << run.output;
  ExpectMemoAlarmAtHalfPastTen(device, run);
}

}  // namespace
}  // namespace plx::e2e
