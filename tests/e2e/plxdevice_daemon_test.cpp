// The device daemon as a user runs it: plxdevice start, stop and status on a device made
// by plxdevice init, with a probe program installed as the device's programs (and as the
// alarm player behind its shortcut), which notes each start with its command line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <thread>

#include "platform/clock_settings.h"
#include "platform/daemon.h"
#include "platform/device.h"
#include "platform/ini_file.h"
#include "platform/notify.h"
#include "platform/text.h"
#include "recorder_program.h"

namespace plx::e2e {
namespace {

// A path as the device's programs write it, with backslashes and no host folder. DaemonDevice puts
// a link to the probe there, and Host() turns such a path into the host's.
constexpr char16_t kProbe[] = u"\\Windows\\probe.exe";
constexpr char16_t kAlarmShortcut[] = u"\\Windows\\Start Menu\\Programs\\Plxalarm.lnk";
// Fractions of a second are written with the multiplication first, which keeps them whole: 6 *
// kSecond / 10 is 6'000'000 ticks, 0.6 s.
constexpr std::int64_t kSecond = 10'000'000;  // FileTime ticks

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file when
// the function returns. A failed write is not reported.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that does not exist reads as an empty string. The polling helpers count on that: the log
// and the probe's notes may not be there yet when they first look.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& needle) {
  int n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    ++n;
  return n;
}

// Waits (up to ten seconds) until done() holds; the daemon and the programs it starts
// run on their own.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One more look after the last sleep, so that a condition that came true during it still counts.
  return done();
}

// A fresh device for one test, in a folder of its own. The tests act on it as a user would,
// through plxdevice, and register notifications straight in its store; what the daemon did is then
// read from its log and from the probe's notes. Both only come about some time after the cause, so
// tests poll with the WaitFor methods before they compare.
class DaemonDevice {
 public:
  DaemonDevice() {
    // EXPECT and not ASSERT, since ASSERT returns from the function and cannot be used in a
    // constructor. A failed init is therefore reported and the constructor goes on.
    const ProgramRun init = Plxdevice("init");
    EXPECT_EQ(init.status, 0) << init.output;
    std::filesystem::create_symlink(std::string(PLX_BIN_DIR) + "/notification_probe",
                                    paths_.fs + "/Windows/probe.exe");
    // The alarm player's shortcut leads to the probe, so its starts are noted too.
    WriteFile(Host(kAlarmShortcut), "20#\"\\Windows\\probe.exe\"");
  }
  // Runs also when an ASSERT has left the test early, so no daemon outlives its test. Without a
  // daemon the command only says that none runs, and its result is ignored.
  ~DaemonDevice() { Plxdevice("stop"); }

  const DevicePaths& paths() const { return paths_; }
  // The shell splits args into words, so "time shift +01:00" arrives as three arguments. A caller
  // whose argument may hold a space has to quote it, as is done for time set.
  ProgramRun Plxdevice(const std::string& args) const {
    return Shell(std::string(PLX_BIN_DIR) + "/plxdevice --device " + Quoted(paths_.root) + " " +
                 args);
  }
  std::string Host(const std::u16string& devicePath) const {
    std::string host = paths_.fs + N(devicePath);
    std::replace(host.begin(), host.end(), '\\', '/');
    return host;
  }

  // The device's local time now, as its programs see it.
  FileTime Now() const {
    // The ini file is loaded again on each call, so a clock or zone that plxdevice has just
    // changed shows in the next Now().
    IniFile config;
    config.Load(paths_.ini);
    return MakeDeviceClock(paths_.ini, config)->LocalFileTime();
  }
  // A notification of application due at when: a time notification whose command line is
  // arguments, or, without arguments, a classic one ("AppRunToHandleNotification").
  NotificationHandle Add(const std::u16string& application, const std::u16string& arguments,
                         FileTime when) const {
    NotificationTrigger trigger;
    trigger.kind = arguments.empty() ? kNotificationClassicTime : kNotificationTime;
    trigger.application = application;
    trigger.arguments = arguments;
    trigger.startTime = FileTimeToSystemTime(when);
    NotificationHandle handle = 0;
    // Handle 0 asks for a new notification. With the handle of an existing one the same call
    // changes that one, which is how a test below moves a due time.
    EXPECT_EQ(Store()->SetUserNotification(0, trigger, nullptr, &handle), kErrorSuccess);
    return handle;
  }
  // Opens the store in the device's own folder, the one the daemon works from, so what a test adds
  // or clears here reaches a daemon that is already running.
  std::unique_ptr<Notifications> Store() const { return OpenNotifications(paths_.objectStore); }

