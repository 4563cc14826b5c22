// A device folder for the file system tests: device.ini, fs/ and run/ in a temporary
// folder, with helpers to lay out host files and to wait for card events.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/fs_device.h"
#include "platform/text.h"
#include "temp_dir.h"

namespace plx::fstest {

namespace stdfs = std::filesystem;

class DeviceFolder {
 public:
  explicit DeviceFolder(const std::string& ini = "[device]\noem = Test\n")
      : paths_(DevicePaths::For(dir_.path())) {
    stdfs::create_directories(paths_.fs);
    stdfs::create_directories(paths_.run);
    WriteIni(ini);
  }

  const DevicePaths& paths() const { return paths_; }
  std::string root() const { return dir_.path(); }
  // A host path below fs/.
  std::string Fs(const std::string& relative) const { return paths_.fs + "/" + relative; }
  // A host path below the device folder.
  std::string At(const std::string& relative) const { return dir_.path() + "/" + relative; }

  void WriteIni(const std::string& text) const {
    std::ofstream(paths_.ini, std::ios::trunc) << text;
  }

  // Writes a host file, making its folders.
  static void MakeFile(const std::string& path, const std::string& content = "data") {
    stdfs::create_directories(stdfs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  }
  static std::string ReadHost(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  // The file system as a program of this device opens it.
  std::unique_ptr<FileSystem> Open() const {
    IniFile config;
    config.Load(paths_.ini);
    return MakeDeviceFileSystem(paths_, config);
  }

 private:
  testing::TempDir dir_;
  DevicePaths paths_;
};

// Reads a whole handheld file; "<error N>" when it cannot be opened.
inline std::string ReadAll(FileSystem& fs, const std::u16string& path) {
  auto stream = fs.Open(path, OpenMode::kRead);
  if (!stream) return "<error " + std::to_string(fs.LastError()) + ">";
  std::string content(static_cast<std::size_t>(stream->Size()), '\0');
  content.resize(stream->Read(content.data(), content.size()));
  return content;
}

inline std::vector<std::string> Names(const std::vector<FindData>& found) {
  std::vector<std::string> names;
  for (const FindData& d : found) names.push_back(N(d.name));
  return names;
}

// Collects card events from the listener's thread.
class EventLog {
 public:
  FileSystem::CardListener Listener() {
    return [this](const CardEvent& e) {
      std::lock_guard lock(mutex_);
      events_.push_back(e);
      changed_.notify_all();
    };
  }
  // Waits until the event has come (a bound against hanging, not a timing check).
  bool WaitFor(bool inserted, const std::u16string& root) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] {
      for (const CardEvent& e : events_)
        if (e.inserted == inserted && e.root == root) return true;
      return false;
    });
  }
  std::vector<CardEvent> Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<CardEvent> events_;
};

}  // namespace plx::fstest
