// The commands of plxdevice, the handheld's own tool. Each returns the process's exit code.
#pragma once

#include <string>
#include <vector>

namespace plx::host {

int InitCommand(const std::string& deviceDir);
int StatusCommand(const std::string& deviceDir);
int CardCommand(const std::string& deviceDir, const std::vector<std::string>& args);
// start, stop: the device daemon, as a user asks for it.
int StartCommand(const std::string& deviceDir);
int StopCommand(const std::string& deviceDir);
// daemon: this process becomes the device daemon and runs until told to stop.
int DaemonCommand(const std::string& deviceDir);
// time set|shift|zone ...
int TimeCommand(const std::string& deviceDir, const std::vector<std::string>& args);

// Prints "plxdevice: MESSAGE" to standard error and returns 1.
int Fail(const std::string& message);

}  // namespace plx::host
