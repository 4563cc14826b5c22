// The home screen's keys: a held button acts once, the deferred message of the Action key,
// menu mode swallowing presses, the short gate after untranslated presses, hot keys, and
// the tap areas of buttons left to the handheld.
#include "home_screen_fixture.h"
#include "recorder/home/home_key_gate.h"

namespace plx::hometest {
namespace {

using B = HardwareButton;
using F = ButtonFunction;

class HomeKeys : public HomeScreenTest {};

TEST_F(HomeKeys, AHeldNavigationKeyRunsItsFunctionOncePerPress) {
  // Four files leave room for three steps. If the repeats counted, the row would be 3 instead of
  // 1.
  for (const char* name : {"a.WAV", "b.WAV", "c.WAV", "d.WAV"}) MakeFile(CardFolder() + "/" + name);
  app_->settings().sortFlag = false;
  Home();
  KeyDown(kKeyDown);
  KeyDown(kKeyDown);  // the key repeats while held
  KeyDown(kKeyDown);
  EXPECT_EQ(Home().list().currentRow(), 1);
  EXPECT_TRUE(session_.homeKeyDown);
  KeyUp(kKeyDown);
  // The held state is kept twice, in the session and in the screen. A release has to clear both,
  // or later presses would still look like repeats.
  EXPECT_FALSE(session_.homeKeyDown);
  EXPECT_FALSE(Home().keyHeld());
  Press(kKeyDown);
  EXPECT_EQ(Home().list().currentRow(), 2);
}

TEST_F(HomeKeys, RightNavigationPadRecords) {
  Home();
  Press(kKeyRight);
  ASSERT_EQ(openings_.size(), 1u);
  EXPECT_EQ(openings_[0].recording.mode, ScreenMode::Record);
}

TEST_F(HomeKeys, PlaySelectedWithTheActionKeyOnAnEmptyListWaitsForTheRelease) {
  Home();
  KeyDown(kKeyAction);  // Center: Play Selected
  EXPECT_TRUE(Home().actionKeyDown());
  EXPECT_TRUE(Messages().empty());
  // The function has already run on the press; only its message box waits. Nothing may be shown
  // until the key comes up, and showing it clears the deferral.
  EXPECT_TRUE(Home().hasDeferredMessage());
  KeyUp(kKeyAction);
  EXPECT_EQ(Messages(), std::vector<std::string>{"File Management|Select file!"});
  EXPECT_FALSE(Home().hasDeferredMessage());
}

TEST_F(HomeKeys, MenuModeSwallowsPressesAndItsButtonsTakeLeftAndRight) {
  Home().EnterMenuMode();
  // Entering menu mode puts the focus on the first menu button, the starting point for the left
  // and right steps below.
  EXPECT_EQ(Home().FocusedItem(), home::kSystemMenuButton);
  Press(kKeyRight);
  EXPECT_TRUE(openings_.empty());  // Record did not run
  EXPECT_EQ(Home().FocusedItem(), home::kFileMenuButton);
  Press(kKeyLeft);
  EXPECT_EQ(Home().FocusedItem(), home::kSystemMenuButton);
  EXPECT_TRUE(Home().menuMode());
}

TEST_F(HomeKeys, AnUntranslatedPressHoldsBackButtonPressesFor200Milliseconds) {
  Home();
  Press('A');  // no button
  clock_.AdvanceMs(150);
  Press(kKeyRight);
  EXPECT_TRUE(openings_.empty());
  // The press that was held back does not restart the wait: the next one comes just 100 ms after
  // it, but 250 ms after the 'A', and runs.
  clock_.AdvanceMs(100);  // 250 ms after the untranslated press
  Press(kKeyRight);
  EXPECT_EQ(openings_.size(), 1u);
}

TEST(HomeKeyGate, OpensMoreThan200MillisecondsAfterAnUntranslatedPressAcrossMidnight) {
  struct Case {
    // Fields run year, month, day of week, day, hour, minute, second, millisecond. The day of week
    // is left at 0.
    SystemTime pressed;
    std::uint32_t laterMs;
    bool open;
  };
  // The limit is exclusive: 200 ms is still closed, 201 ms is open. From 23:59:59.900, 150 ms
  // leads to 00:00:00.050 of the next day, where a difference taken from the time of day alone
  // would be negative.
  const Case cases[] = {
      {{2026, 3, 0, 14, 9, 0, 0, 0}, 0, false},
      {{2026, 3, 0, 14, 9, 0, 0, 0}, 200, false},
      {{2026, 3, 0, 14, 9, 0, 0, 0}, 201, true},
      {{2026, 3, 0, 14, 23, 59, 59, 900}, 150, false},  // past midnight
      {{2026, 3, 0, 14, 23, 59, 59, 900}, 301, true},
  };
  for (const Case& c : cases) {
    testing::FakeClock clock(c.pressed);
    HomeKeyGate gate(clock);
    // Without an untranslated press there is nothing to wait for, so a new gate is open.
    EXPECT_TRUE(gate.IsOpen());
    gate.NoteUntranslatedPress();
    clock.AdvanceMs(c.laterMs);
    EXPECT_EQ(gate.IsOpen(), c.open)
        << c.pressed.hour << ":" << c.pressed.minute << " +" << c.laterMs;
  }
}

TEST_F(HomeKeys, HotKeysRunOnTheirPressOnly) {
  // Button 1 of this handheld starts a program by default; give it Scroll Down.
  for (const char* name : {"a.WAV", "b.WAV", "c.WAV"}) MakeFile(CardFolder() + "/" + name);
  SetHomeFunction(B::Button1, F::ScrollDown);
  Home().Post(home::kMsgBuildKeypad);  // the hot keys follow the new assignment
  ui().ProcessEvents();
  // Button 1 goes down and up here. Row 1, with a third file still below it, shows that the
  // release did not scroll a second time.
  Press(kKeyApp1);
  EXPECT_EQ(Home().list().currentRow(), 1);
}

TEST_F(HomeKeys, TapAreasLeftToTheHandheldPassWindowsAndTheApplicationKeyOn) {
  struct Case {
    const char* oem;
    B button;
    // The flag is true for a key going up. The Windows key encloses the application key: down
    // first, up last.
    std::vector<RecordingKeyboard::SentKey> sent;
  };
  // Which application key is sent depends on the handheld: Button 3 sends kKeyApp3 on the first
  // one but kKeyApp2 on the Treo, whose Button 1 sends nothing at all.
  const Case cases[] = {
      {"Linux Handheld",
       B::Button3,
       {{kKeyWindows, false}, {kKeyApp3, false}, {kKeyApp3, true}, {kKeyWindows, true}}},
      {"Palm Treo 700w",
       B::Button3,
       {{kKeyWindows, false}, {kKeyApp2, false}, {kKeyApp2, true}, {kKeyWindows, true}}},
      {"Palm Treo 700w",
       B::Button2,
       {{kKeyWindows, false}, {kKeyApp1, false}, {kKeyApp1, true}, {kKeyWindows, true}}},
      {"Palm Treo 700w", B::Button1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.oem) + " " + std::to_string(Index(c.button)));
    // The manufacturer's text is an option of opening the device, so each case needs a device of
    // its own.
    Close();
    HomeDeviceOptions options;
    options.oem = c.oem;
    Open(options);
    SetHomeFunction(c.button, F::PpcPreferences);
    Home().Send(kMsgCommand, MakeCommandW(TapAreaId(c.button), kNotifyClicked));
    EXPECT_EQ(keyboard_->sent(), c.sent);
  }
}

TEST_F(HomeKeys, TheLaunchKeyHeldAtStartRunsItsButtonOnce) {
  app_->SetLaunchKey(kKeyApp1);  // Button 1
  SetHomeFunction(B::Button1, F::Record);
  // No key event is sent in this test. Creating the screen runs the function, which is why the
  // launch key and the assignment are both set before this call.
  Home();
  EXPECT_EQ(openings_.size(), 1u);
}

}  // namespace
}  // namespace plx::hometest
