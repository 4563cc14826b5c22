// The System Information screen: its texts from the power, memory and card readings, the
// battery gauge, and the screen itself with its title and menu states.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "fake_system_status.h"
#include "faulty_file_system.h"
#include "home_screen_fixture.h"
#include "in_memory_file_system.h"
#include "platform/fs_device.h"
#include "recorder/home/system_information_ids.h"
#include "recorder/home/system_information_screen.h"

namespace plx::hometest {
namespace {

using testing::FakeSystemStatus;
using ::testing::HasSubstr;
namespace stdfs = std::filesystem;

TEST(SystemInformationTexts, BatteryAndMemoryAsTheScreenShowsThem) {
  struct Case {
    PowerStatus power;
    MemoryStatus memory;
    const char* voltage;
    const char* memoryFree;
    const char* memoryTotal;
  } cases[] = {
      {{50, 4050}, {16850ull * 1024, 32768ull * 1024}, "4.05 V", "16850Kb free", "32768Kb total"},
      // Kilobytes are whole: the rest of a kilobyte is dropped.
      {{100, 4199}, {16850ull * 1024 + 1023, 1023}, "4.20 V", "16850Kb free", "0Kb total"},
      // A host without a battery has no reading: the screen says so.
      {{kBatteryPercentUnknown, 0}, {0, 24ull << 30}, "Unknown", "0Kb free", "25165824Kb total"},
  };
  testing::InMemoryFileSystem fs;
  for (const Case& c : cases) {
    FakeSystemStatus status;
    status.power = c.power;
    status.memory = c.memory;
    const SystemInformationTexts t = ReadSystemInformation(status, fs);
    EXPECT_EQ(N(t.batteryVoltage), c.voltage);
    EXPECT_EQ(t.batteryPercent, c.power.batteryLifePercent);
    EXPECT_EQ(N(t.memoryFree), c.memoryFree);
    EXPECT_EQ(N(t.memoryTotal), c.memoryTotal);
    EXPECT_EQ(N(t.cardFree), "Not Found");
    EXPECT_EQ(N(t.cardTotal), "");
  }
}

// The card's space, from a file system whose card reports what the test says.
class SizedCardFileSystem : public testing::FaultyFileSystem {
 public:
  using FaultyFileSystem::FaultyFileSystem;
  bool DiskFreeSpace(const std::u16string& path, std::uint64_t* freeBytes,
                     std::uint64_t* totalBytes) override {
    asked.push_back(N(path));
    *freeBytes = free;
    *totalBytes = total;
    return true;
  }
  std::uint64_t free = 0, total = 0;
  std::vector<std::string> asked;
};

TEST(SystemInformationTexts, OnlyACardRootNamedExactlySdCardOrStorageCardCounts) {
  struct Case {
    std::vector<std::pair<std::string, bool>> cards;  // name, inserted
    const char* asked;                                // null: none is found
  } cases[] = {
      {{{"SD Card", true}}, "\\SD Card"},
      {{{"Storage Card", true}}, "\\Storage Card"},
      {{{"sd card", true}}, nullptr},
      {{{"SD Card", false}}, nullptr},
      {{{"Memory Stick", true}}, nullptr},
      {{{"SD Card", true}, {"Storage Card", true}}, "\\Storage Card"},  // the last one
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    const DevicePaths paths = DevicePaths::For(dir / "device");
    stdfs::create_directories(paths.fs);
    // A folder of fs/ by a card's name is no card.
    stdfs::create_directories(paths.fs + "/SD Card");
    IniFile ini;
    for (const auto& [name, inserted] : c.cards) {
      stdfs::create_directories(dir / name);
      ini.Set("card " + name, "folder", dir / name);
      ini.Set("card " + name, "inserted", inserted ? "yes" : "no");
    }
    auto real = MakeDeviceFileSystem(paths, ini);
    SizedCardFileSystem fs(real.get());
    fs.total = 8ull << 30;  // an 8 GB card: 8388608 KB
    fs.free = (5ull << 30) + 1000;
    FakeSystemStatus status;
    const SystemInformationTexts t = ReadSystemInformation(status, fs);
    if (c.asked == nullptr) {
      EXPECT_TRUE(fs.asked.empty()) << c.cards[0].first;
      EXPECT_EQ(N(t.cardFree), "Not Found") << c.cards[0].first;
      EXPECT_EQ(N(t.cardTotal), "") << c.cards[0].first;
    } else {
      EXPECT_EQ(fs.asked, std::vector<std::string>{c.asked});
      EXPECT_EQ(N(t.cardFree), "5242880Kb free");
      EXPECT_EQ(N(t.cardTotal), "8388608Kb total");
    }
  }
}

TEST(SystemInformationTexts, TheGaugeFillsFromItsRightEndByTheCharge) {
  struct Case {
    int percent;
    bool square;
    Rect fill;
  } cases[] = {
      {50, false, Rect{190, 40, 220, 60}},
      {100, false, Rect{160, 40, 220, 60}},
      {0, false, Rect{220, 40, 220, 60}},
      {33, false, Rect{201, 40, 220, 60}},
      {50, true, Rect{235, 70, 270, 90}},
      {99, true, Rect{201, 70, 270, 90}},
      {kBatteryPercentUnknown, false, Rect{220, 40, 220, 60}},
      {kBatteryPercentUnknown, true, Rect{270, 70, 270, 90}},
  };
  for (const Case& c : cases) {
    const BatteryGauge g = BatteryGaugeFor(c.percent, c.square);
    EXPECT_EQ(g.fill, c.fill) << c.percent << (c.square ? " square" : "");
    const Rect outline = c.square ? Rect{200, 70, 270, 90} : Rect{160, 40, 220, 60};
    const Rect terminal = c.square ? Rect{195, 75, 201, 85} : Rect{155, 45, 161, 55};
    EXPECT_EQ(g.outline, outline);
    EXPECT_EQ(g.terminal, terminal);
  }
}

// The screen over the home window of a device with a card, a fake battery and memory.
class SystemInformationScreen : public HomeScreenTest {
 protected:
  void Open(const HomeDeviceOptions& options) {
    HomeScreenTest::Close();
    HomeScreenTest::Open(options);
    platform_->status = status_;
  }
  void SetUp() override {
    Open(HomeDeviceOptions{});
    status_.power = {50, 4050};
    status_.memory = {16850ull * 1024, 65536ull * 1024};
    Home().hooks.runSystemInformation = [this](HomeScreen& home) {
      RunSystemInformation(*platform_, &home, openHelpScreen_);
    };
  }
  // Plays the script into the next modal loop; a screen still open at the end is quit.
  std::string RunWith(const std::string& script, const std::function<void()>& open) {
    ::testing::internal::CaptureStdout();
    std::string error;
    EXPECT_TRUE(windows_->PlayScript(script + "quit\n", "test", &error)) << error;
    open();
    return ::testing::internal::GetCapturedStdout();
  }
  Color ScreenAt(int x, int y) { return ui().GrabScreen().At(x, y); }

