// The recorder as a user runs it: e-mail and beam from the home screen's File menu and
// the record screen's menu reach the desktop's tools (stubs first in PATH) with the
// recording's full host path; System Information shows the battery device.ini sets, or
// this machine's.
#include <filesystem>
#include <fstream>

#include "command_stubs.h"
#include "recorder/home/home_screen_layout.h"
#include "recorder_program.h"

namespace plx::e2e {
namespace {

// Each test drives the real recorder with a script of taps, waits and menu picks, then judges it
// by its output and by the calls that the stubs logged. Tap points come from the home screen
// layout for 240x320, so the device must have that screen size. The battery tests share one script
// that opens System Information and returns its dump.
constexpr int kTopBar = 26;

// Aims at the middle of the rectangle. The layout counts y from below the top bar, so 26 is added:
// left 0, right 22, top 4, bottom 20 gives "tap 11 38".
std::string TapHome(const Rect& rect) {
  return "tap " + std::to_string((rect.left + rect.right) / 2) + " " +
         std::to_string(kTopBar + (rect.top + rect.bottom) / 2);
}

TEST(RecorderSend, HomeAndRecordScreenHandTheCardRecordingToTheTools) {
  testing::CommandStubs tools({"xdg-email", "bluetooth-sendto"});
  RecorderDevice device;
  std::filesystem::create_directories(device.CardRecordFolder());
  // The leading dash, spaces and umlauts make the name break if any step splits, re-encodes or
  // shortens the path.
  const std::string host = device.CardRecordFolder() + "/-Grüße an Ärger.wav";
  const ProgramRun made = Shell("sox -n -r 8000 -b 16 -c 1 " + Quoted(host) + " synth 1 sine 440");
  ASSERT_EQ(made.status, 0) << made.output;
  const HomeLayout layout = LayoutHomeScreen(240, 320);
  const ProgramRun run = device.Recorder({
      "wait 2000",
      "tap 60 81",  // the first row
      TapHome(layout.menuModeButton),
      TapHome(layout.fileMenuButton),
      "menu Email as Attachment",
      "wait 300",
      TapHome(layout.menuModeButton),
      TapHome(layout.fileMenuButton),
      "menu Beam File",
      "wait 300",
      "press Left",  // the record screen on the selected row, in Idle mode
      "wait 1000",
      "tap 210 34",  // its Menu button
      "menu Email",
      "wait 300",
      "tap 210 34",
      "menu Beam",
      "wait 300",
      "quit",
  });
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("MessageBox"), std::string::npos) << run.output;
  // Exactly four calls are required before the loop below, which indexes the expected list by call
  // number.
  const auto calls = tools.WaitForCalls(4);
  ASSERT_EQ(calls.size(), 4u) << run.output;
  // canonical() resolves symbolic links and throws if the file is gone.
  const std::string path = std::filesystem::canonical(host).string();
  // Script order: home screen mail and beam, then the same from the record screen.
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"xdg-email", {"--attach", path}},
      {"bluetooth-sendto", {path}},
      {"xdg-email", {"--attach", path}},
      {"bluetooth-sendto", {path}},
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].program, expected[i].first) << i;
    EXPECT_EQ(calls[i].args, expected[i].second) << i;
  }
}

std::string SystemInformationDump(const RecorderDevice& device) {
  const HomeLayout layout = LayoutHomeScreen(240, 320);
  const ProgramRun run = device.Recorder({
      "wait 2000",
      TapHome(layout.menuModeButton),
      TapHome(layout.systemMenuButton),
      "menu System",
      "wait 300",
      "dump",
      "quit",
  });
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
  EXPECT_EQ(run.status, 0) << run.output;
  return run.output;
}

TEST(RecorderSystemInformation, ShowsTheBatteryThatDeviceIniSets) {
  RecorderDevice device;
  IniFile ini;
  // Loaded first so that saving keeps the file's other settings.
  ASSERT_TRUE(ini.Load(device.path() + "/device.ini"));
  ini.Set("battery", "charge", "50");
  ini.Set("battery", "voltage", "4050");
  ASSERT_TRUE(ini.Save(device.path() + "/device.ini"));
  const std::string dump = SystemInformationDump(device);
  // Proves the dialog opened; otherwise the "Not Found" check below would pass on an empty dump.
  EXPECT_NE(dump.find("dialog 310"), std::string::npos) << dump;
  // 4050 is in millivolts, hence 4.05 V.
  EXPECT_NE(dump.find("1113 label \"4.05 V\""), std::string::npos) << dump;
  // The card of plxdevice init is there.
  EXPECT_EQ(dump.find("1111 label \"Not Found\""), std::string::npos) << dump;
}

bool HostHasBattery() {
  const std::string supplies = "/sys/class/power_supply";
  if (!std::filesystem::exists(supplies)) return false;
  for (const auto& entry : std::filesystem::directory_iterator(supplies)) {
    std::string type;
    // An unreadable type file leaves the string empty, so that supply is passed over; mains
    // adapters are listed here too.
    std::getline(std::ifstream(entry.path() / "type"), type);
    if (type == "Battery") return true;
  }
  return false;
}

TEST(RecorderSystemInformation, AMachineWithoutABatterySaysItHasNoReading) {
  // With no battery set in device.ini the reading is the host's own, so a laptop would show a
  // voltage.
  if (HostHasBattery()) GTEST_SKIP() << "this machine has a battery";
  RecorderDevice device;
  const std::string dump = SystemInformationDump(device);
  EXPECT_NE(dump.find("1113 label \"Unknown\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("Kb free\""), std::string::npos) << dump;
}

}  // namespace
}  // namespace plx::e2e
