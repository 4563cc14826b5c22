// The alarm player as the device runs it: the real programs on a device made by plxdevice
// init (the player installed behind its shortcut), the device daemon starting it when an
// alarm comes due, and plxdevice starting it after the clock or the time zone changed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "common/alarm_database.h"
#include "common/alarm_record.h"
#include "common/preferences_record.h"
#include "platform/device.h"
#include "platform/ini_file.h"
#include "platform/notify.h"
#include "recorder/alarms/alarm_editing.h"
#include "recorder_program.h"

namespace plx::e2e {
namespace {

constexpr FileTime kSecond = 10'000'000;
constexpr char16_t kRecordFolder[] = u"\\SD Card\\Parlivox Pers\\Record\\";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Waits (up to twenty seconds) until done() holds: the programs run on their own.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 2000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// A device on the host's clock with its alarm store as the recorder leaves it.
class AlarmRunDevice {
 public:
  ~AlarmRunDevice() { recorder_.Plxdevice("stop"); }

  void Open() {
    std::string error;
    opened_ = Device::Open(recorder_.path(), &error);
    ASSERT_NE(opened_, nullptr) << error;
  }
  Platform& platform() { return opened_->platform(); }
  FileTime Now() { return platform().clock->LocalFileTime(); }
  const RecorderDevice& recorder() const { return recorder_; }

  // The step that sets an alarm: the record of a recording of the card's Record folder
  // stored and scheduled by the recorder's own path (as its Alarm Set screen does).
  void SetAlarm(const std::u16string& fileName, FileTime when) {
    AlarmDatabase alarms(platform());
    PreferencesDatabase settingsDb(platform());
    PreferencesRecord settings;
    LoadPreferences(settingsDb, &settings);
    ASSERT_TRUE(alarms.Open(true, 0));
    RecordList list;
    auto record = std::make_unique<AlarmRecord>();
    record->fileName = fileName;
    record->folderPath = kRecordFolder;
    AlarmChoice choice;
    choice.alarmTime = when;
    AlarmRecord* added = record.get();
    list.Append(std::move(record));
    ASSERT_TRUE(plx::SetAlarm(platform(), list, added, choice, alarms, settings));
    ASSERT_TRUE(SavePreferences(settingsDb, &settings));
  }

  std::vector<AlarmRecord> StoredAlarms() {
    AlarmDatabase alarms(platform());
    std::vector<AlarmRecord> all;
    RecordList list;
    if (alarms.Open(false, 0) && alarms.ReadAll(&list))
      for (DatabaseRecord* entry : list) all.push_back(*AsAlarm(entry));
    return all;
  }
  std::int32_t StoredHandle() {
    PreferencesDatabase db(platform());
    PreferencesRecord settings;
    return db.Open(false, 0) && db.Read(0, &settings) ? settings.alarmNotificationHandle : 0;
  }
  std::vector<RegisteredNotification> Notifications() { return platform().notifications->List(); }
  std::string DaemonLog() const { return ReadFile(recorder_.path() + "/run/daemon.log"); }

