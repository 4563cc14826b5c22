// The Preferences and Button Setup windows over a device's store, driven by the automation
// script as a user would: what OK and the platform's cancel keep, the template refused on
// OK, the header's banner, the input panel button, and the help and system information
// buttons reaching their hooks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "home_screen_fixture.h"
#include "platform/shell.h"
#include "recorder/shell/button_assignments_store.h"
#include "recorder/shell/button_setup_dialog.h"
#include "recorder/shell/preferences_dialog.h"
#include "recorder/shell/settings_screen_ids.h"
#include "recorder/shell/settings_screen_layout.h"

namespace plx::hometest {
namespace {

using namespace settings;
using ::testing::HasSubstr;
using ::testing::Not;

// Plays a text script of taps, menu picks and typing into the modal settings windows, then
// compares the settings in memory, the records in the store and the dumps the script printed. A
// test queues its script first, then opens the window, whose modal loop plays it and returns the
// closing button's id, and then collects the output. Tap points are worked out from the same
// layouts the screens use, moved down by this top bar height, so they follow the controls when a
// layout changes. Help and system information go to hooks that only record the call.
constexpr int kTopBar = 26;

class SettingsScreensTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    // The hooks note the call and return at once, so no further window opens in the middle of a
    // script.
    hooks_.showHelp = [this](Window&, int form) { helpForms_.push_back(form); };
    hooks_.showSystemInformation = [this](Window&) { ++systemInformation_; };
  }

  // Queues the script (a quit at its end, so that a failure cannot hang the test); the
  // next modal loop plays it.
  void Script(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    ::testing::internal::CaptureStdout();
    std::string error;
    // The text is parsed here but played later, so a mistake in a script fails before a window
    // opens.
    ASSERT_TRUE(windows_->PlayScript(text + "quit\n", "test", &error)) << error;
  }
  // Ends the capture that Script began. GoogleTest allows one capture of standard output at a
  // time, so this has to be called after each script, even where the text is not wanted.
  std::string Dumps() { return ::testing::internal::GetCapturedStdout(); }

  // Aims at the middle of the control in screen coordinates: a rectangle from 10,40 to 30,60 gives
  // "tap 20 76", since 26 is added to the middle height of 50.
  static std::string Tap(const Rect& r) {
    return "tap " + std::to_string((r.left + r.right) / 2) + " " +
           std::to_string(kTopBar + (r.top + r.bottom) / 2);
  }
  std::string OnPreferences(int id) const { return Tap(preferences_.RectOf(id)); }
  std::string OnButtonSetup(int id) const { return Tap(buttons_.RectOf(id)); }
  // Taps just inside the right edge, beyond the text, so that typed characters are appended to the
  // template.
  std::string AtTemplateEnd() const {
    const Rect edit = preferences_.RectOf(kTemplateEdit);
    return "tap " + std::to_string(edit.right - 3) + " " +
           std::to_string(kTopBar + (edit.top + edit.bottom) / 2);
  }

  int RunPreferences() { return ShowPreferences(*platform_, nullptr, app_->settings(), hooks_); }
  int RunButtonSetup() {
    return ShowButtonSetup(*platform_, nullptr, app_->buttons(), app_->device(), false, hooks_);
  }

  // Loads a separate copy from the store, so a test can tell what was written from what is merely
  // in force in app_->buttons().
  ButtonRecords Stored() {
    ButtonRecords records;
    LoadButtonAssignments(*platform_, app_->device(), records);
    return records;
  }

  // Laid out for a 240 by 320 screen; with another size the taps would land beside the controls.
  SettingsScreenLayout preferences_ = LayoutPreferences(240, 320);
  SettingsScreenLayout buttons_ = LayoutButtonSetup(240, 320);
  SettingsScreenHooks hooks_;
  std::vector<int> helpForms_;
  int systemInformation_ = 0;
};

