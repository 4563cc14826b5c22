// Telling the user why a program cannot start (its device will not open, say): before the
// program has any window, so a user at a screen would otherwise see a window that never
// comes.
#pragma once

#include <string>

#include "platform/command_line.h"

namespace plx {

// Writes "PROGRAM: TEXT" on standard error and, when there is a display, shows TEXT in a
// message box of the window layer under the program's name, which the user closes. The
// window system is started for the box only (argc and argv as for WindowSystem::Start,
// the script and scale of line, so a script answers it) and gone when this returns.
void ReportStartFailure(int& argc, char** argv, const CommandLine& line,
                        const std::u16string& programName, const std::string& text);

}  // namespace plx
