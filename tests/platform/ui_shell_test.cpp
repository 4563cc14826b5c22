// The shell's parts: top bar, full screen, input panel, LEDs and application keys.
#include <gtest/gtest.h>

#include "faulty_file_system.h"
#include "in_memory_file_system.h"
#include "platform/context.h"
#include "platform/ini_file.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "temp_dir.h"
#include "ui_fixture.h"

namespace plx {
namespace {

using testing::UiTest;

// Drives the shell of an offscreen window system and checks it from outside: by the pixels of the
// grabbed screen, by the text of a script's dump, and by the messages a window receives. Positions
// are in the device's 240 by 320 units and are scaled up before a pixel is read. Card events cross
// from the file system to the window through the event loop, so they need ProcessEvents before
// they can be seen.
class ShellTest : public UiTest {
 protected:
  Shell& shell() { return system_->shell(); }
  std::string Dump() {
    ::testing::internal::CaptureStdout();
    std::string error;
    EXPECT_TRUE(system_->PlayScript("dump\nquit\n", "test", &error)) << error;
    ui().Run();
    return ::testing::internal::GetCapturedStdout();
  }
  Color ScreenAt(int x, int y) {
    return ui().GrabScreen().At(x * testing::kTestScale, y * testing::kTestScale);
  }
};

TEST_F(ShellTest, FullScreenHidesTheTopBarWhileItsWindowIsInFront) {
  Window home(ui());
  // Covers the whole screen, so with the top bar hidden the pixel at (5, 5) is the window's own
  // white.
  ASSERT_TRUE(home.Create(u"Parlivox", u"Home", Rect::At(0, 0, 240, 320)));
  EXPECT_TRUE(shell().IsTopBarShown());
  EXPECT_TRUE(shell().FullScreen(home.handle(), kFullScreenHideTopBar));
  EXPECT_FALSE(shell().IsTopBarShown());
  EXPECT_EQ(ScreenAt(5, 5), Rgb(255, 255, 255));
  Window other(ui());
  ASSERT_TRUE(other.Create(u"Other", u"Other", Rect::At(0, 26, 240, 294)));
  // The bar returns because another window is in front, although home never withdrew its request.
  EXPECT_TRUE(shell().IsTopBarShown());
  EXPECT_EQ(ScreenAt(5, 5), Rgb(0, 40, 120));
  // No window has this handle.
  EXPECT_FALSE(shell().FullScreen(12345, kFullScreenHideTopBar));
  EXPECT_TRUE(shell().MakeFullScreenDialog(home.handle()));
  // The window now starts below the top bar and keeps the rest of the height: 320 - 26 = 294.
  EXPECT_EQ(home.WindowRect(), Rect::At(0, 26, 240, 294));
}

TEST_F(ShellTest, InputPanelIsDrawnWhileRaisedAndItsButtonToggles) {
  Window window(ui());
  ASSERT_TRUE(window.Create(u"Custom", u"Custom", Rect::At(0, 26, 240, 294)));
  shell().ShowInputButton(true);
  EXPECT_EQ(ScreenAt(120, 200), Rgb(255, 255, 255));
  std::string error;
  // The input button sits in the middle of the bottom bar.
  ASSERT_TRUE(system_->PlayScript("tap 120 307\nquit\n", "test", &error)) << error;
  ui().Run();
  EXPECT_TRUE(shell().IsInputPanelRaised());
  // Row 250 at the left edge: grey while the panel covers it, and the window's white again once it
  // is lowered.
  EXPECT_EQ(ScreenAt(2, 300 - 80 + 30), Rgb(220, 220, 220));
  shell().RaiseInputPanel(false);
  EXPECT_EQ(ScreenAt(2, 300 - 80 + 30), Rgb(255, 255, 255));
}

TEST_F(ShellTest, BothLedsAreDumpedAndOtherNumbersAreIgnored) {
  Window window(ui());
  ASSERT_TRUE(window.Create(u"Alarm", u"Alarm", Rect::At(0, 26, 240, 294)));
  struct Case {
    int led;
    LedMode mode;
    // The state of both LEDs after the row. It carries over from row to row, so their order
    // matters.
    const char* lines;
  } cases[] = {
      {0, LedMode::kBlink, "led 0 blink\nled 1 off\n"},
      {1, LedMode::kOn, "led 0 blink\nled 1 on\n"},
      {0, LedMode::kOff, "led 0 off\nled 1 on\n"},
      {2, LedMode::kOn, "led 0 off\nled 1 on\n"},
      {-1, LedMode::kOn, "led 0 off\nled 1 on\n"},
      {1, LedMode::kOff, "led 0 off\nled 1 off\n"},
  };
  for (const Case& c : cases) {
    shell().SetLed(c.led, c.mode);
    const bool exists = c.led == 0 || c.led == 1;
    // Reading an LED that does not exist gives off, whatever was set.
    EXPECT_EQ(shell().Led(c.led), exists ? c.mode : LedMode::kOff);
    // The second Dump runs only on failure, to show the whole text in the message.
    EXPECT_NE(Dump().find(c.lines), std::string::npos) << c.lines << Dump();
  }
}

TEST_F(ShellTest, CardEventsReachTheRegisteredWindowOnItsThread) {
  testing::InMemoryFileSystem memory;
  testing::FaultyFileSystem fs(&memory);
  // The file system must be in the context before Attach, so that the shell listens to the one
  // whose card vanishes below.
  fakes_.platform.fs = fs;
  const WindowPlatform platform = system_->Attach(fakes_.platform);
  EXPECT_EQ(&platform.shell.get(), &shell());
  EXPECT_EQ(&platform.ui.get(), &ui());
  struct Home : Window {
    using Window::Window;
    std::vector<std::string> seen;
    // The first parameter tells whether the drive came or went, and the second carries a pointer
    // to the DriveChange. The root is turned into a string of its own while the message is being
    // handled.
    std::intptr_t OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) override {
      if (message == kMsgDriveChange) {
        auto* change = reinterpret_cast<const DriveChange*>(l);
        seen.push_back((w == kDriveAdded     ? "added "
                        : w == kDriveRemoved ? "removed "
                                             : "? ") +
                       N(change->root));
      }
      return Window::OnMessage(message, w, l);
    }
  } home(ui());
  ASSERT_TRUE(home.Create(u"Parlivox", u"Home", Rect::At(0, 26, 240, 294)));
  int id = shell().RegisterDriveNotifications(home.handle(), kMsgDriveChange);
  ASSERT_NE(id, 0);
  // Zero means no registration; 999 is not a window.
  EXPECT_EQ(shell().RegisterDriveNotifications(999, kMsgDriveChange), 0);
  fs.VanishCard(u"\\SD Card");
  EXPECT_TRUE(home.seen.empty());  // delivered from the event loop, not the card's thread
  fs.RestoreCard(u"\\SD Card");
  ui().ProcessEvents();
  EXPECT_EQ(home.seen, (std::vector<std::string>{"removed \\SD Card", "added \\SD Card"}));
  shell().DeregisterDriveNotifications(id);
  fs.VanishCard(u"\\SD Card");
  ui().ProcessEvents();
  // Still the two events from before, as the registration is gone.
  EXPECT_EQ(home.seen.size(), 2u);
  // The window object lives until the end of the test, so it is destroyed by hand before the
  // system it belongs to.
  home.Destroy();
  system_.reset();  // the shell lets go of the file system before it goes
}

// E-mail and beam are handed to the host's tools (shell_hand_over_test.cpp).
TEST_F(ShellTest, FolderChoiceIsAnsweredAtOnceAndRecordedOnStandardError) {
  ::testing::internal::CaptureStderr();
  std::u16string chosen;
  EXPECT_TRUE(shell().BrowseForFolder(u"Move to", u"\\Parlivox Pers", &chosen));
  // The folder passed in as the starting point comes back as the choice.
  EXPECT_EQ(chosen, u"\\Parlivox Pers");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Shell: folder [Move to] -> \\Parlivox Pers\n");
}

TEST(ShellAppKeys, AssociationsComeFromDeviceIni) {
  testing::TempDir dir;
  {
    IniFile ini;
    ini.Set("appkeys", "App1", "\\Windows\\Calendar.exe");
    // A key may be given by number; 0xC3 is App3.
    ini.Set("appkeys", "0xC3", "\\Program Files\\Parlivox\\Parlivox.exe");
    ini.Save(dir / "device.ini");
  }
  IniFile config;
  ASSERT_TRUE(config.Load(dir / "device.ini"));
  int argc = 1;
  char name[] = "t";
  char* argv[] = {name, nullptr};
  WindowSystemOptions options;
  options.config = &config;
  options.scale = testing::kTestScale;
  auto system = WindowSystem::Start(argc, argv, options);
  Shell& shell = system->shell();
  // Paths are compared without regard to case.
  EXPECT_EQ(shell.AppKeyFor(u"\\program files\\parlivox\\PARLIVOX.EXE"), 0xC3);
  // Zero stands for a program without a key, as the empty path below stands for a key without a
  // program.
  EXPECT_EQ(shell.AppKeyFor(u"\\Windows\\tmail.exe"), 0);
  EXPECT_EQ(shell.ProgramForAppKey(0xC1), u"\\Windows\\Calendar.exe");
  EXPECT_EQ(shell.ProgramForAppKey(0xC2), u"");
}

}  // namespace
}  // namespace plx