// OK stores all four records; the platform's cancel stores nothing, but what was changed
// stays in force for the run.
TEST_F(SettingsScreensTest, ButtonSetupOkStoresTheRecordsAndCancelKeepsTheChangesForTheRun) {
  struct Case {
    const char* close;
    int result;
    bool stored;
  } cases[] = {
      {"ok", kIdOk, true},
      {"cancel", kIdCancel, false},
  };
  for (const Case& c : cases) {
    // A fresh store for each case.
    Close();
    // The store is an SQLite database, which may leave its latest changes in the -wal and -shm
    // files beside it. They go with the main file, and only after Close, so the second case does
    // not inherit the first one's records.
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::filesystem::remove(paths_.objectStore + suffix);
    }
    Open(HomeDeviceOptions{});
    const int record = static_cast<int>(ScreenMode::Record);
    const int side = Index(HardwareButton::SideButton);
    Script({OnButtonSetup(kRecordTab), OnButtonSetup(167), "menu None",
            std::string(c.close) == "ok" ? OnButtonSetup(kOkButton) : "press Escape"});
    EXPECT_EQ(RunButtonSetup(), c.result) << c.close;
    Dumps();
    // Checked for both ways of closing: the choice goes into the program's records at once, and
    // cancel does not take it back.
    EXPECT_EQ(app_->buttons()[record].functions[side], ButtonFunction::None) << c.close;
    EXPECT_TRUE(app_->buttons()[record].userDefinedChecked) << c.close;
    const ButtonRecords stored = Stored();
    EXPECT_EQ(stored[record].functions[side] == ButtonFunction::None, c.stored) << c.close;
    EXPECT_EQ(stored[record].userDefinedChecked, c.stored) << c.close;
    EXPECT_EQ(stored[record].saveChecked, c.stored) << c.close;
    // Only the edited mode becomes user defined; the Home record is written by OK but keeps its
    // unchecked state.
    EXPECT_FALSE(stored[static_cast<int>(ScreenMode::Home)].userDefinedChecked) << c.close;
    if (c.stored) {
      for (int m = 0; m < kScreenModeCount; ++m) {
        EXPECT_NE(app_->buttons()[m].ObjectId(), 0u) << "mode " << m << ": every mode is written";
      }
    }
  }
}

TEST_F(SettingsScreensTest, PreferencesCancelKeepsTheMenuChoicesButNotTheTemplate) {
  // Changes one control of each kind before Escape. The menu choice and the check box act on the
  // settings at once, while the typed x stays in the edit and is lost.
  Script({OnPreferences(kVolumeMenuButton), "menu 3", AtTemplateEnd(), "type x",
          OnPreferences(kBeepOnRecBox), "press Escape"});
  EXPECT_EQ(RunPreferences(), kIdCancel);
  Dumps();
  EXPECT_EQ(N(app_->settings().playVolume), "3");
  EXPECT_FALSE(app_->settings().beepOnRec);
  EXPECT_EQ(N(app_->settings().filenameTemplate), "%m%d %H%M %S");
}

// A refused template leaves the screen open and the stored template as it was; the edit
// takes 30 characters at most.
TEST_F(SettingsScreensTest, PreferencesOkRefusesAReservedCharacterAndTheEditTakesThirtyAtMost) {
  // The dump comes after the refused OK, so the window's name in it shows that the screen is still
  // open. Escape then closes it, which is why the result is cancel.
  Script({AtTemplateEnd(), "type /", OnPreferences(kOkButton), "dump", "press Escape"});
  EXPECT_EQ(RunPreferences(), kIdCancel) << "the screen stayed open after OK";
  EXPECT_THAT(Dumps(), HasSubstr("window \"Preferences\""));
  EXPECT_THAT(Messages(), ::testing::ElementsAre(
                              "Warning|File name template can not contain any of the following "
                              "characters:\n \\ / : * ? \" < > | "));
  EXPECT_EQ(N(app_->settings().filenameTemplate), "%m%d %H%M %S");

  Script({AtTemplateEnd(), "type " + std::string(40, 'y'), OnPreferences(kOkButton)});
  EXPECT_EQ(RunPreferences(), kIdOk);
  Dumps();
  // The stored template has 12 characters, so 18 of the 40 typed fit before the limit of 30.
  EXPECT_EQ(N(app_->settings().filenameTemplate), "%m%d %H%M %S" + std::string(18, 'y'));
}

