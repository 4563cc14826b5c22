// plxdevice: creates a device folder and looks after it.
//
//   plxdevice init   [--device DIR]     create the device (device.ini, fs/, objectstore.db)
//   plxdevice status [--device DIR]     print its settings, cards, databases and notifications
//   plxdevice card insert|remove NAME [--device DIR]

#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "platform/device.h"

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
  std::string dir = plx::TakeDeviceArgument(argc, argv);
  if (argc < 2) {
    Usage();
    return 2;
  }
  std::string command = argv[1];
  std::vector<std::string> rest(argv + 2, argv + argc);
  if (command == "init" && rest.empty()) return plx::host::InitCommand(dir);
  if (command == "status" && rest.empty()) return plx::host::StatusCommand(dir);
  if (command == "card") return plx::host::CardCommand(dir, rest);
  if (command == "help" || command == "--help" || command == "-h") {
    Usage();
    return 0;
  }
  Usage();
  return 2;
}
