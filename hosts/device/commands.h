// The commands of plxdevice, the handheld's own tool. Each returns the process's exit code.
#pragma once

#include <string>
#include <vector>

namespace plx::host {

int InitCommand(const std::string& deviceDir);
int StatusCommand(const std::string& deviceDir);
int CardCommand(const std::string& deviceDir, const std::vector<std::string>& args);

// Prints "plxdevice: MESSAGE" to standard error and returns 1.
int Fail(const std::string& message);

}  // namespace plx::host
