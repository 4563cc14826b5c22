// The Preferences and Button Setup screens as a user meets them in the real recorder over
// a fresh device: every preference and every button assignment changed through the
// screens is there again after a restart, a recording made after choosing GSM is a GSM file
// that sox decodes, and a button remapped on Button Setup does its new function on the home
// screen at once. With PLX_SHOT_DIR set, screenshots of both screens and their menus at
// every screen size are copied there for a look.
#include <cstdlib>

#include "peer_tools.h"
#include "platform/text.h"
#include "recorder/home/home_screen_layout.h"
#include "recorder/shell/button_function.h"
#include "recorder/shell/button_setup_logic.h"
#include "recorder/shell/settings_screen_ids.h"
#include "recorder/shell/settings_screen_layout.h"
#include "recorder_program.h"

namespace plx::e2e {
namespace {

using namespace settings;

constexpr int kTopBar = 26;

std::string Tap(const Rect& rect) {
  return "tap " + std::to_string((rect.left + rect.right) / 2) + " " +
         std::to_string(kTopBar + (rect.top + rect.bottom) / 2);
}

struct Screens {
  int width;
  int height;
  HomeLayout home = LayoutHomeScreen(width, height);
  SettingsScreenLayout preferences = LayoutPreferences(width, height);
  SettingsScreenLayout buttons = LayoutButtonSetup(width, height);

