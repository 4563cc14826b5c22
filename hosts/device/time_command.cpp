// plxdevice time set|shift|zone: changes the device's clock or zone for every program of
// the device (device.ini's [clock] section) and starts the programs told of such changes
// with "AppRunAfterTimeChange" or "AppRunAfterTzChange".
#include <cstdio>
#include <optional>

#include "commands.h"
#include "daemon/program_launcher.h"
#include "platform/clock_settings.h"
#include "platform/device.h"
#include "platform/fs_device.h"
#include "platform/ini_file.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/text.h"

namespace plx::host {
namespace {

// The programs started after a change of the clock or the zone, as the installer
// registers them for those events: the alarm player, through its Start-menu shortcut.
constexpr const char16_t* kClockEventPrograms[] = {
    u"\\Windows\\Start Menu\\Programs\\Plxalarm.lnk"};

constexpr char kUsage[] =
    "usage: plxdevice time set \"YYYY-MM-DD HH:MM:SS\" | time shift SECONDS|[+-]HH:MM[:SS] | "
    "time zone NAME|[+-]HH:MM";

// "[+-]H:MM" or "[+-]H:MM:SS" (hours up to six digits) as milliseconds; else a number of
// seconds as ParseClockOffset reads it.
std::optional<std::int64_t> ParseShift(const std::string& text) {
  if (text.find(':') == std::string::npos) return ParseClockOffset(text);
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) i = 1;
  std::int64_t parts[3] = {0, 0, 0};
  int count = 0;
  while (count < 3) {
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
      parts[count] = parts[count] * 10 + (text[i] - '0');
      if (digits >= 6) return std::nullopt;
    }
    if (digits == 0 || (count > 0 && (digits != 2 || parts[count] > 59))) return std::nullopt;
    ++count;
    if (i == text.size()) break;
    if (text[i++] != ':') return std::nullopt;
  }
  if (count < 2 || i != text.size()) return std::nullopt;
  const std::int64_t ms = ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000;
  if (ms > 100LL * 366 * 86400 * 1000) return std::nullopt;
  return negative ? -ms : ms;
}

// Starts the programs told of the change; one line each on what happened.
void TellPrograms(const DevicePaths& paths, const std::u16string& commandLine) {
  IniFile config;
  config.Load(paths.ini);
  std::unique_ptr<FileSystem> fs = MakeDeviceFileSystem(paths, config);
  std::unique_ptr<Processes> processes = MakeDeviceProcesses(paths);
  ProgramLauncher launcher(*fs, *processes);
  for (const char16_t* program : kClockEventPrograms) {
    const Launch launch = launcher.Start(program, commandLine);
    if (launch.started) {
      std::printf("Started %s \"%s\".\n", N(launch.program).c_str(), N(launch.commandLine).c_str());
    } else {
      std::fprintf(stderr, "plxdevice: %s not started: %s\n", N(program).c_str(),
                   launch.why.c_str());
    }
  }
}

void PrintClock(const DevicePaths& paths) {
  IniFile config;
  config.Load(paths.ini);
  std::unique_ptr<Clock> clock = MakeDeviceClock(paths.ini, config);
  const std::string zone = config.GetOr("clock", "zone", "");
  std::printf("The device's clock shows %s (zone: %s).\n",
              FormatSystemTime(clock->LocalTime()).c_str(),
              zone.empty() ? "the host's" : zone.c_str());
}

}  // namespace

int TimeCommand(const std::string& deviceDir, const std::vector<std::string>& args) {
  if (args.size() != 2) return Fail(kUsage);
  const DevicePaths paths = DevicePaths::For(deviceDir);
  std::string error;
  const std::string& what = args[0];
  const std::string& value = args[1];
  if (what == "zone") {
    if (!SetDeviceTimeZone(paths, value, &error)) return Fail(error);
    PrintClock(paths);
    TellPrograms(paths, u"AppRunAfterTzChange");
    return 0;
  }
  FileTime now = 0;
  if (what == "set") {
    std::optional<SystemTime> time = ParseSystemTime(value);
    if (!time) return Fail(value + ": not a time YYYY-MM-DD HH:MM:SS");
    now = SystemTimeToFileTime(*time);
  } else if (what == "shift") {
    std::optional<std::int64_t> ms = ParseShift(value);
    if (!ms) return Fail(value + ": not a number of seconds or [+-]HH:MM[:SS]");
    IniFile config;
    if (!config.Load(paths.ini)) return Fail("cannot read " + paths.ini);
    const std::int64_t current =
        static_cast<std::int64_t>(MakeDeviceClock(paths.ini, config)->LocalFileTime());
    now = static_cast<FileTime>(current + *ms * 10'000);
  } else {
    return Fail(kUsage);
  }
  if (!SetDeviceClock(paths, now, &error)) return Fail(error);
  PrintClock(paths);
  TellPrograms(paths, u"AppRunAfterTimeChange");
  return 0;
}

}  // namespace plx::host
