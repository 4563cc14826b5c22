// The alarm player as the device runs it: the real programs on a device made by plxdevice
// init (the player installed behind its shortcut), the device daemon starting it when an
// alarm comes due, and plxdevice starting it after the clock or the time zone changed.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "common/alarm_database.h"
#include "common/alarm_record.h"
#include "common/preferences_record.h"
#include "platform/device.h"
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

}  // namespace
}  // namespace plx::e2e
