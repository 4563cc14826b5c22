// The one context through which the system's code reaches the platform. A program's
// main sets it up from its device (platform/device.h); a test fills it with fakes.
// Nothing in the system builds a platform service itself.
#pragma once

namespace plx {

class FileSystem;     // fs.h
class ObjectStore;    // store.h
class Registry;       // registry.h
class Notifications;  // notify.h
class AudioSystem;    // audio.h
class Ui;             // ui.h
class Shell;          // shell.h
class Keyboard;       // keys.h
class Processes;      // process.h
class Clock;          // system.h
class SystemStatus;   // system.h: battery, memory, LED, vibration, backlight, idle timer
class MessageBoxes;   // msgbox.h
struct DeviceInfo;    // system.h

struct Platform {
  FileSystem* fs = nullptr;
  ObjectStore* store = nullptr;
  Registry* registry = nullptr;
  Notifications* notifications = nullptr;
  AudioSystem* audio = nullptr;
  Ui* ui = nullptr;
  Shell* shell = nullptr;
  Keyboard* keyboard = nullptr;
  Processes* processes = nullptr;
  const Clock* clock = nullptr;
  SystemStatus* status = nullptr;
  MessageBoxes* messageBoxes = nullptr;
  const DeviceInfo* info = nullptr;
};

}  // namespace plx
