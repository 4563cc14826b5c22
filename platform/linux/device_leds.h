// The device's LEDs as every program of the device sees them: one byte per LED in the
// file "leds" of the device's run folder ('0' off, '1' on, '2' blink), so an LED one
// program switches on is drawn in the top bar of every other and shown in its dump.
// Without a run folder (windows of one process only) the state is the process's own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/shell.h"

class QFileSystemWatcher;

namespace plx {

class DeviceLeds {
 public:
  DeviceLeds();
  ~DeviceLeds();
  DeviceLeds(const DeviceLeds&) = delete;
  DeviceLeds& operator=(const DeviceLeds&) = delete;

  // Keeps the state in runDir/leds from now on and calls changed (on the window thread)
  // whenever any program of the device changes it.
  void UseRunFolder(const std::string& runDir, std::function<void()> changed);
  // A number outside 0 to kLedCount - 1 does nothing and reads off.
  void Set(int led, LedMode mode);
  LedMode Get(int led) const;

 private:
  std::string path_;
  LedMode local_[kLedCount] = {};
  std::unique_ptr<QFileSystemWatcher> watcher_;
};

}  // namespace plx
