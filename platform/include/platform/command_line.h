// The command lines of the device's programs. Each takes the device folder (--device DIR
// or --device=DIR; else PLX_DEVICE, else the default device); programs with windows also
// take --script FILE and --scale N (and read PLX_SCALE). Anything else is refused, before
// the program starts anything, with one line saying what is wrong.
#pragma once

#include <string>
#include <vector>

namespace plx {

enum class ProgramKind {
  kWindows,                 // Parlivox, Flashgauge: no words besides the options
  kWindowsWithCommandLine,  // PlxAlarm: the options, and the command line it was started with
  kTool,                    // plxdevice: command words follow the options
};

struct CommandLine {
  std::string device;              // the device folder
  std::string script;              // --script FILE; empty: none given
  int scale = 0;                   // --scale N; 0: none given
  std::vector<std::string> words;  // the words that are not options, in order (kTool and
                                   // kWindowsWithCommandLine)
};

// False on a bad command line, with *error saying what is wrong ("--scale 0: not a whole
// number from 1 to 8", "unknown option --fast", "--device needs a folder").
bool ParseCommandLine(int argc, char** argv, ProgramKind kind, CommandLine* line,
                      std::string* error);

// A display scale, a whole number from 1 to 8.
bool ParseScale(const std::string& text, int* scale);

}  // namespace plx