  // The command lines the probe was started with, in the order it noted them.
  std::vector<std::string> ProbeStarts() const {
    // Each line holds the command line up to a tab. A line without a tab is taken whole, because
    // substr reads npos as "to the end".
    std::vector<std::string> starts;
    std::istringstream in(ReadFile(paths_.root + "/probe.txt"));
    for (std::string line; std::getline(in, line);)
      starts.push_back(line.substr(0, line.find('\t')));
    return starts;
  }
  // For comparing without regard to order: the probes are separate processes and may note their
  // starts in another order than they were started in. A multiset still counts repeats, so a
  // program started twice does not go unnoticed.
  std::multiset<std::string> ProbeStartSet() const {
    const std::vector<std::string> starts = ProbeStarts();
    return {starts.begin(), starts.end()};
  }
  // Satisfied by more starts than asked for as well. Tests that must rule out extra starts compare
  // the whole list or set afterwards.
  bool WaitForProbeStarts(std::size_t count) const {
    return WaitFor([&] { return ProbeStarts().size() >= count; });
  }
  std::string Log() const { return ReadFile(paths_.run + "/daemon.log"); }
  // Counts over the whole log, which goes on across restarts of the daemon on the same device:
  // after the first restart a test waits for the second "daemon running", not for the first.
  bool WaitForLog(const std::string& needle, int count = 1) const {
    return WaitFor([&] { return Count(Log(), needle) >= count; });
  }
  int Pid() const { return QueryDeviceDaemon(paths_).pid; }

 private:
  testing::TempDir dir_;
  // Has to stay below dir_: members are initialised in the order they are declared, and the paths
  // are made from that folder.
  DevicePaths paths_ = DevicePaths::For(dir_ / "device");
};

// Only the permission bits, so a regular file of mode 0100600 gives 0600. A path that cannot be
// examined gives -1, which equals no mode.
int ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

TEST(DaemonProgram, StartsOnceStatusTellsAndStopEndsIt) {
  DaemonDevice device;
  EXPECT_NE(device.Plxdevice("status").output.find("  daemon: not running\n"), std::string::npos);
  const ProgramRun start = device.Plxdevice("start");
  ASSERT_EQ(start.status, 0) << start.output;
  std::smatch pid;
  // The pid that start prints is captured here and expected again from status, from the second
  // start and from stop, which shows that all of them speak of one process.
  ASSERT_TRUE(std::regex_search(start.output, pid,
                                std::regex("^The device daemon runs \\(pid (\\d+)\\)\\.\n$")))
      << start.output;
  EXPECT_NE(
      device.Plxdevice("status").output.find("  daemon: running (pid " + pid[1].str() + ")\n"),
      std::string::npos);
  EXPECT_EQ(device.Plxdevice("start").output,
            "The device daemon runs already (pid " + pid[1].str() + ").\n");
  // Start may return before the daemon has written its log, so the modes are looked at only after
  // this line is there.
  ASSERT_TRUE(device.WaitForLog("daemon running: notification scheduler"));
  EXPECT_EQ(ModeOf(device.paths().run), 0700);
  EXPECT_EQ(ModeOf(device.paths().run + "/daemon.lock"), 0600);
  EXPECT_EQ(ModeOf(device.paths().run + "/daemon.log"), 0600);

  const ProgramRun stop = device.Plxdevice("stop");
  EXPECT_EQ(stop.status, 0);
  EXPECT_EQ(stop.output, "The device daemon (pid " + pid[1].str() + ") has ended.\n");
  EXPECT_NE(device.Plxdevice("status").output.find("  daemon: not running\n"), std::string::npos);
  EXPECT_EQ(device.Plxdevice("stop").output, "No device daemon runs.\n");
  EXPECT_EQ(Count(device.Log(), "daemon ended"), 1) << device.Log();
}

