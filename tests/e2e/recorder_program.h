// Runs the recorder as a user would: a device made by plxdevice init, the program started
// headless on it with a script, its output kept.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/alarm_database.h"
#include "common/alarm_record.h"
#include "common/preferences_record.h"
#include "platform/device.h"
#include "platform/ini_file.h"
#include "temp_dir.h"

namespace plx::e2e {

struct ProgramRun {
  int status = -1;
  std::string output;  // standard output and standard error
};

inline ProgramRun Shell(const std::string& command) {
  ProgramRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
    run.output.append(buffer.data(), n);
  }
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The alarms stored in "AudioAlarms", in store order; none when it cannot be opened.
inline std::vector<AlarmRecord> StoredAlarms(Platform& platform) {
  std::vector<AlarmRecord> all;
  AlarmDatabase alarms(platform);
  RecordList list;
  if (alarms.Open(false, 0) && alarms.ReadAll(&list))
    for (DatabaseRecord* entry : list) all.push_back(*AsAlarm(entry));
  return all;
}
inline std::vector<AlarmRecord> StoredAlarms(const std::string& devicePath) {
  std::string error;
  std::unique_ptr<Device> open = Device::Open(devicePath, &error);
  EXPECT_TRUE(open) << error;
  return open ? StoredAlarms(open->platform()) : std::vector<AlarmRecord>{};
}

// Stores record in the device's "AudioAlarms" (created when missing), as the recorder
// would before the program runs.
inline void WriteAlarm(const std::string& devicePath, AlarmRecord record) {
  std::string error;
  std::unique_ptr<Device> open = Device::Open(devicePath, &error);
  ASSERT_TRUE(open) << error;
  AlarmDatabase alarms(open->platform());
  ASSERT_TRUE(alarms.Open(true, 0));
  ASSERT_TRUE(alarms.Write(&record));
  alarms.Close();
}

class RecorderDevice {
 public:
  // A fresh device with a virtual tone microphone paced in real time, no speaker, and the
  // clock starting at clockStart. Unless tutorial, its settings record has the start-up
  // tutorial turned off (all else as the defaults), so that the home screen follows the
  // splash.
  explicit RecorderDevice(int width = 240, int height = 320,
                          const std::string& clockStart = "2026-03-14 09:26:53",
                          bool tutorial = false) {
    const ProgramRun init =
        Shell(std::string(PLX_BIN_DIR) + "/plxdevice init --device " + Quoted(path()));
    EXPECT_EQ(init.status, 0) << init.output;
    IniFile ini;
    ini.Load(path() + "/device.ini");
    ini.Set("device", "screen_width", std::to_string(width));
    ini.Set("device", "screen_height", std::to_string(height));
    ini.Set("clock", "start", clockStart);
    ini.Set("audio", "backend", "virtual");
    ini.Set("audio", "input", "tone");
    ini.Set("audio", "output", "discard");
    ini.Set("audio", "pace", "realtime");
    EXPECT_TRUE(ini.Save(path() + "/device.ini"));
    if (!tutorial) TurnTutorialOff();
  }

  std::string path() const { return dir_ / "device"; }
  std::string CardRecordFolder() const { return path() + "/cards/SD Card/Parlivox Pers/Record"; }

  // Runs the recorder with the script's lines; gives up after a minute.
  ProgramRun Recorder(const std::vector<std::string>& script) const {
    const std::string file = dir_ / "script.txt";
    std::ofstream out(file);
    for (const std::string& line : script) out << line << "\n";
    out.close();
    return Shell("QT_QPA_PLATFORM=offscreen timeout 60 " + std::string(PLX_BIN_DIR) +
                 "/Parlivox --device " + Quoted(path()) + " --script " + Quoted(file));
  }

  // The recorder as above, with a plxdevice command given while it runs, afterMs into its run.
  ProgramRun RecorderWhile(const std::vector<std::string>& script, int afterMs,
                           const std::string& plxdeviceArgs) const {
    const std::string file = dir_ / "script.txt";
    std::ofstream out(file);
    for (const std::string& line : script) out << line << "\n";
    out.close();
    const std::string bin = PLX_BIN_DIR;
    return Shell("(QT_QPA_PLATFORM=offscreen timeout 60 " + bin + "/Parlivox --device " +
                 Quoted(path()) + " --script " + Quoted(file) + " & recorder=$!; sleep " +
                 std::to_string(afterMs / 1000.0) + "; " + bin + "/plxdevice --device " +
                 Quoted(path()) + " " + plxdeviceArgs + " >/dev/null; wait $recorder)");
  }

  ProgramRun Plxdevice(const std::string& args) const {
    return Shell(std::string(PLX_BIN_DIR) + "/plxdevice --device " + Quoted(path()) + " " + args);
  }

  // The names of the files in a host folder.
  static std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::string Temp(const std::string& name) const { return dir_ / name; }

 private:
  void TurnTutorialOff() const {
    std::string error;
    std::unique_ptr<Device> open = Device::Open(path(), &error);
    ASSERT_TRUE(open) << error;
    PreferencesDatabase database(open->platform());
    PreferencesRecord settings(database.screenWidth());
    LoadPreferences(database, &settings);
    settings.tutorialDisabled = true;
    ASSERT_TRUE(SavePreferences(database, &settings));
  }

  testing::TempDir dir_;
};

}  // namespace plx::e2e
