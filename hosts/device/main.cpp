// plxdevice: creates a device folder and looks after it.
//
//   plxdevice init   [--device DIR]     create the device (device.ini, fs/, objectstore.db)
//   plxdevice status [--device DIR]     print its settings, cards, databases and notifications
//   plxdevice card insert|remove NAME [--device DIR]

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
  const bool known = (command == "init" && rest.empty()) || (command == "status" && rest.empty()) ||
                     command == "card";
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
  return plx::host::CardCommand(dir, rest);
}