TEST(DaemonProgram, ProgramsStartingAtOnceMakeOneDaemon) {
  DaemonDevice device;
  const std::string bin = PLX_BIN_DIR;
  std::string starts;
  for (int i = 0; i < 8; ++i)
    starts += bin + "/plxdevice --device " + Quoted(device.paths().root) + " start & ";
  // The closing wait keeps the shell until all eight background starts have ended, so the output
  // holds all their answers.
  const ProgramRun run = Shell("(" + starts + "wait)");
  // These words begin both "runs (pid" and "runs already (pid", so a start counts whether it made
  // the daemon or found it.
  EXPECT_EQ(Count(run.output, "The device daemon runs"), 8) << run.output;
  ASSERT_TRUE(device.WaitForLog("daemon running"));
  const int pid = device.Pid();
  ASSERT_GT(pid, 0);
  EXPECT_EQ(Count(run.output, "(pid " + std::to_string(pid) + ")"), 8) << run.output;
  EXPECT_EQ(Count(device.Log(), "daemon running"), 1) << device.Log();
}

TEST(DaemonProgram, StartsEachProgramAtItsTimeWithItsCommandLine) {
  DaemonDevice device;
  ASSERT_EQ(device.Plxdevice("start").status, 0);
  ASSERT_TRUE(device.WaitForLog("daemon running"));
  const FileTime now = device.Now();
  const auto store = device.Store();
  // The cleared notification would be due first, at 0.6 s, before the moved one at 0.8 s, the
  // plain one at 1 s and the player's at 1.2 s. Once the three others have started, its time has
  // passed too, and its absence from the log means something.
  const NotificationHandle cleared = device.Add(kProbe, u"cleared", now + 6 * kSecond / 10);
  ASSERT_EQ(store->ClearUserNotification(cleared), kErrorSuccess);
  const NotificationHandle moved = device.Add(kProbe, u"moved", now + 3600 * kSecond);
  device.Add(kProbe, u"plain", now + kSecond);
  device.Add(kAlarmShortcut, u"", now + 12 * kSecond / 10);
  // The listed trigger is given back with only its start time changed, under the same handle, so
  // the notification moves from an hour ahead to 0.8 s instead of a second one being added.
  for (RegisteredNotification& n : store->List()) {
    if (n.handle != moved) continue;
    n.trigger.startTime = FileTimeToSystemTime(now + 8 * kSecond / 10);
    NotificationHandle same = 0;
    ASSERT_EQ(store->SetUserNotification(moved, n.trigger, nullptr, &same), kErrorSuccess);
  }

  ASSERT_TRUE(device.WaitForProbeStarts(3)) << device.Log();
  EXPECT_EQ(device.ProbeStartSet(),
            (std::multiset<std::string>{"moved", "plain", "AppRunToHandleNotification"}));
  for (const RegisteredNotification& n : store->List()) EXPECT_TRUE(n.fired) << n.handle;
  EXPECT_EQ(Count(device.Log(), "\"cleared\""), 0) << device.Log();
  EXPECT_NE(device.Log().find("\\Windows\\Start Menu\\Programs\\Plxalarm.lnk -> "
                              "\\Windows\\probe.exe \"AppRunToHandleNotification\" started"),
            std::string::npos)
      << device.Log();
}

