// bench_alarm_latency [COUNT]: how late the device daemon starts a notification's program.
//
// On a fresh device with the probe program installed behind a Start-menu shortcut (as
// the alarm player is), the daemon (plxdevice start) gets COUNT notifications (default
// 20), one at a time, each due 300 ms after it is registered. The figure is the time from
// each due moment to the probe's first line of code (it notes the moment itself), median
// and worst. A second figure is the reaction to a change: a notification registered due
// at once, from its registration to the probe's start.
//
// The alarm itself: on a second device, with the virtual speaker writing speaker.wav at
// full speed, COUNT alarms stored and registered as the recorder does, each due on a
// whole second (the notification's resolution) at least 700 ms ahead. The figure is the
// time from the due moment to the first sample of the recording in speaker.wav, through
// the daemon and the real PlxAlarm (its start-up, its playback window, the play thread);
// the player is ended by a script ("quit": the alarm is cancelled and stored gone off)
// and gone before the next alarm is registered.
//
// The reference, in the same run: a loop that sleeps until the same kind of due moment
// (clock_nanosleep on the real-time clock) and starts /bin/true, timed until true has
// run (its exit); and the same loop starting the probe, timed as the daemon's runs are.
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/alarm_database.h"
#include "common/alarm_notification.h"
#include "platform/device.h"
#include "platform/ini_file.h"
#include "platform/notify.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/text.h"
#include "temp_dir.h"

namespace {

constexpr std::int64_t kMsTicks = 10'000;  // FileTime ticks in a millisecond
constexpr std::int64_t kLead = 300 * kMsTicks;

std::int64_t NowTicks() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(
      plx::UnixTimeToLocalFileTime(ts.tv_sec, static_cast<std::uint32_t>(ts.tv_nsec)));
}

// Sleeps until the local FileTime due (on the real-time clock, as the daemon's timer).
void SleepUntil(std::int64_t due) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t wait = (due - NowTicks()) * 100;  // ns
  if (wait <= 0) return;
  const std::int64_t at = now.tv_sec * 1'000'000'000LL + now.tv_nsec + wait;
  timespec target{static_cast<time_t>(at / 1'000'000'000), static_cast<long>(at % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &target, nullptr) != 0) {
  }
}

struct Figures {
  double medianMs;
  double worstMs;
};

Figures Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const std::size_t n = ms.size();
  const double median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
  return {median, ms.back()};
}

int Run(const std::string& command) { return std::system(command.c_str()); }