TEST_F(SettingsScreensTest, TheHeaderGivesWayToTheBannerUntilTheNextTap) {
  const Rect header = preferences_.RectOf(kHeader);
  // The second tap lands just below the header near the right edge, on no particular control: a
  // tap elsewhere is enough to bring the header back.
  Script({OnPreferences(kHeader), "dump", "tap 238 " + std::to_string(kTopBar + header.bottom + 3),
          "dump", "press Escape"});
  RunPreferences();
  const std::string dumps = Dumps();
  // The search starts at 1 to skip the first dump's window line at position 0; the place found
  // divides the state with the banner from the one after it.
  const std::size_t second = dumps.find("window \"Preferences\"", 1);
  ASSERT_NE(second, std::string::npos) << dumps;
  const std::string withBanner = dumps.substr(0, second);
  const std::string after = dumps.substr(second);
  EXPECT_THAT(withBanner, HasSubstr("131 picture \"\" shown"));
  EXPECT_THAT(withBanner, HasSubstr("146 label \"Preferences\" hidden"));
  EXPECT_THAT(withBanner, HasSubstr("1015 imagebutton \"\" hidden"));
  EXPECT_THAT(after, HasSubstr("131 picture \"\" hidden"));
  EXPECT_THAT(after, HasSubstr("146 label \"Preferences\" shown"));
  EXPECT_THAT(after, HasSubstr("1016 imagebutton \"\" shown"));
}

TEST_F(SettingsScreensTest, TheKeyboardButtonRaisesTheInputPanelAndTheNextPressLowersIt) {
  Script({OnPreferences(kKeyboardButton), "dump", OnPreferences(kKeyboardButton), "dump",
          "press Escape"});
  RunPreferences();
  const std::string dumps = Dumps();
  const std::size_t up = dumps.find("panel up");
  ASSERT_NE(up, std::string::npos) << dumps;
  // Searching from the first match onwards proves the order: up after the first press, down after
  // the second.
  EXPECT_NE(dumps.find("panel down", up), std::string::npos) << dumps;
  EXPECT_FALSE(windows_->shell().IsInputPanelRaised());
}

TEST_F(SettingsScreensTest, HelpAndSystemInformationGoToTheirHooksWithTheHelpForm) {
  Script({OnPreferences(kTutorialButton), OnPreferences(kTemplateHelpButton),
          OnPreferences(kSystemInfoButton), "press Escape"});
  RunPreferences();
  Dumps();
  EXPECT_THAT(helpForms_, ::testing::ElementsAre(kHelpFormHelp, kHelpFormFilenameTemplate));
  EXPECT_EQ(systemInformation_, 1);

  helpForms_.clear();
  Script({OnButtonSetup(kTutorialButton), OnButtonSetup(kSystemInfoButton), "press Escape"});
  RunButtonSetup();
  Dumps();
  EXPECT_THAT(helpForms_, ::testing::ElementsAre(kHelpFormHelp));
  // The count runs on from the Preferences part, where it reached 1, while the help forms were
  // cleared in between.
  EXPECT_EQ(systemInformation_, 2);
}

// Opened from the home screen's menu, Button Setup's new assignment is on the keypad and
// in the hot keys as soon as the screen closes.
TEST_F(SettingsScreensTest, TheHomeScreenFollowsTheAssignmentsAfterButtonSetup) {
  // Passes the home screen as owner and the test's hooks, so the window is opened by the menu
  // command but still reports to this fixture.
  Home().hooks.runButtonSetup = [this](HomeScreen& home) {
    ShowButtonSetup(*platform_, &home, app_->buttons(), app_->device(), false, hooks_);
  };
  const auto hotKeys = [this] { return keyboard_->registrations().size(); };
  const std::size_t before = hotKeys();
  Script({OnButtonSetup(168), "menu None", OnButtonSetup(kOkButton)});
  // Returns only after the script has closed Button Setup, so the checks below see the home screen
  // already brought up to date.
  Home().Send(kMsgCommand, MakeCommandW(home::kCmdButtonSetup, 0), 0);
  Dumps();
  EXPECT_EQ(FunctionForButton(app_->buttons(), ScreenMode::Home, HardwareButton::Button1),
            ButtonFunction::None);
  EXPECT_EQ(N(Home().Item(home::kTapButton1)->AccessibleName()), "Button 1: None, icon 12");
  EXPECT_EQ(hotKeys(), before + 1) << "Button 1 is the program's now: its hot key is taken";
}

}  // namespace
}  // namespace plx::hometest
