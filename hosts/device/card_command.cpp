/*
 * Checks the arguments of the card command and turns the result of inserting or removing a card
 * into an exit code.
 */
#include "commands.h"
#include "platform/device.h"
#include "platform/fs_device.h"

namespace plx::host {

int CardCommand(const std::string& deviceDir, const std::vector<std::string>& args) {
  if (args.size() != 2 || (args[0] != "insert" && args[0] != "remove"))
    return Fail("usage: plxdevice card insert|remove NAME");
  DevicePaths paths = DevicePaths::For(deviceDir);
  std::string error;
  // The check above leaves "remove" as the only alternative.
  bool ok =
      args[0] == "insert" ? InsertCard(paths, args[1], &error) : RemoveCard(paths, args[1], &error);
  return ok ? 0 : Fail(error);
}

}  // namespace plx::host
