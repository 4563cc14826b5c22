// The handheld's programs that home-screen functions bring up or start, and how the
// device starts an installed program by its path.
#include <sys/stat.h>

#include "home_screen_fixture.h"

namespace plx::hometest {
namespace {

using B = HardwareButton;
using F = ButtonFunction;

class HomePrograms : public HomeScreenTest {};

TEST_F(HomePrograms, FunctionsStartTheirProgramsByFixedPaths) {
  struct Case {
    const char* name;
    B button;
    F function;
    // The programs that the fake lets start. The list after it holds attempts, failed ones
    // included: the calendar is not installed, yet its path is expected there.
    std::vector<std::string> installed;
    std::vector<std::string> started;
  };
  // The same PpcHome starts Home.exe from an application button and nothing from the navigation
  // pad. Messaging tries tmail.exe only after Messaging.exe failed to start, so an installed
  // Messaging.exe leaves a single attempt.
  const Case cases[] = {
      {"phone settings", B::Button1, F::PpcPrefsPhoneGreen, {}, {"\\windows\\cprog.exe"}},
      {"calendar", B::Button2, F::PpcPrefsCalendar, {}, {"\\windows\\Calendar.exe"}},
      {"home on an application button", B::Button3, F::PpcHome, {}, {"\\windows\\Home.exe"}},
      {"home on the navigation pad", B::LeftNavPad, F::PpcHome, {}, {}},
      {"messaging falls back to tmail",
       B::Button4,
       F::PpcPrefsMessaging,
       {},
       {"\\windows\\Messaging.exe", "\\windows\\tmail.exe"}},
      {"messaging installed",
       B::Button4,
       F::PpcPrefsMessaging,
       {"\\windows\\Messaging.exe"},
       {"\\windows\\Messaging.exe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One home screen serves all cases, so the log is emptied and the installed set replaced
    // before each run.
    processes_.started.clear();
    processes_.installed = c.installed;
    SetHomeFunction(c.button, c.function);
    Home().RunHomeFunction(c.button);
    EXPECT_EQ(processes_.started, c.started);
    EXPECT_TRUE(Messages().empty());  // a program that is missing is not reported
  }
}

TEST_F(HomePrograms, AProgramWhoseWindowExistsIsBroughtToTheFront) {
  Window calendar(ui());
  ASSERT_TRUE(calendar.Create(u"Calendar", u"Calendar", Rect::At(0, 26, 240, 294)));
  SetHomeFunction(B::Button2, F::PpcPrefsCalendar);
  // Bring the home screen to the front first. Otherwise the calendar, created just before, might
  // be in front already and the last check would prove nothing.
  Home().SetForeground();
  Home().RunHomeFunction(B::Button2);
  EXPECT_TRUE(processes_.started.empty());
  EXPECT_TRUE(calendar.IsForeground());
}

TEST_F(HomePrograms, ThePowerKeyGoesDownOnlyAndStartPressesTheWindowsKey) {
  SetHomeFunction(B::Button1, F::PpcPrefsPhoneRed);
  SetHomeFunction(B::Button2, F::Start);
  Home().RunHomeFunction(B::Button1);
  Home().RunHomeFunction(B::Button2);
  // Both functions write to one log, in order. The flag is true for a key going up: the power key
  // has no such entry, while the Windows key gets its down and up.
  const std::vector<RecordingKeyboard::SentKey> sent = {
      {kKeyPower, false}, {kKeyWindows, false}, {kKeyWindows, true}};
  EXPECT_EQ(keyboard_->sent(), sent);
}

// Runs the device's real process starter on a temporary directory, without a home screen, and
// learns from a marker file whether the program ran and what it was given.
TEST(DeviceProcesses, StartsOnlyWhatIsInstalledAtThePath) {
  testing::TempDir dir;
  const DevicePaths paths = DevicePaths::For(dir.path());
  // A directory with a program's name, to show that an existing path is not enough.
  std::filesystem::create_directories(paths.fs + "/Windows/Folder.exe");
  const std::string marker = dir / "started";
  const std::string program = paths.fs + "/Windows/cprog.exe";
  // The script writes its PLX_DEVICE variable to the marker, so one file tells both that it ran
  // and which device it was started for.
  std::ofstream(program) << "#!/bin/sh\necho \"$PLX_DEVICE\" > '" << marker << "'\n";
  chmod(program.c_str(), 0755);
  std::ofstream(paths.fs + "/Windows/notes.txt") << "not a program\n";

  std::unique_ptr<Processes> processes = MakeDeviceProcesses(paths);
  EXPECT_FALSE(processes->StartProgram(u"\\windows\\Calendar.exe"));
  EXPECT_FALSE(processes->StartProgram(u"\\windows\\Folder.exe"));
  EXPECT_FALSE(processes->StartProgram(u"\\windows\\notes.txt"));
  // This and the next path would lead to the installed cprog.exe, but one goes through ".." and
  // the other lacks the leading backslash; both are refused.
  EXPECT_FALSE(processes->StartProgram(u"\\windows\\..\\windows\\cprog.exe"));
  EXPECT_FALSE(processes->StartProgram(u"windows\\cprog.exe"));
  ASSERT_TRUE(processes->StartProgram(u"\\windows\\CPROG.EXE"));  // names ignore case
  // The program runs on its own: wait for what it writes.
  auto written = [&] {
    // The error_code overload reports a marker that is not there yet instead of throwing. A size
    // above 0 is needed as well, because the shell creates the file empty before echo fills it.
    std::error_code error;
    const auto size = std::filesystem::file_size(marker, error);
    return !error && size > 0;
  };
  // At most 500 waits of 10 ms, about 5 seconds, and over as soon as the marker has content.
  for (int i = 0; i < 500 && !written(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(marker);
  std::string device;
  std::getline(in, device);
  EXPECT_EQ(device, paths.root);
}

}  // namespace
}  // namespace plx::hometest