TEST(DaemonProgram, KilledAndRestartedItFiresWhatPassedMeanwhileOnceAndNothingTwice) {
  DaemonDevice device;
  ASSERT_EQ(device.Plxdevice("start").status, 0);
  device.Add(kProbe, u"before", device.Now() + 3 * kSecond / 10);
  ASSERT_TRUE(device.WaitForProbeStarts(1)) << device.Log();
  // The daemon notes a start after the program is on its way, which may be after the probe
  // noted it: a kill before that line would take the line with it.
  ASSERT_TRUE(device.WaitForLog("\"before\" started")) << device.Log();
  const int pid = device.Pid();
  // Checked before the kill because kill() with pid 0 signals the caller's whole process group,
  // the test included.
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  // kill() returns before the process is gone, and a start made too early could still find the old
  // daemon.
  ASSERT_TRUE(WaitFor([&] { return !QueryDeviceDaemon(device.paths()).running; }));

  // Two alarms pass while no daemon runs: the clock moves an hour past them.
  device.Add(kProbe, u"first", device.Now() + kSecond);
  device.Add(kProbe, u"second", device.Now() + 2 * kSecond);
  const ProgramRun shift = device.Plxdevice("time shift +01:00");
  ASSERT_EQ(shift.status, 0) << shift.output;
  ASSERT_EQ(device.Plxdevice("start").status, 0);
  ASSERT_TRUE(device.WaitForLog("daemon running", 2));
  // This second restart, after an orderly stop, is there to show that what the first restart fired
  // is not fired again.
  ASSERT_EQ(device.Plxdevice("stop").status, 0);
  ASSERT_EQ(device.Plxdevice("start").status, 0);
  ASSERT_TRUE(device.WaitForLog("daemon running", 3));

  const std::string log = device.Log();
  for (const char* name : {"\"before\" started", "\"first\" started", "\"second\" started"})
    EXPECT_EQ(Count(log, name), 1) << name << "\n" << log;
  ASSERT_TRUE(device.WaitForProbeStarts(4));
  EXPECT_EQ(device.ProbeStartSet(),
            (std::multiset<std::string>{"before", "first", "second", "AppRunAfterTimeChange"}));
}

TEST(DaemonProgram, AProgramItStartedKeepsNothingOfItWhenItEnds) {
  DaemonDevice device;
  // A program that goes on running after the daemon has ended.
  const std::string sleeper = device.paths().fs + "/Windows/sleeper.exe";
  const std::string started = device.paths().root + "/sleeper-started";
  // exec replaces the shell but keeps its process id, so the number written by $$ is that of the
  // sleep the test kills at the end.
  WriteFile(sleeper, "#!/bin/sh\necho $$ > '" + started + "'\nexec sleep 30\n");
  ::chmod(sleeper.c_str(), 0755);
  ASSERT_EQ(device.Plxdevice("start").status, 0);
  const int first = device.Pid();
  device.Add(u"\\Windows\\sleeper.exe", u"", device.Now());
  // The shell creates the file before echo writes to it, so the wait is for contents and not for
  // existence.
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(started).empty(); })) << device.Log();
  const int sleeperPid = std::atoi(ReadFile(started).c_str());
  const ProgramRun stop = device.Plxdevice("stop");
  EXPECT_EQ(stop.status, 0) << stop.output;
  // The sleeper is still running at this point. A daemon reported as running would mean that its
  // child holds on to something of it; the next start must also make a new process, with another
  // pid.
  EXPECT_FALSE(QueryDeviceDaemon(device.paths()).running) << "the lock went with the daemon";
  ASSERT_EQ(device.Plxdevice("start").status, 0);
  EXPECT_NE(device.Pid(), first);
  // atoi gives 0 for text without a number, and kill() with 0 would hit the test's own process
  // group.
  if (sleeperPid > 0) ::kill(sleeperPid, SIGKILL);
}

// Formats a device time for plxdevice time set.
std::string TimeText(FileTime time) { return FormatSystemTime(FileTimeToSystemTime(time)); }

