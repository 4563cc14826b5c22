// The handheld's programs that buttons of the record screen start or bring up.
#include "record_screen_fixture.h"
#include "recording_processes.h"

namespace plx::testing {
namespace {

using B = HardwareButton;
using F = ButtonFunction;

class RecordScreenPrograms : public RecordScreenTest {
 protected:
  void SetUp() override {
    RecordScreenTest::SetUp();
    // Put in after the base SetUp, so that nothing done there can replace it; the test opens its
    // screens later still.
    platform_.processes = processes_;
  }
  RecordingProcesses processes_;
};

TEST_F(RecordScreenPrograms, ButtonsStartTheirProgramsByFixedPaths) {
  struct Case {
    const char* name;
    F function;
    std::vector<std::string> installed;
    // Attempts count, not successes: with nothing installed, messaging expects Messaging.exe and
    // then tmail.exe, in the order tried. With Messaging.exe installed the list ends after it.
    std::vector<std::string> started;
    std::vector<std::string> lookedFor;  // windows asked to come to the front first
  };
  const Case cases[] = {
      {"phone, green key", F::PpcPrefsPhoneGreen, {}, {"\\windows\\cprog.exe"}, {}},
      {"calendar", F::PpcPrefsCalendar, {}, {"\\windows\\Calendar.exe"}, {"Calendar"}},
      {"home", F::PpcHome, {}, {"\\windows\\Home.exe"}, {"Home"}},
      {"messaging falls back to tmail",
       F::PpcPrefsMessaging,
       {},
       {"\\windows\\Messaging.exe", "\\windows\\tmail.exe"},
       {}},
      {"messaging installed",
       F::PpcPrefsMessaging,
       {"\\windows\\Messaging.exe"},
       {"\\windows\\Messaging.exe"},
       {}},
  };
  PutFile("memo.WAV", PcmRecording(2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    buttons_[static_cast<int>(ScreenMode::Idle)].functions[static_cast<int>(B::Button1)] =
        c.function;
    OpenScreen(ScreenMode::Idle, "memo.WAV", true, 1);
    // Cleared after the screen is opened, so that the comparison below sees only what the press
    // itself causes.
    processes_.started.clear();
    processes_.installed = c.installed;
    view_.broughtToFront.clear();
    Press(B::Button1);
    EXPECT_EQ(processes_.started, c.started);
    // Calendar and Home first look for their window by its title, and are started because none
    // comes forward; the phone and messaging entries start without looking.
    EXPECT_EQ(view_.broughtToFront, c.lookedFor);
    EXPECT_TRUE(Messages().empty());  // a program that is missing is not reported
  }
}

}  // namespace
}  // namespace plx::testing
