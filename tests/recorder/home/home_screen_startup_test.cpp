// The recorder coming up: the launch key, the splash and its Treo side button, the first
// start on a new handheld, and the home screen following storage cards.
#include "home_screen_fixture.h"
#include "platform/fs_device.h"
#include "recorder/app/splash_screen.h"

namespace plx::hometest {
namespace {

class RecorderStartup : public HomeScreenTest {};

TEST_F(RecorderStartup, TheLaunchKeyCountsOnlyWhenStillDownAfterASecond) {
  struct Case {
    const char* name;
    // Ties a key code to the program it starts. The launch key is looked for only if such an entry
    // names the recorder; with an empty text even a key that is down does not count.
    std::string appKeys;
    bool releasedDuringWait;
    bool launched;
  };
  const Case cases[] = {
      {"started from the Start menu", "", false, false},
      {"released before one second", "0xC1=\\Program Files\\Parlivox\\Parlivox.exe", true, false},
      {"held for a second", "0xC1=\\Program Files\\Parlivox\\Parlivox.exe", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    HomeDeviceOptions options;
    options.appKeys = c.appKeys;
    Open(options);
    // The flag false means down. The key is down in all three cases, including the start from the
    // menu.
    keyboard_->target()->SendKey(kKeyApp1, false);
    ui().ProcessEvents();
    int waited = 0;
    // Replaces the real wait, so no second passes. Letting the key go inside the hook puts the
    // release exactly between the two looks at the key.
    app_->sleep = [&](int ms) {
      waited = ms;
      if (c.releasedDuringWait) {
        keyboard_->target()->SendKey(kKeyApp1, true);
        ui().ProcessEvents();
      }
    };
    app_->FindLaunchKey();
    EXPECT_EQ(app_->launchedByKey(), c.launched);
    EXPECT_EQ(app_->launchKey(), c.launched ? kKeyApp1 : 0);
    // Without an entry the hook is not called and waited stays 0: a start from the menu is not
    // delayed.
    EXPECT_EQ(waited, c.appKeys.empty() ? 0 : kLaunchKeyHoldMs);
    keyboard_->target()->SendKey(kKeyApp1, true);
    ui().ProcessEvents();
  }
}

TEST_F(RecorderStartup, TheIconTableHas52EntriesFromTheirBitmaps) {
  ASSERT_EQ(app_->icons().size(), 52u);
  // A code without an entry gives a null pointer, not some default icon, so callers have to check.
  EXPECT_EQ(app_->FindIcon(static_cast<KeypadIcon>(39)), nullptr);
  for (const KeypadIconEntry& entry : app_->icons()) {
    EXPECT_FALSE(entry.normalImage.empty()) << entry.code;
    EXPECT_FALSE(entry.pressedImage.empty()) << entry.code;
  }
  EXPECT_EQ(app_->keypadBackground().width, 240);
}

TEST_F(RecorderStartup, TheSplashClosesItselfAndNoticesTheTreoSideButton) {
  Close();
  HomeDeviceOptions options;
  options.oem = "Palm Treo 700w";
  Open(options);
  // The profile has to be read before the splash exists, so that the Treo is already known when
  // its side key arrives.
  app_->ReadDeviceProfile();
  SplashScreen splash(ui(), *app_);
  ASSERT_TRUE(splash.CreateModeless());
  ui().ProcessEvents();
  EXPECT_TRUE(splash.Item(kSplashTallPicture)->IsShown());
  // Only the release is sent, with no press before it, and that alone makes the side button the
  // launch key.
  KeyUp(kTreoSideKey);
  EXPECT_TRUE(app_->launchedByKey());
  EXPECT_EQ(app_->launchKey(), kTreoSideKey);
  EXPECT_EQ(app_->BitmapSize(503), (Size{240, 56}));
  // It closes by itself once its 1.5 seconds are over.
  EXPECT_TRUE(RunUntil([&] { return !splash.IsCreated(); }));
}

TEST_F(RecorderStartup, TheSplashOfAShortScreenShowsTheSmallArtwork) {
  Close();
  HomeDeviceOptions options;
  options.height = 240;
  Open(options);
  SplashScreen splash(ui(), *app_);
  ASSERT_TRUE(splash.CreateModeless());
  EXPECT_TRUE(splash.Item(kSplashShortPicture)->IsShown());
  EXPECT_FALSE(splash.Item(kSplashTallPicture)->IsShown());
  // 240 - 26 - 48 = 166: the text is placed from the bottom of the screen, so it moves up with the
  // smaller height.
  EXPECT_EQ(splash.Item(kSplashLoadingText)->GetRect().top, 240 - 26 - 48);
}

TEST_F(RecorderStartup, AFirstStartMakesBothTreesAndWritesOneSettingsRecord) {
  Home();
  EXPECT_TRUE(std::filesystem::is_directory(CardFolder()));
  EXPECT_TRUE(std::filesystem::is_directory(InternalFolder()));
  EXPECT_EQ(N(StorageBox()->Text()), "SDCard");
  // Closing comes before saving: it puts the current folder into the settings, which SaveSettings
  // then writes to the database read below.
  Home().CloseHomeScreen();
  EXPECT_TRUE(app_->SaveSettings());

  PreferencesDatabase database(*platform_);
  PreferencesRecord stored;
  ASSERT_TRUE(LoadPreferences(database, &stored));
  EXPECT_EQ(N(stored.currentFolder), "\\SD Card\\Parlivox Pers\\Record\\");
  PreferencesRecord second;
  // Records count from 0, so a failing read at 1 means that only one was written.
  EXPECT_FALSE(database.Read(1, &second));
  database.Close();
}

TEST_F(RecorderStartup, DriveNotificationsAreRegisteredOnceAndFollowTheCard) {
  Home();
  EXPECT_EQ(Home().driveRegistrations(), 1);
  // Two trips to the record screen and back must not register again; the count stays at 1.
  Home().RunHomeFunction(HardwareButton::RightNavPad);  // the record screen and back
  Home().RunHomeFunction(HardwareButton::RightNavPad);
  EXPECT_EQ(Home().driveRegistrations(), 1);

  ASSERT_TRUE(RemoveCard(paths_, "SD Card"));
  // The change arrives through events, so they are run until the storage box shows it. The folder
  // is then the internal one, and the user has been told.
  EXPECT_TRUE(RunUntil([&] { return N(StorageBox()->Text()) == "Int Mem"; }));
  EXPECT_EQ(N(Home().currentFolder()), "\\Parlivox Pers\\Record\\");
  EXPECT_FALSE(Messages().empty());
}

}  // namespace
}  // namespace plx::hometest