TEST(DaemonProgram, TheClockSetForwardAndBackFiresEveryPendingNotificationOnce) {
  DaemonDevice device;
  ASSERT_EQ(device.Plxdevice("start").status, 0);
  ASSERT_TRUE(device.WaitForLog("daemon running"));
  const FileTime now = device.Now();
  device.Add(kProbe, u"A", now + 3600 * kSecond);
  device.Add(kProbe, u"B", now + 2 * 3600 * kSecond);
  const FileTime c = now + 3 * 3600 * kSecond;
  device.Add(kProbe, u"C", c);

  // Two and a half hours on, A (one hour) and B (two hours) have passed and C (three hours) is
  // still ahead.
  ProgramRun run = device.Plxdevice("time shift +02:30");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Started \\Windows\\probe.exe \"AppRunAfterTimeChange\"."),
            std::string::npos)
      << run.output;
  ASSERT_TRUE(device.WaitForLog(" started", 2)) << device.Log();
  // From 2:30 after the start to 2:30 before it, so A and B lie ahead once more although they have
  // fired.
  run = device.Plxdevice("time shift -18000");  // back five hours
  ASSERT_EQ(run.status, 0) << run.output;
  // One second before C. The clock passes A and B a second time on the way, and they must not
  // start again.
  run = device.Plxdevice("time set " + Quoted(TimeText(c - kSecond)));
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_TRUE(device.WaitForLog("\"C\" started")) << device.Log();

  // A, B and C once each, and one AppRunAfterTimeChange for each of the three time commands, make
  // six.
  ASSERT_TRUE(device.WaitForProbeStarts(6));
  EXPECT_EQ(device.ProbeStartSet(),
            (std::multiset<std::string>{"A", "B", "C", "AppRunAfterTimeChange",
                                        "AppRunAfterTimeChange", "AppRunAfterTimeChange"}));
  IniFile ini;
  ASSERT_TRUE(ini.Load(device.paths().ini));
  // The default "?" tells a missing key from one that is present and empty, which is what is
  // expected here.
  EXPECT_EQ(ini.GetOr("clock", "start", "?"), "");
  EXPECT_NE(ini.GetOr("clock", "offset", ""), "");
}

TEST(DaemonProgram, ANewTimeZoneMovesTheLocalTimeAndTellsTheAlarmPlayer) {
  DaemonDevice device;
  // A fixed zone to begin with, so the test does not depend on the host's. The change to +06:00
  // then moves local time six hours on, past D at five hours.
  ProgramRun run = device.Plxdevice("time zone +00:00");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(device.Plxdevice("start").status, 0);
  ASSERT_TRUE(device.WaitForLog("daemon running"));
  device.Add(kProbe, u"D", device.Now() + 5 * 3600 * kSecond);
  run = device.Plxdevice("time zone +06:00");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_TRUE(device.WaitForLog("\"D\" started")) << device.Log();
  EXPECT_NE(device.Plxdevice("status").output.find("  time zone: +06:00\n"), std::string::npos);

  run = device.Plxdevice("time zone Mars/Olympus_Mons");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Mars/Olympus_Mons: not a time zone"), std::string::npos) << run.output;
  // D and one start for each of the two accepted zones; the refused zone adds none.
  ASSERT_TRUE(device.WaitForProbeStarts(3));
  EXPECT_EQ(device.ProbeStartSet(),
            (std::multiset<std::string>{"D", "AppRunAfterTzChange", "AppRunAfterTzChange"}));
}

