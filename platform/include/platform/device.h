// A device is a folder: device.ini, fs/ (the handheld file system), objectstore.db and
// run/ (sockets and state of running processes). Device opens one and owns the Linux
// services of the Platform context for the life of a program: every service a program
// gets, its processes too; a program with windows adds its window system's (WindowSystem::Attach).
#pragma once

#include <memory>
#include <string>

#include "platform/context.h"
#include "platform/ini_file.h"

namespace plx {

struct DevicePaths {
  std::string root;         // the device folder
  std::string ini;          // root/device.ini
  std::string fs;           // root/fs: "\" of the handheld
  std::string objectStore;  // root/objectstore.db
  std::string run;          // root/run
  static DevicePaths For(const std::string& root);
};

// PLX_DEVICE when set, else $XDG_DATA_HOME/parlivox/device (~/.local/share when unset).
std::string DefaultDeviceDir();

// Takes "--device DIR" out of argv (adjusting argc) and returns DIR, or DefaultDeviceDir().
std::string TakeDeviceArgument(int& argc, char** argv);

class Device {
 public:
  // Opens an initialised device folder (one with a device.ini). On failure returns null
  // and says why in *error.
  static std::unique_ptr<Device> Open(const std::string& dir, std::string* error);
  ~Device();

  Platform& platform();
  const DevicePaths& paths() const;
  // device.ini as read at Open.
  const IniFile& config() const;
  // When objectstore.db was damaged and moved aside at Open: a sentence saying so, which
  // the program shows before it runs on its defaults. Empty otherwise.
  const std::string& storeRecovery() const;

 private:
  Device();
  struct Services;
  std::unique_ptr<Services> services_;
};

}  // namespace plx
