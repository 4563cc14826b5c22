// The one context through which the system's code reaches the platform. A program's
// main gets it from its device (platform/device.h) and, for a program with windows, from
// its window system (platform/ui_window_system.h); a test builds it from fakes
// (platform/testing/test_platform.h). Nothing in the system builds a platform service
// itself, and every service is there: no member can be missing.
#pragma once

#include <cstddef>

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
class SystemStatus;   // system.h: battery and memory
class MessageBoxes;   // msgbox.h
struct DeviceInfo;    // system.h

// A reference to a service that is always there: made from the service itself (never
// from a pointer), and moved to another service by assigning one. Like a pointer, a
// const Service still reaches a service it may change.
template <class T>
class Service {
 public:
  Service(T& service) : service_(&service) {}  // implicit, so `.fs = fs` reads well
  Service(T&&) = delete;                       // a temporary would be gone before its use
  Service(T*) = delete;
  Service(std::nullptr_t) = delete;

  Service& operator=(T& service) {
    service_ = &service;
    return *this;
  }
  Service& operator=(T&&) = delete;

  T* operator->() const { return service_; }
  T& operator*() const { return *service_; }
  T& get() const { return *service_; }

 private:
  T* service_;
};

// What every program of the device gets. Built with every member named, in this order
// (`Platform{.info = info, .clock = clock, .status = status, ...}`): a service left out does not
// compile.
struct Platform {
  Service<const DeviceInfo> info;
  Service<const Clock> clock;
  Service<SystemStatus> status;
  Service<MessageBoxes> messageBoxes;
  Service<FileSystem> fs;
  Service<ObjectStore> store;
  Service<Registry> registry;
  Service<Notifications> notifications;
  Service<AudioSystem> audio;
  Service<Processes> processes;
};

// What a program with windows gets besides: the window system's services, and its
// message boxes in place of the console's.
struct WindowPlatform : Platform {
  WindowPlatform(const Platform& platform, Ui& ui, Shell& shell, Keyboard& keyboard)
      : Platform(platform), ui(ui), shell(shell), keyboard(keyboard) {}

  Service<Ui> ui;
  Service<Shell> shell;
  Service<Keyboard> keyboard;
};

}  // namespace plx
