// Starting one of the device's programs with windows (Parlivox, Flashgauge): the steps
// every such main takes before it runs what is its own.
#pragma once

#include <functional>
#include <string>

#include "platform/ui_resources.h"

namespace plx {

class Device;
struct DeviceInfo;
struct WindowPlatform;

struct WindowProgram {
  // The program's name: the start of its start-up errors and the caption of its boxes.
  std::u16string name;
  // The program needs the device daemon (its notifications and timed state): it is
  // started when none runs, and a daemon that cannot start is said on standard error.
  bool needsDaemon = false;
  // The program's resources for the device's screen; kept while the program runs.
  std::function<Resources(const DeviceInfo& screen)> resources;
  // The program itself, on its open device and its context with windows.
  std::function<void(Device& device, WindowPlatform& platform)> run;
  // In place of run, for a program the device starts with a command line (the alarm
  // player): the words after the options, joined by blanks (the device hands it one).
  std::function<void(Device& device, WindowPlatform& platform, const std::u16string& commandLine)>
      runWithCommandLine;
};

// Parses the command line (ProgramKind::kWindows, or kWindowsWithCommandLine for a
// program with runWithCommandLine) and checks the device folder; a
// command line or a device that cannot be right starts nothing: "NAME: ERROR" on standard
// error and 2. A device that will not open is reported (start_failure.h): 1. Otherwise
// starts the device daemon if the program needs it, attaches the window system to the
// device's context, sets the program's resources, runs the program and returns 0.
int RunWindowProgram(int argc, char** argv, const WindowProgram& program);

}  // namespace plx
