/*
 * Runs the recorder from start to finish inside InitInstance: it gathers the launch key, device
 * profile, bitmaps, buttons and settings, shows the splash and perhaps the tutorial, then stays in
 * the home screen's modal loop. Settings are loaded once into settings_, which the screens share,
 * and written back after that loop ends.
 */
#include "recorder/app/recorder_app.h"

#include <chrono>
#include <thread>

#include "platform/keys.h"
#include "platform/shell.h"
#include "recorder/app/splash_screen.h"
#include "recorder/help/help_screens.h"
#include "recorder/home/home_screen.h"
#include "recorder/resources/keypad_bitmaps.h"
#include "recorder/shell/button_assignments_store.h"

namespace plx {
RecorderApp::RecorderApp(const WindowPlatform& platform)
    : RecorderRun(platform.info->screenWidth),
      sleep([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }),
      platform_(platform) {}

// The home screen was given this object and session_, so it goes before any member is destroyed.
RecorderApp::~RecorderApp() { home_.reset(); }

bool RecorderApp::InitInstance() {
  // The shell's extra controls need no start here: the window layer has them all.
  FindLaunchKey();
  // Must precede LoadButtons, which passes device_ on.
  ReadDeviceProfile();
  LoadKeypadBitmaps();
  LoadButtons();
  LoadSettings();
  {
    SplashScreen splash(*platform_.ui, *this);
    splash.DoModal();
  }
  if (!settings_.tutorialDisabled) ShowStartupTutorial(platform_, settings_);
  home_ = std::make_unique<HomeScreen>(platform_, this, session_);
  // The hooks have to be filled between creating the home screen and running it.
  if (configureHome) configureHome(*home_);
  home_->DoModal();
  SaveSettings();
  home_.reset();
  // The whole run is over by now, so false does not signal a failure.
  return false;
}

void RecorderApp::FindLaunchKey() {
  launchedByKey_ = false;
  launchKey_ = 0;
  const int key = platform_.shell->AppKeyFor(kRecorderProgramPath);
  if (key == 0) return;
  // Only a key still down after this wait counts as held; a short tap leaves launchedByKey_ false.
  sleep(kLaunchKeyHoldMs);
  if (platform_.keyboard->IsKeyDown(key)) {
    launchedByKey_ = true;
    launchKey_ = key;
  }
}

void RecorderApp::ReadDeviceProfile() { device_ = DetectDeviceProfile(platform_); }

void RecorderApp::LoadKeypadBitmaps() {
  const bool square = platform_.info->screenWidth == 320 && platform_.info->screenHeight == 320;
  keypadBackground_ = platform_.ui->LoadBitmap(square ? kKeypadBitmapSquare : kKeypadBitmap);
  icons_.clear();
  for (const KeypadIconResource& resource : kKeypadIconResources) {
    KeypadIconEntry entry;
    entry.code = resource.code;
    // One bitmap resource, loaded once for each state.
    entry.normalImage = platform_.ui->LoadBitmap(resource.bitmap);
    entry.pressedImage = platform_.ui->LoadBitmap(resource.bitmap);
    icons_.push_back(std::move(entry));
  }
}

void RecorderApp::LoadButtons() { LoadButtonAssignments(platform_, device_, buttons_); }

void RecorderApp::LoadSettings() {
  settingsDatabase_ = std::make_unique<PreferencesDatabase>(platform_);
  LoadPreferences(*settingsDatabase_, &settings_);
}

bool RecorderApp::SaveSettings() {
  // SaveSettings closes the database even when saving fails, so a second call returns false until
  // LoadSettings runs again.
  if (!settingsDatabase_) return false;
  const bool saved = SavePreferences(*settingsDatabase_, &settings_);
  settingsDatabase_.reset();
  return saved;
}

}  // namespace plx
