// Starting a program of the host (a desktop tool) with an argument vector: no shell, so
// every argument reaches the program as it was given.
#pragma once

#include <string>
#include <vector>

namespace plx {

// The executable a command name stands for: name itself when it holds a '/', else the
// first executable file of that name in PATH; empty when there is none.
std::string FindHostProgram(const std::string& name);

// Starts argv[0] (as FindHostProgram finds it) with argv, in a session of its own with
// standard input from /dev/null, and does not wait for it. False when the program is not
// found or cannot be started.
bool StartHostCommand(const std::vector<std::string>& argv);

}  // namespace plx
