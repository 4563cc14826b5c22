// A device for the home screen's storage tests: fs/ and card folders in a temporary
// folder, a registry, recorded message boxes, and helpers to lay out host files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/context.h"
#include "platform/device.h"
#include "platform/fs.h"
#include "platform/fs_device.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/text.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace plx::hometest {

namespace stdfs = std::filesystem;

class TestDevice {
 public:
  // cards: the card names of device.ini, each inserted, with a host folder of its own.
  explicit TestDevice(const std::vector<std::string>& cards = {}, int platformVersion = 5)
      : paths_(DevicePaths::For(dir_.path())) {
    stdfs::create_directories(paths_.fs);
    stdfs::create_directories(paths_.run);
    IniFile ini;
    ini.Set("device", "oem", "Test");
    for (const std::string& card : cards) {
      stdfs::create_directories(CardHost(card));
      ini.Set("card " + card, "folder", CardHost(card));
      ini.Set("card " + card, "inserted", "yes");
    }
    EXPECT_TRUE(ini.Save(paths_.ini));
    ini.Load(paths_.ini);
    fs_ = MakeDeviceFileSystem(paths_, ini);
    registry_ = OpenRegistry(dir_ / "registry.db", nullptr);
    info_.platformMajorVersion = platformVersion;
    platform_.fs = *fs_;
    platform_.registry = *registry_;
    platform_.messageBoxes = boxes_;
    platform_.info = info_;
  }

  Platform& platform() { return platform_; }
  FileSystem& fs() { return *fs_; }
  Registry& registry() { return *registry_; }
  testing::RecordingMessageBoxes& boxes() { return boxes_; }
  const DevicePaths& paths() const { return paths_; }

  // The host folder of a card.
  std::string CardHost(const std::string& card) const { return dir_ / ("cards/" + card); }
  // The host path of a handheld path below the internal root ("Parlivox Pers/Record").
  std::string Internal(const std::string& relative) const { return paths_.fs + "/" + relative; }

  // A host file of size bytes, its folders made.
  static void MakeFile(const std::string& hostPath, std::size_t size) {
    stdfs::create_directories(stdfs::path(hostPath).parent_path());
    std::ofstream(hostPath, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
  }
  static void MakeFolder(const std::string& hostPath) { stdfs::create_directories(hostPath); }
  static bool Exists(const std::string& hostPath) { return stdfs::exists(hostPath); }

  // Messages shown, as "caption|text".
  std::vector<std::string> Messages() const {
    std::vector<std::string> shown;
    for (const auto& box : boxes_.shown()) shown.push_back(box.caption + "|" + box.text);
    return shown;
  }

 private:
  testing::TempDir dir_;
  DevicePaths paths_;
  std::unique_ptr<FileSystem> fs_;
  std::unique_ptr<Registry> registry_;
  testing::RecordingMessageBoxes boxes_;
  DeviceInfo info_;
  testing::TestPlatform fakes_;
  Platform& platform_ = fakes_.platform;
};

}  // namespace plx::hometest