  FakeSystemStatus status_;
  std::vector<std::string> helpScreens_;
  OpenInformationScreen openHelpScreen_ = [this](Window& over, InformationScreen which) {
    helpScreens_.push_back((which == InformationScreen::kHelp ? "help over " : "about over ") +
                           N(over.Title()));
  };
};

TEST_F(SystemInformationScreen, TheHomeScreenOpensItWithTheReadingsOfTheMoment) {
  struct statvfs card {};
  ASSERT_EQ(statvfs((dir_ / "card").c_str(), &card), 0);
  const std::uint64_t cardTotalKb = std::uint64_t{card.f_blocks} * card.f_frsize / 1024;
  // The system information button, the System command and the System function.
  SetHomeFunction(HardwareButton::Button1, ButtonFunction::System);
  const std::function<void()> openers[] = {
      [&] { Home().Send(kMsgCommand, MakeCommandW(home::kSystemInfoButton, kNotifyClicked)); },
      [&] { Home().Send(kMsgCommand, MakeCommandW(home::kCmdSystem, 0)); },
      [&] { Home().RunHomeFunction(HardwareButton::Button1); },
  };
  int readings = 0;
  for (const auto& open : openers) {
    const std::string dump = RunWith("dump\ntap 30 300\n", open);
    EXPECT_EQ(status_.powerReadings, ++readings);
    EXPECT_THAT(dump, HasSubstr("window \"System Information\" class Dialog dialog 310"));
    EXPECT_THAT(dump, HasSubstr("145 label \"System Information\" shown"));
    EXPECT_THAT(dump, HasSubstr("136 label \"Mobile Hdwe:\""));
    EXPECT_THAT(dump, HasSubstr("1113 label \"4.05 V\""));
    EXPECT_THAT(dump, HasSubstr("137 label \"Internal Memory:\""));
    EXPECT_THAT(dump, HasSubstr("1109 label \"16850Kb free\""));
    EXPECT_THAT(dump, HasSubstr("1110 label \"65536Kb total\""));
    EXPECT_THAT(dump, HasSubstr("138 label \"SD Card:\""));
    EXPECT_THAT(dump, HasSubstr("1112 label \"" + std::to_string(cardTotalKb) + "Kb total\""));
    EXPECT_THAT(dump, HasSubstr("Kb free\""));
    EXPECT_THAT(dump, HasSubstr("1019 imagebutton \"\" hidden"));
    // Done (tapped at 30, 300) closed it: the home screen has the list's focus again.
    EXPECT_FALSE(Home().menuMode());
  }
}

TEST_F(SystemInformationScreen, WithoutACardTheCardLinesSayNotFound) {
  HomeDeviceOptions options;
  options.card = false;
  Open(options);
  Home();
  const std::string dump =
      RunWith("dump\n", [&] { RunSystemInformation(*platform_, &Home(), openHelpScreen_); });
  EXPECT_THAT(dump, HasSubstr("1111 label \"Not Found\""));
  EXPECT_THAT(dump, HasSubstr("1112 label \"\""));
}

// Screen pixels: the dialog sits under the 26-pixel top bar.
TEST_F(SystemInformationScreen, TheTitleOpensTheMenuStateAndTheMenuTheHelpScreens) {
  const std::string script =
      "tap 100 37\ndump\n"      // the title: menu state
      "tap 38 37\nmenu Help\n"  // the menu button, then Help: back to normal
      "dump\n"
      "tap 100 37\ntap 38 37\nmenu About\n"
      "tap 100 37\ntap 120 200\ndump\n"  // a tap elsewhere leaves the menu state
      "tap 229 37\n"                     // the help button
      "tap 30 300\n";
  const std::string dumps =
      RunWith(script, [&] { RunSystemInformation(*platform_, &Home(), openHelpScreen_); });
  EXPECT_EQ(helpScreens_, (std::vector<std::string>{"help over System Information",
                                                    "about over System Information",
                                                    "help over System Information"}));
  const auto first = dumps.find("1019 imagebutton");
  ASSERT_NE(first, std::string::npos);
  EXPECT_THAT(dumps.substr(first, 40), HasSubstr("shown"));
  EXPECT_THAT(dumps, HasSubstr("145 label \"System Information\" hidden"));
  EXPECT_THAT(dumps, HasSubstr("1015 imagebutton \"\" hidden"));
  const auto last = dumps.rfind("1019 imagebutton");
  EXPECT_THAT(dumps.substr(last, 40), HasSubstr("hidden"));
}

TEST_F(SystemInformationScreen, TheGaugeIsFilledFromItsRightEndByTheCharge) {
  struct Case {
    PowerStatus power;
    int blackFrom;  // the gauge is black from here to its right end; -1: nothing filled
  } cases[] = {{{50, 4050}, 190}, {{100, 4200}, 161}, {{kBatteryPercentUnknown, 0}, -1}};
  for (const Case& c : cases) {
    status_.power = c.power;
    SystemInformationDialog dialog(*platform_, openHelpScreen_);
    ASSERT_TRUE(dialog.CreateModeless(&Home()));
    ui().ProcessEvents();
    // The gauge's middle row, in screen pixels (26 down).
    const int y = 26 + 50;
    for (int x = 162; x < 219; ++x) {
      const bool black = c.blackFrom >= 0 && x >= c.blackFrom;
      if (c.blackFrom < 0 && x > 180 && x < 200) continue;  // the question mark
      EXPECT_EQ(ScreenAt(x, y) == Rgb(0, 0, 0), black) << c.power.batteryLifePercent << " x " << x;
    }
    dialog.EndDialog(0);
  }
}

}  // namespace
}  // namespace plx::hometest
