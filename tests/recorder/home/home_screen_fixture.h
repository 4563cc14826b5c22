// The home screen on the offscreen window system over a device folder in a temporary
// folder (internal memory and an inserted card), with a clock the test moves, recorded
// message boxes, started programs and synthesized keys, and a record/playback screen that
// only notes how it was opened.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fake_clock.h"
#include "platform/device.h"
#include "platform/ini_file.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "recorder/app/recorder_app.h"
#include "recorder/home/home_screen.h"
#include "recorder/home/home_screen_ids.h"
#include "recorder/resources/recorder_resources.h"
#include "recorder/shell/recorder_session.h"
#include "recording_keyboard.h"
#include "recording_message_boxes.h"
#include "recording_processes.h"
#include "temp_dir.h"

namespace plx::hometest {

using testing::RecordingKeyboard;
using testing::RecordingProcesses;

// How the record/playback screen was opened.
struct RecordScreenOpening {
  ActiveRecordingValues recording;
  std::u16string title;
  bool withEntry = false;
};

struct HomeDeviceOptions {
  int width = 240;
  int height = 320;
  std::string oem = "Linux Handheld";
  bool card = true;
  std::string appKeys;     // "CODE=PATH" line of [appkeys], or empty
  bool windowBus = false;  // join the device's window bus, as the recorder does
};

class HomeScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(HomeDeviceOptions{}); }
  void TearDown() override { Close(); }

  void Open(const HomeDeviceOptions& options) {
    paths_ = DevicePaths::For(dir_ / "device");
    std::filesystem::create_directories(paths_.fs);
    std::filesystem::create_directories(paths_.run);
    IniFile ini;
    ini.Set("device", "oem", options.oem);
    ini.Set("device", "screen_width", std::to_string(options.width));
    ini.Set("device", "screen_height", std::to_string(options.height));
    ini.Set("audio", "backend", "virtual");
    if (options.card) {
      std::filesystem::create_directories(dir_ / "card");
      ini.Set("card SD Card", "folder", dir_ / "card");
      ini.Set("card SD Card", "inserted", "yes");
    }
    if (!options.appKeys.empty()) {
      const std::size_t eq = options.appKeys.find('=');
      ini.Set("appkeys", options.appKeys.substr(0, eq), options.appKeys.substr(eq + 1));
    }
    ASSERT_TRUE(ini.Save(paths_.ini));
    std::string error;
    device_ = Device::Open(paths_.root, &error);
    ASSERT_TRUE(device_) << error;
    int argc = 1;
    char name[] = "home_test";
    char* argv[] = {name, nullptr};
    WindowSystemOptions windowOptions;
    windowOptions.screen = *device_->platform().info;
    windowOptions.programName = u"Parlivox";
    windowOptions.config = &device_->config();
    windowOptions.scale = 1;
    if (options.windowBus) windowOptions.runDir = paths_.run;
    windows_ = WindowSystem::Start(argc, argv, windowOptions);
    platform_.emplace(windows_->Attach(device_->platform()));
    keyboard_ = std::make_unique<RecordingKeyboard>(&platform_->keyboard.get());
    platform_->keyboard = *keyboard_;
    platform_->messageBoxes = boxes_;
    platform_->clock = clock_;
    platform_->processes = processes_;
    resources_ = RecorderResources(options.width, options.height);
    ui().SetResources(&resources_);

    app_ = std::make_unique<RecorderApp>(*platform_);
    app_->sleep = [](int) {};
    app_->ReadDeviceProfile();
    app_->LoadKeypadBitmaps();
    app_->LoadButtons();
    app_->LoadSettings();
    session_ = RecorderSession{};
  }

  void Close() {
    home_.reset();
    app_.reset();
    if (windows_) ui().SetResources(nullptr);
    windows_.reset();
    platform_.reset();
    device_.reset();
  }

  // The home screen, shown without a modal loop; its posted start-up messages have run.
  HomeScreen& Home() {
    if (!home_) {
      home_ = std::make_unique<HomeScreen>(*platform_, app_.get(), session_);
      home_->hooks.runRecordScreen = [this](HomeScreen&, const std::u16string& title,
                                            AlarmRecord* entry) {
        openings_.push_back({session_.activeRecording, title, entry != nullptr});
        return recordScreenResult_;
      };
      EXPECT_TRUE(home_->CreateModeless());
      ui().ProcessEvents();
    }
    return *home_;
  }

  void SetHomeFunction(HardwareButton button, ButtonFunction function) {
    app_->buttons()[static_cast<int>(ScreenMode::Home)].functions[Index(button)] = function;
  }

  // A key through the window system, as the handheld's button sends it.
  void KeyDown(int key) {
    keyboard_->target()->SendKey(key, false);
    ui().ProcessEvents();
  }
  void KeyUp(int key) {
    keyboard_->target()->SendKey(key, true);
    ui().ProcessEvents();
  }
  void Press(int key) {
    KeyDown(key);
    KeyUp(key);
  }

  // A host file in the card's recording folder (or internal memory's).
  std::string CardFolder() const { return dir_ / "card/Parlivox Pers/Record"; }
  std::string InternalFolder() const { return paths_.fs + "/Parlivox Pers/Record"; }
  static void MakeFile(const std::string& path, std::size_t size = 4096) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> shown;
    for (const auto& box : boxes_.shown()) shown.push_back(box.caption + "|" + box.text);
    return shown;
  }

  // Runs the event loop until done() holds, for at most five seconds.
  template <class Done>
  bool RunUntil(Done done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      ui().ProcessEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }

  Ui& ui() { return windows_->ui(); }
  ListView* List() { return Home().ItemAs<ListView>(home::kList); }
  DropDown* StorageBox() { return Home().ItemAs<DropDown>(home::kStorageBox); }

  testing::TempDir dir_;
  DevicePaths paths_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<WindowSystem> windows_;
  std::optional<WindowPlatform> platform_;  // the device's, with the fakes below
  std::unique_ptr<RecordingKeyboard> keyboard_;
  testing::RecordingMessageBoxes boxes_;
  testing::FakeClock clock_;
  RecordingProcesses processes_;
  Resources resources_;
  std::unique_ptr<RecorderApp> app_;
  RecorderSession session_;
  std::unique_ptr<HomeScreen> home_;
  std::vector<RecordScreenOpening> openings_;
  int recordScreenResult_ = kIdOk;
};

}  // namespace plx::hometest
