// The alarm player as the device runs it: the real programs on a device made by plxdevice
// init (the player installed behind its shortcut), the device daemon starting it when an
// alarm comes due, and plxdevice starting it after the clock or the time zone changed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "common/alarm_database.h"
#include "common/alarm_record.h"
#include "common/preferences_record.h"
#include "platform/daemon.h"
#include "platform/device.h"
#include "platform/ini_file.h"
#include "platform/notify.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/ui.h"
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

// Waits (up to twenty seconds, or rounds of 10 ms) until done() holds: the programs run on
// their own.
bool WaitFor(const std::function<bool()>& done, int rounds = 2000) {
  for (int i = 0; i < rounds; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

int Count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    ++n;
  return n;
}

// How many pixels of the image are within a few steps of colour.
int CountColour(const Image& image, Color colour) {
  int count = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const Color c = image.At(x, y);
      if (std::abs(c.r - colour.r) <= 8 && std::abs(c.g - colour.g) <= 8 &&
          std::abs(c.b - colour.b) <= 8)
        ++count;
    }
  return count;
}

// A PCM recording, 8 kHz 8 bit, of samples counting up from first.
std::string PcmRecording(std::uint32_t samples, std::uint32_t first = 0) {
  auto le = [](std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
  };
  std::string data;
  for (std::uint32_t i = first; i < first + samples; ++i) data += static_cast<char>(i * 7 % 251);
  return "RIFF" + le(36 + samples, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
         le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(samples, 4) + data;
}

// What every player the daemon starts plays: a tap on Done once the recording has played
// (the dump before it shows the button reads "Done"), then, only if the window were still
// there, a second dump and quit.
constexpr char kDoneScript[] = "wait 1500\ndump\ntap 176 227\nwait 3000\ndump\nquit\n";

// A device on the host's clock with its alarm store as the recorder leaves it.
class AlarmRunDevice {
 public:
  ~AlarmRunDevice() { recorder_.Plxdevice("stop"); }

  // The speaker writes speaker.wav, every device at full speed.
  void UseWavSpeaker() {
    IniFile ini;
    ini.Load(device() + "/device.ini");
    ini.Set("audio", "output", "wav");
    ini.Set("audio", "pace", "fast");
    ASSERT_TRUE(ini.Save(device() + "/device.ini"));
  }
  void PutRecording(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(recorder_.CardRecordFolder());
    std::ofstream(recorder_.CardRecordFolder() + "/" + name, std::ios::binary) << bytes;
  }
  // The daemon, run here so that every player it starts plays script (PLX_SCRIPT); its
  // output and the players' go to daemon.err.
  void StartDaemonWithPlayerScript(const std::string& script) {
    const std::string file = recorder_.Temp("player.script");
    std::ofstream(file) << script;
    const int before = Count(DaemonLog(), "daemon running");
    Shell("(PLX_SCRIPT=" + Quoted(file) + " QT_QPA_PLATFORM=offscreen " + PLX_BIN_DIR +
          "/plxdevice --device " + Quoted(device()) + " daemon >>" +
          Quoted(recorder_.Temp("daemon.err")) + " 2>&1 &)");
    ASSERT_TRUE(WaitFor([&] { return Count(DaemonLog(), "daemon running") > before; }))
        << DaemonErrors();
  }
  // Moves the device's clock on by seconds, as time passing would: no program is told.
  void MoveClockOn(int seconds) {
    IniFile ini;
    ini.Load(device() + "/device.ini");
    const double offset = std::atof(ini.GetOr("clock", "offset", "0").c_str());
    ini.Set("clock", "offset", std::to_string(static_cast<long long>(offset) + seconds));
    ASSERT_TRUE(ini.Save(device() + "/device.ini"));
  }
  // Waits until no window of the alarm player is left on the device.
  bool WaitForNoPlayer() {
    return WaitFor([&] {
      for (const ProgramWindow& w : platform().processes->ListTopLevelWindows())
        if (N(w.programFile).find("PlxAlarm") != std::string::npos) return false;
      return true;
    });
  }
  int GoneOff() {
    int n = 0;
    for (const AlarmRecord& a : StoredAlarms()) n += a.pending ? 0 : 1;
    return n;
  }
  std::string Speaker() const { return ReadFile(device() + "/speaker.wav"); }
  std::string DaemonErrors() const { return ReadFile(recorder_.Temp("daemon.err")); }
  int AlarmStarts() const { return Count(DaemonLog(), "\"AppRunToHandleNotification\" started"); }
  std::string device() const { return recorder_.path(); }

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
    // The home screen's list holds the stored alarms beside the new one.
    RecordList list;
    alarms.ReadAll(&list);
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

  std::vector<AlarmRecord> StoredAlarms() { return e2e::StoredAlarms(platform()); }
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

// A notification that comes due while the user has the player's main window open: the new
// copy the daemon starts hands the alarm over with 1035 and ends; the running copy plays it
// in a playback window of its own and its list then shows the alarm gone.
TEST(AlarmPlayerRun, ASecondCopyHandsTheDueAlarmToTheMainWindowAndEnds) {
  AlarmRunDevice d;
  ASSERT_NO_FATAL_FAILURE(d.UseWavSpeaker());
  const std::string recording = PcmRecording(16000);
  d.PutRecording("alarm.wav", recording);
  ASSERT_NO_FATAL_FAILURE(d.Open());
  ASSERT_NO_FATAL_FAILURE(d.SetAlarm(u"alarm.wav", d.Now() + 3 * kSecond));
  ASSERT_EQ(d.recorder().Plxdevice("start").status, 0);

  const std::string script = d.recorder().Temp("user.script");
  std::ofstream(script) << "wait 300\ndump\nwait 5500\ndump\ntap 176 227\nwait 800\ndump\nquit\n";
  const ProgramRun user =
      Shell("QT_QPA_PLATFORM=offscreen timeout 60 " + std::string(PLX_BIN_DIR) +
            "/PlxAlarm --device " + Quoted(d.device()) + " --script " + Quoted(script));
  ASSERT_EQ(user.status, 0) << user.output;
  const std::size_t second = user.output.find("window ", user.output.find("window ") + 1);
  const std::size_t third = user.output.find("window ", second + 1);
  ASSERT_NE(third, std::string::npos) << user.output;
  const std::string before = user.output.substr(0, second);
  const std::string playing = user.output.substr(second, third - second);
  const std::string after = user.output.substr(third);
  EXPECT_NE(before.find("dialog 102"), std::string::npos) << user.output;
  EXPECT_NE(before.find("row 0"), std::string::npos) << user.output;
  EXPECT_NE(playing.find("dialog 129"), std::string::npos) << user.output;
  EXPECT_NE(playing.find("1011 label \"\\Record\\alarm.wav\""), std::string::npos) << user.output;
  EXPECT_NE(after.find("dialog 102"), std::string::npos) << user.output;
  EXPECT_NE(after.find("1002 label \"No Alarm Pending\""), std::string::npos) << user.output;
  EXPECT_EQ(after.find("row 0"), std::string::npos) << user.output;

  EXPECT_EQ(d.AlarmStarts(), 1) << d.DaemonLog();
  EXPECT_TRUE(d.WaitForNoPlayer()) << "the new copy ended";
  const std::string played = d.Speaker();
  ASSERT_GE(played.size(), 44u);
  EXPECT_EQ(played.substr(44), recording.substr(44)) << "the running copy played it";
  ASSERT_EQ(d.StoredAlarms().size(), 1u);
  EXPECT_FALSE(d.StoredAlarms()[0].pending);
}

// Plays the device's pending alarms one after the other through the daemon's players; an
// alarm the player registered again 20 seconds ahead (one that had passed) is reached by
// moving the clock on, once no player is left. The speaker's recording after each.
std::vector<std::string> PlayPendingAlarms(AlarmRunDevice& d, int count) {
  std::vector<std::string> heard;
  for (int played = d.GoneOff(); played < count; ++played) {
    const auto next = [&] { return d.GoneOff() > played; };
    if (!WaitFor(next, 40)) {
      EXPECT_TRUE(d.WaitForNoPlayer());
      d.MoveClockOn(21);
      if (!WaitFor(next)) {
        ADD_FAILURE() << "alarm " << played + 1 << " did not play\n"
                      << d.DaemonLog() << d.DaemonErrors();
        break;
      }
    }
    EXPECT_TRUE(d.WaitForNoPlayer());
    heard.push_back(d.Speaker());
  }
  return heard;
}

std::string Samples(const std::string& wav) { return wav.size() > 44 ? wav.substr(44) : ""; }

// The daemon killed, two alarms passing while none runs, the daemon started again: the
// first alarm plays at the start, the second (registered 20 seconds ahead when the first
// was done) after it; each plays once.
TEST(AlarmPlayerRun, AfterTheDaemonWasKilledEachAlarmThatPassedPlaysOnce) {
  AlarmRunDevice d;
  ASSERT_NO_FATAL_FAILURE(d.UseWavSpeaker());
  const std::string first = PcmRecording(16000), second = PcmRecording(16000, 100);
  d.PutRecording("first.wav", first);
  d.PutRecording("second.wav", second);
  ASSERT_NO_FATAL_FAILURE(d.Open());
  ASSERT_NO_FATAL_FAILURE(d.StartDaemonWithPlayerScript(kDoneScript));
  const int pid = QueryDeviceDaemon(DevicePaths::For(d.device())).pid;
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ASSERT_TRUE(WaitFor([&] { return !QueryDeviceDaemon(DevicePaths::For(d.device())).running; }));

  const FileTime now = d.Now();
  ASSERT_NO_FATAL_FAILURE(d.SetAlarm(u"first.wav", now + kSecond));
  ASSERT_NO_FATAL_FAILURE(d.SetAlarm(u"second.wav", now + 2 * kSecond));
  ASSERT_TRUE(WaitFor([&] { return d.Now() > now + 25 * kSecond / 10; }));
  ASSERT_NO_FATAL_FAILURE(d.StartDaemonWithPlayerScript(kDoneScript));

  const std::vector<std::string> heard = PlayPendingAlarms(d, 2);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(Samples(heard[0]), Samples(first));
  EXPECT_EQ(Samples(heard[1]), Samples(second));
  EXPECT_EQ(d.AlarmStarts(), 2) << d.DaemonLog();
  for (const RegisteredNotification& n : d.Notifications()) EXPECT_TRUE(n.fired) << n.handle;
}

// The clock set forward past two pending alarms, or back and then forward past them: each
// plays once, in its order, and none before its time.
TEST(AlarmPlayerRun, TheClockSetByHoursPlaysEveryPendingAlarmOnce) {
  const std::vector<std::vector<std::string>> changes = {
      {"time shift +03:00"}, {"time shift -03:00", "time shift +06:00"}};
  for (const std::vector<std::string>& change : changes) {
    SCOPED_TRACE(change.size() == 1 ? "forward" : "back, then forward");
    AlarmRunDevice d;
    ASSERT_NO_FATAL_FAILURE(d.UseWavSpeaker());
    const std::string first = PcmRecording(16000), second = PcmRecording(16000, 100);
    d.PutRecording("first.wav", first);
    d.PutRecording("second.wav", second);
    ASSERT_NO_FATAL_FAILURE(d.Open());
    const FileTime now = d.Now();
    ASSERT_NO_FATAL_FAILURE(d.SetAlarm(u"first.wav", now + 3600 * kSecond));
    ASSERT_NO_FATAL_FAILURE(d.SetAlarm(u"second.wav", now + 2 * 3600 * kSecond));
    ASSERT_NO_FATAL_FAILURE(d.StartDaemonWithPlayerScript(kDoneScript));
    for (std::size_t i = 0; i + 1 < change.size(); ++i) {
      // Set back: the alarms stay ahead, the notification at the first one's time.
      ASSERT_EQ(d.recorder().Plxdevice(change[i]).status, 0);
      ASSERT_TRUE(WaitFor([&] {
        const auto all = d.Notifications();
        return all.size() == 1 && !all[0].fired &&
               SystemTimeToFileTime(all[0].trigger.startTime) ==
                   now + 3600 * kSecond - (now % kSecond);
      })) << d.DaemonLog();
      EXPECT_EQ(d.GoneOff(), 0);
    }
    ASSERT_EQ(d.recorder().Plxdevice(change.back()).status, 0);
    const std::vector<std::string> heard = PlayPendingAlarms(d, 2);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(Samples(heard[0]), Samples(first));
    EXPECT_EQ(Samples(heard[1]), Samples(second));
    EXPECT_EQ(d.AlarmStarts(), 2) << d.DaemonLog();
  }
}

// The recorder records when the alarm comes due: nothing plays; the record screen says the
// audio circuit is in use and shows "Alarm Passed"; the alarm is stored gone off and the
// next one is registered.
TEST(AlarmPlayerRun, WhileTheRecorderRecordsTheAlarmGoesOffUnplayed) {
  AlarmRunDevice d;
  IniFile ini;
  ini.Load(d.device() + "/device.ini");
  ini.Set("audio", "output", "wav");
  ASSERT_TRUE(ini.Save(d.device() + "/device.ini"));
  const std::string alarm = PcmRecording(16000);
  d.PutRecording("alarm.wav", alarm);
  d.PutRecording("later.wav", PcmRecording(16000));
  ASSERT_NO_FATAL_FAILURE(d.Open());
  const FileTime later = d.Now() + 3600 * kSecond;
  ASSERT_NO_FATAL_FAILURE(d.SetAlarm(u"later.wav", later));
  ASSERT_NO_FATAL_FAILURE(d.SetAlarm(u"alarm.wav", d.Now() + 5 * kSecond));
  ASSERT_NO_FATAL_FAILURE(d.StartDaemonWithPlayerScript(kDoneScript));

  // A new recording from the home screen, recording from about 2 s to 8 s into the run.
  const ProgramRun run = d.recorder().Recorder({
      "wait 2000",
      "key down Right",
      "wait 100",
      "key up Right",
      "wait 5500",
      "dump",
      "press Down",
      "wait 600",
      "press Down",
      "wait 800",
      "tap 222 13",
      "wait 500",
  });
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("MessageBox [PlxAlarm] Audio Circuit is in use, cannot play audio "
                            "alarm"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("1156 label \"Alarm Passed\""), std::string::npos) << run.output;
  EXPECT_TRUE(d.WaitForNoPlayer());
  // The recorder's own beeps may reach the speaker; the alarm's recording does not.
  EXPECT_EQ(d.Speaker().find(Samples(alarm).substr(0, 4096)), std::string::npos)
      << d.DaemonLog() << d.DaemonErrors();
  EXPECT_EQ(d.AlarmStarts(), 1) << d.DaemonLog();
  ASSERT_TRUE(WaitFor([&] { return d.GoneOff() == 1; })) << d.DaemonErrors();
  for (const AlarmRecord& a : d.StoredAlarms())
    EXPECT_EQ(a.pending, a.fileName == u"later.wav") << N(a.fileName);
  std::vector<FileTime> waiting;
  for (const RegisteredNotification& n : d.Notifications())
    if (!n.fired) waiting.push_back(SystemTimeToFileTime(n.trigger.startTime));
  EXPECT_EQ(waiting, (std::vector<FileTime>{later - later % kSecond})) << "the next one";
}

// Done on a played alarm while the recorder shows its home screen: the alarm is stored gone
// off and the recorder's row, red before, turns light blue while nobody touches the
// recorder. Only Done ends the player before its script's second dump.
TEST(AlarmPlayerRun, DoneStoresTheAlarmGoneOffAndTheRecordersRowTurnsLightBlue) {
  AlarmRunDevice d;
  ASSERT_NO_FATAL_FAILURE(d.UseWavSpeaker());
  d.PutRecording("alarm.wav", PcmRecording(16000));
  ASSERT_NO_FATAL_FAILURE(d.Open());
  ASSERT_NO_FATAL_FAILURE(d.SetAlarm(u"alarm.wav", d.Now() + 5 * kSecond));
  ASSERT_NO_FATAL_FAILURE(d.StartDaemonWithPlayerScript(kDoneScript));
  const std::string red = d.recorder().Temp("red.png"), blue = d.recorder().Temp("blue.png");
  const ProgramRun run = d.recorder().Recorder({
      "wait 2500",
      "shot " + red,
      "wait 7000",
      "shot " + blue,
      "tap 222 13",
      "wait 500",
  });
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string player = d.DaemonErrors();
  EXPECT_EQ(Count(player, "1019 button \"Done\""), 1) << player;
  EXPECT_EQ(Count(player, "\nend\n"), 1) << "the player ended on Done\n" << player;
  ASSERT_EQ(d.StoredAlarms().size(), 1u);
  EXPECT_FALSE(d.StoredAlarms()[0].pending);
  const Color pending{255, 0, 0}, passed{99, 186, 255};
  const Image before = LoadImageFile(red), after = LoadImageFile(blue);
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  EXPECT_GT(CountColour(before, pending), 5);
  EXPECT_EQ(CountColour(before, passed), 0);
  EXPECT_EQ(CountColour(after, pending), 0);
  EXPECT_GT(CountColour(after, passed), 5);
}

// The whole alarm as a user meets it, on a fresh device whose speaker writes a WAV file:
// the recorder records a short dictation and sets its alarm through the Alarm Set screen
// (the proposed time, a minute or more ahead), then stays on its home screen. The clock is
// moved on to shortly before that time instead of waiting for it. The daemon starts the
// player, which plays the dictation to the speaker; Done stores the alarm gone off and the
// recorder's row turns from red to light blue while nobody touches the recorder.
TEST(AlarmPlayerRun, ADictationsAlarmSetOnTheAlarmSetScreenRingsAndEndsOnDone) {
  AlarmRunDevice d;
  {
    IniFile ini;
    ini.Load(d.device() + "/device.ini");
    ini.Set("audio", "backend", "virtual");
    ini.Set("audio", "input", "tone");
    ini.Set("audio", "output", "wav");
    ini.Set("audio", "pace", "realtime");
    ASSERT_TRUE(ini.Save(d.device() + "/device.ini"));
  }
  std::filesystem::create_directories(d.recorder().CardRecordFolder());
  ASSERT_NO_FATAL_FAILURE(d.Open());
  ASSERT_NO_FATAL_FAILURE(
      d.StartDaemonWithPlayerScript("wait 4000\ndump\ntap 176 227\nwait 3000\ndump\nquit\n"));
  const std::string red = d.recorder().Temp("red.png"), blue = d.recorder().Temp("blue.png");
  ProgramRun run;
  std::thread recorder([&] {
    run = d.recorder().Recorder({
        "wait 2000",
        "press Right",  // Record
        "wait 1500",
        "press Down",  // Stop
        "wait 500",
        "press Down",  // home
        "wait 1000",
        "tap 60 81",       // the new recording, the list's first row
        "press SoftLeft",  // Alarm
        "wait 500",
        "dump",
        "tap 40 271",  // Set Alarm, at the time the screen proposes
        "wait 1500",
        "shot " + red,
        "wait 12000",
        "shot " + blue,
        "tap 222 13",
        "wait 500",
    });
  });
  // Once the alarm is stored, the clock moves on to three seconds before it.
  // (Its notification is the sign: asking the store before it exists would only say so.)
  const bool stored =
      WaitFor([&] { return !d.Notifications().empty(); }, 3000) && d.StoredAlarms().size() == 1;
  if (stored) {
    const AlarmRecord alarm = d.StoredAlarms()[0];
    EXPECT_TRUE(alarm.pending);
    const FileTime ahead = alarm.alarmTime - d.Now();
    EXPECT_GE(ahead, 55 * kSecond) << "the proposed time is a minute or more ahead";
    d.MoveClockOn(static_cast<int>(ahead / kSecond) - 3);
  }
  recorder.join();
  ASSERT_TRUE(stored) << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("window \"Audio Alarm Set\" class Dialog dialog 356"),
            std::string::npos)
      << run.output;

  const std::vector<AlarmRecord> alarms = d.StoredAlarms();
  ASSERT_EQ(alarms.size(), 1u);
  EXPECT_FALSE(alarms[0].pending) << d.DaemonLog() << d.DaemonErrors();
  const std::string player = d.DaemonErrors();
  EXPECT_EQ(Count(player, "1019 button \"Done\""), 1) << player;
  EXPECT_EQ(Count(player, "\nend\n"), 1) << "the player ended on Done\n" << player;

  const std::string dictation =
      ReadFile(d.recorder().CardRecordFolder() + "/" + N(alarms[0].fileName));
  ASSERT_GT(dictation.size(), 44u + 8192u) << "a dictation of more than a moment";
  EXPECT_NE(d.Speaker().find(Samples(dictation).substr(0, 8192)), std::string::npos)
      << "the speaker played the dictation";

  const Color pending{255, 0, 0}, passed{99, 186, 255};
  const Image before = LoadImageFile(red), after = LoadImageFile(blue);
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  EXPECT_GT(CountColour(before, pending), 5);
  EXPECT_EQ(CountColour(after, pending), 0);
  EXPECT_GT(CountColour(after, passed), 5);
}

}  // namespace
}  // namespace plx::e2e