class ProbeDevice {
 public:
  ProbeDevice() {
    const std::string bin = PLX_BIN_DIR;
    ok_ = Run(bin + "/plxdevice --device '" + root_ + "' init >/dev/null") == 0;
    std::filesystem::create_symlink(bin + "/notification_probe", root_ + "/fs/Windows/probe.exe");
    std::ofstream(root_ + "/fs/Windows/Start Menu/Programs/Probe.lnk")
        << "20#\"\\Windows\\probe.exe\"";
  }
  ~ProbeDevice() { Plxdevice("stop"); }
  bool ok() const { return ok_; }
  const std::string& root() const { return root_; }
  int Plxdevice(const std::string& args) const {
    return Run(std::string(PLX_BIN_DIR) + "/plxdevice --device '" + root_ + "' " + args +
               " >/dev/null");
  }
  std::size_t ProbeCount() const { return ProbeLines().size(); }
  std::vector<std::string> ProbeLines() const {
    std::ifstream in(root_ + "/probe.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The local FileTime the probe noted on line index (its second field).
  std::int64_t ProbeStart(std::size_t index) const {
    std::istringstream fields(ProbeLines().at(index));
    std::string name;
    std::int64_t ticks = 0;
    std::getline(fields, name, '\t');
    fields >> ticks;
    return ticks;
  }
  bool WaitForProbe(std::size_t count) const {
    for (int i = 0; i < 1000; ++i) {
      if (ProbeCount() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

 private:
  plx::testing::TempDir dir_;
  std::string root_ = dir_ / "device";
  bool ok_ = false;
};

plx::NotificationHandle Register(plx::Notifications& store, std::int64_t due, int index) {
  plx::NotificationTrigger trigger;
  trigger.kind = plx::kNotificationTime;
  trigger.application = u"\\Windows\\Start Menu\\Programs\\Probe.lnk";
  trigger.arguments = u"n" + std::u16string(1, static_cast<char16_t>(u'a' + index % 26));
  trigger.startTime = plx::FileTimeToSystemTime(static_cast<plx::FileTime>(due));
  plx::NotificationHandle handle = 0;
  store.SetUserNotification(0, trigger, nullptr, &handle);
  return handle;
}

// The daemon: each notification due kLead after it is registered, or at once (lead 0,
// timed from the registration).
bool MeasureDaemon(const ProbeDevice& device, plx::Notifications& store, int count,
                   std::int64_t lead, std::size_t* probes, std::vector<double>* ms) {
  for (int i = 0; i < count; ++i) {
    const std::int64_t registered = NowTicks();
    const std::int64_t due = registered + lead;
    Register(store, due, i);
    if (!device.WaitForProbe(*probes + 1)) return false;
    ms->push_back(static_cast<double>(device.ProbeStart((*probes)++) - due) / kMsTicks);
  }
  return true;
}

// The reference: sleep until due, start program; timed to its exit (true) or to the
// moment it noted (the probe).
std::vector<double> MeasureSleepLoop(const ProbeDevice& device, int count, bool probe,
                                     std::size_t* probes) {
  std::vector<double> ms;
  const std::string program =
      probe ? std::string(PLX_BIN_DIR) + "/notification_probe" : "/bin/true";
  const std::string env = "PLX_DEVICE=" + device.root();
  for (int i = 0; i < count; ++i) {
    const std::int64_t due = NowTicks() + kLead;
    std::string arg0 = program, arg1 = "ref";
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    std::string envEntry = env;
    char* envp[] = {envEntry.data(), nullptr};
    SleepUntil(due);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp) != 0) continue;
    int status = 0;
    waitpid(pid, &status, 0);
    const std::int64_t end = probe ? device.ProbeStart((*probes)++) : NowTicks();
    ms.push_back(static_cast<double>(end - due) / kMsTicks);
  }
  return ms;
}

// A device whose daemon starts the real alarm player, the speaker a WAV file.
class PlayerDevice {
 public:
  PlayerDevice() {
    const std::string bin = PLX_BIN_DIR;
    if (Run(bin + "/plxdevice --device '" + root_ + "' init >/dev/null") != 0) return;
    plx::IniFile ini;
    ini.Load(root_ + "/device.ini");
    ini.Set("audio", "backend", "virtual");
    ini.Set("audio", "output", "wav");
    ini.Set("audio", "pace", "fast");
    if (!ini.Save(root_ + "/device.ini")) return;
    std::filesystem::create_directories(root_ + "/fs/Parlivox Pers/Record");
    std::ofstream(root_ + "/fs/Parlivox Pers/Record/alarm.wav", std::ios::binary) << Recording();
    // The player quits (cancels its alarm) well after it has started playing.
    std::ofstream(script_) << "wait 1500\nquit\n";
    std::string error;
    device_ = plx::Device::Open(root_, &error);
    if (!device_) return;
    ok_ = Run("(PLX_SCRIPT='" + script_ + "' QT_QPA_PLATFORM=offscreen " + bin +
              "/plxdevice --device '" + root_ + "' daemon >'" + root_ + "/daemon.err' 2>&1 &)") ==
              0 &&
          WaitForDaemon();
  }
  ~PlayerDevice() {
    Run(std::string(PLX_BIN_DIR) + "/plxdevice --device '" + root_ + "' stop >/dev/null");
  }
  bool ok() const { return ok_; }

  // One alarm: stored and registered for due; the moment its first sample reached the
  // speaker file (local FileTime), or 0 when none came within ten seconds.
  std::int64_t PlayOne(std::int64_t due) {
    const std::string speaker = root_ + "/speaker.wav";
    std::filesystem::remove(speaker);
    const int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, root_.c_str(), IN_CREATE | IN_MODIFY);
    plx::Platform& platform = device_->platform();
    plx::AlarmDatabase alarms(platform);
    if (!alarms.Open(true, 0)) return 0;
    plx::AlarmRecord alarm;
    alarm.fileName = u"alarm.wav";
    alarm.folderPath = u"\\Parlivox Pers\\Record\\";
    alarm.alarmTime = static_cast<plx::FileTime>(due);
    alarm.pending = true;
    alarm.notificationSet = true;
    alarms.Write(&alarm);
    alarms.Close();
    plx::RegisterAlarmNotification(platform, static_cast<plx::FileTime>(due));
    std::int64_t heard = 0;
    const std::int64_t giveUp = due + 10'000 * kMsTicks;
    char events[4096];
    while (heard == 0 && NowTicks() < giveUp) {
      struct stat st {};
      if (::stat(speaker.c_str(), &st) == 0 && st.st_size > 44) {
        heard = NowTicks();
        break;
      }
      pollfd fd{watch, POLLIN, 0};
      if (::poll(&fd, 1, 100) > 0) (void)!::read(watch, events, sizeof events);
    }
    ::close(watch);
    WaitForPlayerGone();
    return heard;
  }

 private:
  static std::string Recording() {
    auto le = [](std::uint32_t v, int bytes) {
      std::string out;
      for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
      return out;
    };
    const std::uint32_t samples = 16000;  // 2 s at 8 kHz, 8 bit
    std::string data;
    for (std::uint32_t i = 0; i < samples; ++i) data += static_cast<char>(i * 7 % 251);
    return "RIFF" + le(36 + samples, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
           le(8000, 4) + le(8000, 4) + le(1, 2) + le(8, 2) + "data" + le(samples, 4) + data;
  }
  bool WaitForDaemon() const {
    for (int i = 0; i < 1000; ++i) {
      std::ifstream log(root_ + "/run/daemon.log");
      std::string text((std::istreambuf_iterator<char>(log)), {});
      if (text.find("daemon running") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Until no window of PlxAlarm is left on the device (at most ten seconds).
  void WaitForPlayerGone() {
    for (int i = 0; i < 1000; ++i) {
      bool running = false;
      for (const plx::ProgramWindow& w : device_->platform().processes->ListTopLevelWindows())
        running = running || plx::N(w.programFile).find("PlxAlarm") != std::string::npos;
      if (!running && i > 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  plx::testing::TempDir dir_;
  std::string root_ = dir_ / "device";
  std::string script_ = dir_ / "player.script";
  std::unique_ptr<plx::Device> device_;
  bool ok_ = false;
};

// Each alarm due on the next whole second at least 700 ms ahead.
bool MeasurePlayer(PlayerDevice& device, int count, std::vector<double>* ms) {
  constexpr std::int64_t kSecondTicks = 1000 * kMsTicks;
  for (int i = 0; i < count; ++i) {
    const std::int64_t soonest = NowTicks() + 700 * kMsTicks;
    const std::int64_t due = (soonest / kSecondTicks + 1) * kSecondTicks;
    const std::int64_t heard = device.PlayOne(due);
    if (heard == 0) return false;
    ms->push_back(static_cast<double>(heard - due) / kMsTicks);
  }
  return true;
}

void Print(const char* what, const Figures& f, int count) {
  std::printf("%-44s median=%7.2f ms  worst=%7.2f ms  (%d runs)\n", what, f.medianMs, f.worstMs,
              count);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  ProbeDevice device;
  if (!device.ok() || device.Plxdevice("start") != 0) {
    std::fprintf(stderr, "bench_alarm_latency: cannot make the device or start its daemon\n");
    return 1;
  }
  std::unique_ptr<plx::Notifications> store =
      plx::OpenNotifications(device.root() + "/objectstore.db");
  std::size_t probes = 0;
  std::vector<double> due, change;
  if (!store || !MeasureDaemon(device, *store, count, kLead, &probes, &due) ||
      !MeasureDaemon(device, *store, count, 0, &probes, &change)) {
    std::fprintf(stderr, "bench_alarm_latency: the daemon did not start the probe\n");
    return 1;
  }
  const std::vector<double> refTrue = MeasureSleepLoop(device, count, false, &probes);
  const std::vector<double> refProbe = MeasureSleepLoop(device, count, true, &probes);
  PlayerDevice player;
  std::vector<double> played;
  if (!player.ok() || !MeasurePlayer(player, count, &played)) {
    std::fprintf(stderr, "bench_alarm_latency: the alarm player did not reach the speaker\n");
    return 1;
  }

  Print("daemon: due -> probe running", Summarise(due), count);
  Print("reference: sleep until due -> true has run", Summarise(refTrue), count);
  Print("reference: sleep until due -> probe running", Summarise(refProbe), count);
  Print("daemon: registered due now -> probe running", Summarise(change), count);
  Print("PlxAlarm: due -> first sample at the speaker", Summarise(played), count);
  const Figures ours = Summarise(due), reference = Summarise(refTrue);
  std::printf("alarm_latency ours=%.2fms reference=%.2fms ratio=%.2f (medians, due -> start)\n",
              ours.medianMs, reference.medianMs, ours.medianMs / reference.medianMs);
  const Figures sound = Summarise(played);
  std::printf(
      "alarm_sound ours=%.2fms worst=%.2fms reference=%.2fms (medians, due -> first sample "
      "through PlxAlarm, against due -> true has run)\n",
      sound.medianMs, sound.worstMs, reference.medianMs);
  return 0;
}
