// plxdevice: creates a device folder and looks after it.
//
//   plxdevice init   [--device DIR]     create the device (device.ini, fs/, objectstore.db)
//   plxdevice status [--device DIR]     print its settings, cards, databases and notifications
//   plxdevice card insert|remove NAME [--device DIR]
//   plxdevice start|stop [--device DIR]    the device daemon (status tells whether it runs)
//   plxdevice daemon [--device DIR]        be the device daemon, in the foreground
//   plxdevice time set|shift|zone VALUE    change the device's clock or time zone

#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "platform/command_line.h"
#include "platform/device_settings.h"

namespace {

void Usage() {
  std::fprintf(
      stderr,
      "usage: plxdevice [--device DIR] COMMAND\n"
      "  init                  create the device folder with default settings\n"
      "  status                print the device's settings, cards, databases and notifications\n"
      "  card insert NAME      insert the storage card NAME\n"
      "  card remove NAME      remove the storage card NAME\n"
      "  start                 start the device daemon (the notification scheduler)\n"
      "  stop                  stop the device daemon\n"
      "  daemon                run the device daemon in the foreground, logging to stderr\n"
      "  time set \"YYYY-MM-DD HH:MM:SS\"   set the device's clock\n"
      "  time shift SECONDS|[+-]HH:MM[:SS] move the device's clock\n"
      "  time zone NAME|[+-]HH:MM          set the device's time zone (Europe/Paris, UTC, +02:00)\n"
      "The device folder is DIR, else $PLX_DEVICE, else "
      "$XDG_DATA_HOME/parlivox/device.\n");
}

}  // namespace

int main(int argc, char** argv) {
  plx::CommandLine line;
  std::string error;
  if (!plx::ParseCommandLine(argc, argv, plx::ProgramKind::kTool, &line, &error)) {
    std::fprintf(stderr, "plxdevice: %s\n", error.c_str());
    return 2;
  }
  if (line.words.empty()) {
    Usage();
    return 2;
  }
  const std::string& dir = line.device;
  const std::string command = line.words[0];
  std::vector<std::string> rest(line.words.begin() + 1, line.words.end());
  if (command == "help" || command == "--help" || command == "-h") {
    Usage();
    return 0;
  }
  const bool bare = rest.empty();
  const bool known = ((command == "init" || command == "status" || command == "start" ||
                       command == "stop" || command == "daemon") &&
                      bare) ||
                     command == "card" || command == "time";
  if (!known) {
    Usage();
    return 2;
  }
  if (command == "init") return plx::host::InitCommand(dir);
  // The other commands work on a device that is there and whose settings can be used.
  if (!plx::CheckDeviceFolder(dir, &error)) {
    std::fprintf(stderr, "plxdevice: %s\n", error.c_str());
    return 2;
  }
  if (command == "status") return plx::host::StatusCommand(dir);
  if (command == "start") return plx::host::StartCommand(dir);
  if (command == "stop") return plx::host::StopCommand(dir);
  if (command == "daemon") return plx::host::DaemonCommand(dir);
  if (command == "time") return plx::host::TimeCommand(dir, rest);
  return plx::host::CardCommand(dir, rest);
}
