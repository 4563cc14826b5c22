// Starts a program of the device by its path or through its Start-menu shortcut, as the
// device's own services do (the notification scheduler, the clock's change events).
//
// Only programs of the device's file system start: the path (and a shortcut's target)
// must be an absolute device path without "." or ".." components, host separators ('/'),
// drive letters or control characters; a shortcut must read as shortcut_file.h says and
// must not lead to another shortcut. Anything else is refused, with the reason, and
// nothing is started.
#pragma once

#include <string>

#include "platform/fs.h"
#include "platform/process.h"

namespace plx::host {

struct Launch {
  bool started = false;
  std::u16string program;      // what was (or would have been) started
  std::u16string commandLine;  // with the shortcut's arguments first
  std::string why;             // when not started
};

class ProgramLauncher {
 public:
  // fs reads the shortcuts; processes starts the programs. Both must outlive this.
  ProgramLauncher(FileSystem& fs, Processes& processes);

  // Starts application (a program, or a shortcut: a name ending in ".lnk") with
  // commandLine.
  Launch Start(const std::u16string& application, const std::u16string& commandLine);

 private:
  FileSystem& fs_;
  Processes& processes_;
};

// True when path is a path of the device's file system that a launch may take (above).
bool IsDeviceProgramPath(const std::u16string& path);

}  // namespace plx::host