 private:
  RecorderDevice recorder_{240, 320, ""};
  std::unique_ptr<Device> opened_;
};

// After a change of the clock or the time zone plxdevice starts the player, which
// registers the pending alarm again (a new notification, the settings holding its handle)
// and ends.
TEST(AlarmPlayerRun, AChangedClockOrTimeZoneRegistersThePendingAlarmAgain) {
  // Both move the device's local time back, so the alarm an hour ahead stays ahead.
  for (const char* change : {"time shift -02:00", "time zone -12:00"}) {
    AlarmRunDevice d;
    ASSERT_NO_FATAL_FAILURE(d.Open());
    ASSERT_NO_FATAL_FAILURE(d.SetAlarm(u"0314 0926 53.WAV", d.Now() + 3600 * kSecond));
    const std::int32_t before = d.StoredHandle();
    ASSERT_NE(before, 0);
    const FileTime alarmTime = d.StoredAlarms().at(0).alarmTime;

    const ProgramRun run = d.recorder().Plxdevice(change);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(WaitFor([&] { return d.StoredHandle() != before; })) << change << d.DaemonLog();
    const std::vector<RegisteredNotification> all = d.Notifications();
    ASSERT_EQ(all.size(), 1u) << change << ": the old one is cleared";
    EXPECT_EQ(static_cast<std::int32_t>(all[0].handle), d.StoredHandle());
    EXPECT_EQ(SystemTimeToFileTime(all[0].trigger.startTime), alarmTime - alarmTime % kSecond);
    EXPECT_FALSE(all[0].fired);
    ASSERT_TRUE(WaitFor([&] {
      const auto alarms = d.StoredAlarms();
      return alarms.size() == 1 && alarms[0].notificationSet && alarms[0].pending;
    })) << change;
  }
}

// At the alarm's time the daemon starts the player for it with the notification's command
// line: the player finds no copy of itself running, asks for the display and opens its
// playback window.
TEST(AlarmPlayerRun, AnAlarmThatComesDueStartsThePlayerThroughTheDaemon) {
  AlarmRunDevice d;
  ASSERT_NO_FATAL_FAILURE(d.Open());
  ASSERT_NO_FATAL_FAILURE(d.SetAlarm(u"0314 0926 53.WAV", d.Now() + 2 * kSecond));
  ASSERT_EQ(d.recorder().Plxdevice("start").status, 0);
  ASSERT_TRUE(WaitFor([&] { return d.DaemonLog().find("Shell: display on") != std::string::npos; }))
      << d.DaemonLog();
  const std::vector<RegisteredNotification> all = d.Notifications();
  ASSERT_FALSE(all.empty());
  EXPECT_TRUE(all[0].fired);
  EXPECT_EQ(all[0].commandLine, u"AppRunToHandleNotification");
}

// A PCM recording, 8 kHz 8 bit, whose samples count up.
std::string PcmRecording(std::uint32_t samples) {
  auto le = [](std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
  };
  std::string data;
  for (std::uint32_t i = 0; i < samples; ++i) data += static_cast<char>(i * 7 % 251);
  return "RIFF" + le(36 + samples, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
         le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(samples, 4) + data;
}

// The whole alarm: the daemon (run here, so that the player it starts plays a script: a
// tap on Done once the recording has played, then quit) starts the player at the alarm's
// time; the recording reaches the speaker and the alarm is stored as gone off.
TEST(AlarmPlayerRun, ADueAlarmPlaysItsRecordingToTheSpeakerAndIsStoredGoneOff) {
  AlarmRunDevice d;
  const std::string device = d.recorder().path();
  IniFile ini;
  ini.Load(device + "/device.ini");
  ini.Set("audio", "output", "wav");
  ini.Set("audio", "pace", "fast");
  ASSERT_TRUE(ini.Save(device + "/device.ini"));
  const std::string recording = PcmRecording(16000);
  std::filesystem::create_directories(d.recorder().CardRecordFolder());
  std::ofstream(d.recorder().CardRecordFolder() + "/alarm.wav", std::ios::binary) << recording;
  ASSERT_NO_FATAL_FAILURE(d.Open());
  ASSERT_NO_FATAL_FAILURE(d.SetAlarm(u"alarm.wav", d.Now() + 2 * kSecond));

  const std::string script = d.recorder().Temp("player.script");
  std::ofstream(script) << "wait 1500\ntap 176 227\nwait 500\nquit\n";
  Shell("(PLX_SCRIPT=" + Quoted(script) + " QT_QPA_PLATFORM=offscreen " + PLX_BIN_DIR +
        "/plxdevice --device " + Quoted(device) + " daemon >" +
        Quoted(d.recorder().Temp("daemon.err")) + " 2>&1 &)");
  ASSERT_TRUE(WaitFor([&] {
    const auto alarms = d.StoredAlarms();
    return alarms.size() == 1 && !alarms[0].pending;
  })) << ReadFile(d.recorder().Temp("daemon.err"));
  const std::string played = ReadFile(device + "/speaker.wav");
  ASSERT_GE(played.size(), 44u);
  EXPECT_EQ(played.substr(44, 8192), recording.substr(44, 8192)) << "the recording's samples";
  EXPECT_FALSE(d.StoredAlarms()[0].notificationSet);
}

}  // namespace
}  // namespace plx::e2e