  // The home screen's menu 158 and one of its items.
  std::vector<std::string> Open(const std::string& item) const {
    return {Tap(home.menuModeButton), "wait 300", Tap(home.systemMenuButton), "wait 300",
            "menu " + item,           "wait 500"};
  }
  std::string OnPreferences(int id) const { return Tap(preferences.RectOf(id)); }
  std::string OnButtonSetup(int id) const { return Tap(buttons.RectOf(id)); }
  // A tap on the window itself, right of the line under the header.
  std::string BesideHeader() const {
    return "tap " + std::to_string(width - 2) + " " +
           std::to_string(kTopBar + preferences.RectOf(kHeader).bottom + 3);
  }
};

void Append(std::vector<std::string>& script, const std::vector<std::string>& more) {
  script.insert(script.end(), more.begin(), more.end());
}

bool Has(const std::string& output, const std::string& line) {
  return output.find(line) != std::string::npos;
}

// The function names each mode's rows are given, row by row in turn: the first three items
// of the mode's menu that every row may take.
std::vector<std::string> ChoicesOf(ScreenMode mode) {
  std::vector<std::string> names;
  for (const MenuItem& item : FunctionMenuItems(mode)) {
    const std::string name = N(item.text);
    if (name == "PPC Preferences" || name == "PPC Prefs-Phone/Grn") continue;
    names.push_back(name);
    if (names.size() == 3) break;
  }
  return names;
}

TEST(RecorderSettings, EveryPreferenceAndEveryAssignmentChangedOnTheScreensIsStored) {
  const Screens screen{240, 320};
  RecorderDevice device;
  std::vector<std::string> change = {"wait 2000"};
  Append(change, screen.Open("Preferences"));
  Append(change, {
                     screen.OnPreferences(kVolumeMenuButton),
                     "wait 300",
                     "menu 7",
                     "wait 200",
                     screen.OnPreferences(kFastForwardMenuButton),
                     "wait 300",
                     "menu 14 sec",
                     "wait 200",
                     screen.OnPreferences(kRewindMenuButton),
                     "wait 300",
                     "menu 4 sec",
                     "wait 200",
                     screen.OnPreferences(kAudioTypeMenuButton),
                     "wait 300",
                     "menu PCM 8kHz, 16 bit (16KB/s)",
                     "wait 200",
                 });
  // A tap right of the template's text puts the cursor at its end.
  const Rect edit = screen.preferences.RectOf(kTemplateEdit);
  change.push_back("tap " + std::to_string(edit.right - 3) + " " +
                   std::to_string(kTopBar + (edit.top + edit.bottom) / 2));
  for (int i = 0; i < 14; ++i) change.push_back("press Back");
  Append(change, {"type memo %H%M", screen.OnPreferences(kBeepOnRecBox), "wait 200",
                  screen.OnPreferences(kOkButton), "wait 500"});
  Append(change, screen.Open("Button Setup"));
  for (int m = 0; m < kScreenModeCount; ++m) {
    const auto mode = static_cast<ScreenMode>(m);
    const std::vector<std::string> choices = ChoicesOf(mode);
    change.push_back(screen.OnButtonSetup(TabOfMode(mode)));
    change.push_back("wait 200");
    int i = 0;
    for (const ButtonSetupRow& row : ButtonSetupRows()) {
      Append(change, {screen.OnButtonSetup(row.menuButtonId), "wait 80",
                      "menu " + choices[i++ % choices.size()], "wait 40"});
    }
  }
  Append(change, {screen.OnButtonSetup(kOkButton), "wait 500", "quit"});
  const ProgramRun changed = device.Recorder(change);
  ASSERT_EQ(changed.status, 0) << changed.output;

  // A new start shows what was stored.
  std::vector<std::string> look = {"wait 2000"};
  Append(look, screen.Open("Preferences"));
  Append(look, {"dump", "press Escape", "wait 300"});
  Append(look, screen.Open("Button Setup"));
  for (int m = 0; m < kScreenModeCount; ++m) {
    Append(look, {screen.OnButtonSetup(TabOfMode(static_cast<ScreenMode>(m))), "wait 200", "dump"});
  }
  Append(look, {"press Escape", "wait 300", "quit"});
  const ProgramRun looked = device.Recorder(look);
  ASSERT_EQ(looked.status, 0) << looked.output;
  const std::string& out = looked.output;
  EXPECT_TRUE(Has(out, "1125 label \"7\"")) << out;
  EXPECT_TRUE(Has(out, "1126 label \"14 sec\"")) << out;
  EXPECT_TRUE(Has(out, "1127 label \"4 sec\"")) << out;
  EXPECT_TRUE(Has(out, "1128 label \"PCM 8kHz, 16 bit (16KB/s)\"")) << out;
  EXPECT_TRUE(Has(out, "1131 edit \"memo %H%M\"")) << out;
  EXPECT_TRUE(Has(out, "154 checkbox \"Beep On Rec\" shown enabled unchecked")) << out;

  // One dump per mode, in tab order: each row shows the function it was given, and the
  // changed modes are "User Defined" and "Save".
  std::size_t at = out.find("window \"Button Setup\"");
  for (int m = 0; m < kScreenModeCount; ++m) {
    ASSERT_NE(at, std::string::npos) << "mode " << m << "\n" << out;
    const std::size_t end = out.find("\nend", at);
    const std::string dump = out.substr(at, end - at);
    const std::vector<std::string> choices = ChoicesOf(static_cast<ScreenMode>(m));
    int i = 0;
    for (const ButtonSetupRow& row : ButtonSetupRows()) {
      const std::string expected =
          std::to_string(row.nameId) + " label \"" + choices[i++ % choices.size()] + "\"";
      EXPECT_TRUE(Has(dump, expected)) << "mode " << m << ": " << expected << "\n" << dump;
    }
    EXPECT_TRUE(Has(dump, "1121 checkbox \"User Defined\" shown enabled checked")) << dump;
    EXPECT_TRUE(Has(dump, "1122 checkbox \"Save\" shown enabled checked")) << dump;
    at = out.find("window \"Button Setup\"", end);
  }
}

TEST(RecorderSettings, ARecordingMadeAfterChoosingGsmIsAGsmFileThatSoxDecodes) {
  if (!testing::HaveTool("sox")) GTEST_SKIP() << "sox is not installed";
  const Screens screen{240, 320};
  RecorderDevice device;
  std::vector<std::string> script = {"wait 2000"};
  Append(script, screen.Open("Preferences"));
  Append(script, {screen.OnPreferences(kAudioTypeMenuButton), "wait 300",
                  "menu GSM 6.10 Compressed (2KB/s)", "wait 200", screen.OnPreferences(kOkButton),
                  "wait 500", "press Right", "wait 2000", "press Down", "wait 800", "quit"});
  const ProgramRun run = device.Recorder(script);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> files = RecorderDevice::Files(device.CardRecordFolder());
  ASSERT_EQ(files.size(), 1u) << run.output;
  const std::string path = device.CardRecordFolder() + "/" + files[0];
  const testing::CommandResult encoding = testing::RunCommand("soxi -e " + testing::Quoted(path));
  EXPECT_EQ(encoding.exitCode, 0) << encoding.output;
  EXPECT_NE(encoding.output.find("GSM"), std::string::npos) << encoding.output;
  EXPECT_FALSE(testing::SoxDecode(path).empty());
  EXPECT_GT(testing::SoxSeconds(path), 1.0);
}

// Down Nav Pad (a key) and Button 1 (a hot key, which the handheld kept until then) are
// remapped on the Home tab; back on the home screen both do their new functions at once.
TEST(RecorderSettings, AButtonRemappedOnButtonSetupDoesItsNewFunctionOnTheHomeScreenAtOnce) {
  const Screens screen{240, 320};
  RecorderDevice device;
  auto rowOf = [](HardwareButton button) {
    for (const ButtonSetupRow& row : ButtonSetupRows()) {
      if (row.button == button) return row.menuButtonId;
    }
    return 0;
  };
  std::vector<std::string> script = {"wait 2000"};
  Append(script, screen.Open("Button Setup"));
  Append(script, {screen.OnButtonSetup(rowOf(HardwareButton::DownNavPad)),
                  "wait 250",
                  "menu Record",
                  "wait 150",
                  screen.OnButtonSetup(rowOf(HardwareButton::Button1)),
                  "wait 250",
                  "menu Menu",
                  "wait 150",
                  screen.OnButtonSetup(kOkButton),
                  "wait 500",
                  "dump",
                  "press App1",
                  "wait 300",
                  "dump",
                  "press App1",
                  "wait 300",
                  "press Down",
                  "wait 1500",
                  "dump",
                  "press Down",
                  "wait 500",
                  "quit"});
  const ProgramRun run = device.Recorder(script);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& out = run.output;
  EXPECT_TRUE(Has(out, "name \"Down Nav Pad: Record, icon 5\"")) << out;
  EXPECT_TRUE(Has(out, "name \"Button 1: Menu, icon 40\"")) << out;
  // Button 1's hot key entered menu mode: the menu buttons are shown.
  EXPECT_TRUE(Has(out, "130 imagebutton \"\" shown")) << out;
  // Down recorded.
  EXPECT_TRUE(Has(out, "dialog 184")) << out;
  EXPECT_EQ(RecorderDevice::Files(device.CardRecordFolder()).size(), 1u) << out;
}

// Both screens and their menus at every screen size, for a look.
TEST(RecorderSettings, ScreenshotsOfBothScreensAndTheirMenusAtEverySize) {
  const char* keep = std::getenv("PLX_SHOT_DIR");
  for (const auto& [width, height] : {std::pair{240, 320}, {320, 320}, {240, 240}}) {
    const Screens screen{width, height};
    RecorderDevice device(width, height);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::vector<std::string> shots = {
        "preferences", "preferences-volume-menu", "preferences-audio-menu",   "preferences-banner",
        "buttonsetup", "buttonsetup-home-menu",   "buttonsetup-playback-menu"};
    auto shot = [&](int i) { return "shot " + device.Temp(shots[i] + "-" + size + ".png"); };
    std::vector<std::string> script = {"wait 2000"};
    Append(script, screen.Open("Preferences"));
    Append(script,
           {shot(0), screen.OnPreferences(kVolumeMenuButton), "wait 300", shot(1), "press Escape",
            "wait 200", screen.OnPreferences(kAudioTypeMenuButton), "wait 300", shot(2),
            "press Escape", "wait 200", screen.OnPreferences(kHeader), "wait 200", shot(3),
            screen.BesideHeader(), "wait 200", shot(0), "press Escape", "wait 300"});
    Append(script, screen.Open("Button Setup"));
    Append(script,
           {shot(4), screen.OnButtonSetup(157), "wait 300", shot(5), "press Escape", "wait 200",
            screen.OnButtonSetup(kPlaybackTab), "wait 200", screen.OnButtonSetup(168), "wait 300",
            shot(6), "press Escape", "wait 200", "press Escape", "wait 300", "quit"});
    const ProgramRun run = device.Recorder(script);
    ASSERT_EQ(run.status, 0) << size << "\n" << run.output;
    for (const std::string& name : shots) {
      const std::filesystem::path file = device.Temp(name + "-" + size + ".png");
      EXPECT_TRUE(std::filesystem::exists(file)) << file;
      if (keep != nullptr && std::filesystem::exists(file)) {
        std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
      }
    }
  }
}

}  // namespace
}  // namespace plx::e2e
