#include "commands.h"

namespace plx::host {

int CardCommand(const std::string&, const std::vector<std::string>& args) {
  if (args.size() != 2 || (args[0] != "insert" && args[0] != "remove"))
    return Fail("usage: plxdevice card insert|remove NAME");
  return Fail("storage cards cannot be changed yet");
}

}  // namespace plx::host
