// bench_alarm_latency [COUNT]: how late the device daemon starts a notification's program.
//
// On a fresh device with the probe program installed behind a Start-menu shortcut (as
// the alarm player is), the daemon (plxdevice start) gets COUNT notifications (default
// 20), one at a time, each due 300 ms after it is registered. The figure is the time from
// each due moment to the probe's first line of code (it notes the moment itself), median
// and worst. A second figure is the reaction to a change: a notification registered due
// at once, from its registration to the probe's start.
//
// The reference, in the same run: a loop that sleeps until the same kind of due moment
// (clock_nanosleep on the real-time clock) and starts /bin/true, timed until true has
// run (its exit); and the same loop starting the probe, timed as the daemon's runs are.
#include <spawn.h>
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

#include "platform/notify.h"
#include "platform/system.h"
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

  Print("daemon: due -> probe running", Summarise(due), count);
  Print("reference: sleep until due -> true has run", Summarise(refTrue), count);
  Print("reference: sleep until due -> probe running", Summarise(refProbe), count);
  Print("daemon: registered due now -> probe running", Summarise(change), count);
  const Figures ours = Summarise(due), reference = Summarise(refTrue);
  std::printf("alarm_latency ours=%.2fms reference=%.2fms ratio=%.2f (medians, due -> start)\n",
              ours.medianMs, reference.medianMs, ours.medianMs / reference.medianMs);
  return 0;
}