TEST(DaemonProgram, ProgramsOutsideTheDeviceOrNotInstalledAreLoggedAndNothingElseStops) {
  DaemonDevice device;
  // A program outside the device's file system that leaves a mark when it runs.
  const std::string marker = device.paths().root + "/outside-ran";
  const std::string script = "#!/bin/sh\necho ran > '" + marker + "'\n";
  const std::string outside = device.paths().root + "/outside.sh";
  WriteFile(outside, script);
  ::chmod(outside.c_str(), 0755);
  struct Bad {
    const char16_t* shortcut;
    std::string bytes;
    const char* why;
  };
  // In a shortcut the number before # is the length of the target with its quotes:
  // "\Windows\missing.exe" has 20 characters and 2 quotes, so 22. It is computed here because the
  // temporary folder's length varies.
  const std::string hostTarget = "\"" + outside + "\"";
  // The first text is written as two literals because a hex escape takes in all hex digits that
  // follow, and the E of ELF is one.
  const Bad shortcuts[] = {
      {u"\\Windows\\Damaged.lnk",
       "\x7F"
       "ELF\x02\x01\x01 random bytes",
       "damaged shortcut"},
      {u"\\Windows\\Host.lnk", std::to_string(hostTarget.size()) + "#" + hostTarget, "outside"},
      {u"\\Windows\\Up.lnk", "16#\"\\..\\outside.sh\"", "outside"},
      {u"\\Windows\\Slashes.lnk", "27#\"\\Windows/../../outside.sh\"", "outside"},
      {u"\\Windows\\Missing.lnk", "22#\"\\Windows\\missing.exe\"", "no program is installed"},
  };
  const FileTime past = device.Now() - 60 * kSecond;
  for (const Bad& bad : shortcuts) {
    WriteFile(device.Host(bad.shortcut), bad.bytes);
    device.Add(bad.shortcut, u"bad", past);
  }
  device.Add(u"\\..\\outside.sh", u"bad", past);
  device.Add(u"\\Windows\\missing.exe", u"bad", past);
  // Due a second after the bad ones, and all of them already in the past when the daemon starts.
  // The good program starting shows that the failures before it did not stop the daemon.
  device.Add(kProbe, u"good", past + kSecond);

  ASSERT_EQ(device.Plxdevice("start").status, 0);
  ASSERT_TRUE(device.WaitForProbeStarts(1)) << device.Log();
  const std::string log = device.Log();
  for (const Bad& bad : shortcuts) {
    // Each backslash of the path is doubled to stand for itself in the pattern, and [^\n]* keeps
    // path and reason on the same line of the log.
    EXPECT_TRUE(std::regex_search(
        log, std::regex(std::regex_replace(N(bad.shortcut), std::regex(R"(\\)"), R"(\\)") +
                        "[^\n]* not started: [^\n]*" + bad.why)))
        << N(bad.shortcut) << "\n"
        << log;
  }
  EXPECT_EQ(Count(log, "not started: a damaged shortcut"), 1) << log;
  // Host.lnk, Up.lnk and Slashes.lnk. The two missing programs below are Missing.lnk's target and
  // the path registered directly; the last count is for \..\outside.sh, registered without a
  // shortcut.
  EXPECT_EQ(Count(log, "not started: the shortcut points outside"), 3) << log;
  EXPECT_EQ(Count(log, "not started: no program is installed there"), 2) << log;
  EXPECT_EQ(Count(log, "not started: not a path of the device"), 1) << log;
  EXPECT_EQ(device.ProbeStarts(), (std::vector<std::string>{"good"}));
  EXPECT_TRUE(QueryDeviceDaemon(device.paths()).running);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a started script would have run
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// True when process pid has ended: gone, or a zombie its new parent has not reaped yet.
bool Ended(int pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // The state letter follows the program's name in parentheses. The name may itself hold a
  // parenthesis, so the last one is searched for: "812 (plxdevice) Z 1" matches ") Z". Without the
  // file there is no parenthesis, and the process counts as gone.
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || stat.compare(close, 3, ") Z") == 0;
}

TEST(DaemonProgram, EndsWhenItsDeviceFolderGoesAway) {
  auto device = std::make_unique<DaemonDevice>();
  ASSERT_EQ(device->Plxdevice("start").status, 0);
  // Taken before the folder is removed, since the run folder goes with it; from then on the
  // process itself is watched through /proc.
  const int pid = device->Pid();
  ASSERT_GT(pid, 0);
  std::filesystem::remove_all(device->paths().root);
  EXPECT_TRUE(WaitFor([&] { return Ended(pid); })) << "the daemon still runs";
}

TEST(DaemonProgram, TheRecorderStartsItWhenNoneRuns) {
  RecorderDevice device;
  const DevicePaths paths = DevicePaths::For(device.path());
  ASSERT_FALSE(QueryDeviceDaemon(paths).running);
  // The recorder's run ends while the daemon it started goes on: the run's output ends
  // with the recorder, since the daemon keeps none of its streams.
  const ProgramRun run = device.Recorder({"wait 300", "quit"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(QueryDeviceDaemon(paths).running);
  std::string error;
  // No DaemonDevice is in use here whose destructor would stop the daemon, so the test stops it
  // itself.
  EXPECT_TRUE(StopDeviceDaemon(paths, 5000, &error)) << error;
}

}  // namespace
}  // namespace plx::e2e
