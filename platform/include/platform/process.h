// Programs of the handheld: starting one by its device path.
//
// Programs live in the device's file system as the installer put them: an entry such as
// "\windows\cprog.exe" is a host executable or a link to one. Starting a path runs what
// is installed there, in its own session, with the device folder in PLX_DEVICE and no
// arguments; a path where nothing runnable is installed fails, as on the handheld.
#pragma once

#include <memory>
#include <string>

namespace plx {

struct DevicePaths;

class Processes {
 public:
  virtual ~Processes() = default;
  // Starts the program at devicePath (looked up ignoring case) without waiting for it.
  // False when nothing runnable is installed there or the start failed. Any thread.
  virtual bool StartProgram(const std::u16string& devicePath) = 0;
};

// The programs of a device folder; paths must outlive the returned object.
std::unique_ptr<Processes> MakeDeviceProcesses(const DevicePaths& paths);

}  // namespace plx
