// What the device's Processes tell of running programs: their windows from the window
// table, the running program's file, and the calling thread's priority.
#pragma once

#include <string>
#include <vector>

#include "platform/process.h"

namespace plx {

// The windows listed in the window table of runDir (a device's run/ folder) by its live
// processes, ours included; empty when the folder cannot be opened.
std::vector<ProgramWindow> ListWindowsOfRunFolder(const std::string& runDir);
// The running executable's path.
std::u16string RunningProgramFile();
// kLowest: the thread runs only when the processor is otherwise idle, where the thread may
// return to kNormal afterwards; else (an unprivileged thread the host would keep idle for
// good) it runs as a background batch thread, the lowest level it can come back from.
bool SetCallingThreadPriority(ThreadPriority priority);

}  // namespace plx
