// Starting the window system: a program's main, before any window.
//
// WindowSystem::Start takes these out of argv:
//   --script FILE   plays FILE into the event loop (also PLX_SCRIPT=FILE);
//   --scale N       draws each logical pixel as N x N display pixels, N from 1 to 8 (also
//                   PLX_SCALE; the default is [display] scale in device.ini, else 2); a
//                   scale that is not such a number ends the program with code 2.
// device.ini [keys] maps host keys to key codes (keys.h).
//
// A --script file is an automation script; its commands and what it prints are described
// with its driver, platform/linux/script_driver.h.
#pragma once

#include <memory>
#include <string>

#include "platform/context.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "platform/ui_window.h"

namespace plx {

class IniFile;
class Shell;
class Keyboard;

struct WindowSystemOptions {
  DeviceInfo screen;
  std::u16string programName;       // caption of message boxes without one
  const IniFile* config = nullptr;  // device.ini: [keys], [display], [appkeys]; may be null
  std::string runDir;               // the device's run/ folder; empty: windows of this process only
  std::string script;               // a script file, as --script gives it
  int scale = 0;                    // 0: from the arguments, the environment or device.ini
};

class WindowSystem {
 public:
  // Creates the host's application object when there is none (once per process; a later
  // Start keeps its display scale). Takes --script and --scale out of argv; exits with
  // code 2 when the script cannot be read or parsed.
  static std::unique_ptr<WindowSystem> Start(int& argc, char** argv, WindowSystemOptions options);
  ~WindowSystem();

  Ui& ui();
  Shell& shell();
  Keyboard& keyboard();
  MessageBoxes& messageBoxes();
  // The context of a program with windows: platform with this window system's ui, shell,
  // keyboard and message boxes. Takes the file system of platform for drive
  // notifications and its object store, whose change messages then reach the windows
  // that asked for them in any program of the device. Both must outlive the window system.
  WindowPlatform Attach(const Platform& platform);
  // Plays a script given as text (name is used in messages); the same as --script. An
  // earlier script's quit no longer holds.
  bool PlayScript(const std::string& text, const std::string& name, std::string* error);

  struct Parts;

 private:
  WindowSystem();
  std::unique_ptr<Parts> parts_;
};

}  // namespace plx
