// The recorder's application object: the start-up routine that fills what every screen
// reads for the whole run (RecorderRun: device flags, the launch key, the keypad bitmaps,
// the button records and the settings record) and runs the program from the splash to the
// end of the home screen. It owns the session the two screens share.
//
// User-interface thread only.
#pragma once

#include <functional>
#include <memory>

#include "common/preferences_record.h"
#include "platform/context.h"
#include "platform/ui.h"
#include "recorder/shell/recorder_run.h"
#include "recorder/shell/recorder_session.h"

namespace plx {

class HomeScreen;
struct HomeScreenHooks;

// The program file the shell associates an application key with.
inline constexpr char16_t kRecorderProgramPath[] = u"\\Program Files\\Parlivox\\Parlivox.exe";
// How long a launch key must stay down for the home screen to replay it.
inline constexpr int kLaunchKeyHoldMs = 1000;

class RecorderApp : public RecorderRun {
 public:
  // platform must hold ui, shell and keyboard besides the services the screens use; it
  // outlives the application.
  explicit RecorderApp(const WindowPlatform& platform);
  ~RecorderApp();
  RecorderApp(const RecorderApp&) = delete;
  RecorderApp& operator=(const RecorderApp&) = delete;

  // Start-up, the splash, the home screen and the settings written back at its end.
  // Returns false: no message loop follows, the program ends.
  bool InitInstance();

  // The steps of start-up before any window, in their order.
  void FindLaunchKey();
  void ReadDeviceProfile();
  void LoadKeypadBitmaps();
  void LoadButtons();
  void LoadSettings();
  // After the home screen: the settings record written and its database closed.
  bool SaveSettings();

  // The waits of start-up; a test replaces it.
  std::function<void(int milliseconds)> sleep;
  // What the home screen opens that is not its own; main fills it.
  std::function<void(HomeScreen&)> configureHome;

  const WindowPlatform& platform() const { return platform_; }
  // The active recording and the home-key flag, handed to the home and record screens.
  RecorderSession& session() { return session_; }

  // The home screen while it runs.
  HomeScreen* homeScreen() const { return home_.get(); }

 private:
  const WindowPlatform& platform_;
  RecorderSession session_;
  std::unique_ptr<PreferencesDatabase> settingsDatabase_;
  std::unique_ptr<HomeScreen> home_;
};

}  // namespace plx
