// The Help buttons of the screens the home screen opens, as the application connects
// them: each opens the help screen over its screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "home_screen_fixture.h"
#include "recorder/app/home_screen_openers.h"

namespace plx::hometest {
namespace {

// Drives each screen with a queued script and judges it by the window dumps captured from stdout.
// SetUp connects the openers to the home screen's hooks, and the test calls them through those
// hooks.
class HelpButtons : public HomeScreenTest {
 protected:
  // The base SetUp comes first: it creates the platform_ and app_ that Home() is built from.
  void SetUp() override {
    HomeScreenTest::SetUp();
    ConnectHomeScreens(*platform_, *app_, Home());
  }
};

TEST_F(HelpButtons, EachScreensHelpButtonOpensTheHelpOverIt) {
  struct Case {
    const char* screen;
    const char* window;  // the screen's first dump line
    const char* tapHelp;
    std::function<void(HomeScreen&)> HomeScreenHooks::*open;
  };
  const Case cases[] = {
      {"Preferences", "dialog 316", "tap 230 37", &HomeScreenHooks::runPreferences},
      {"Button Setup", "dialog 423", "tap 230 37", &HomeScreenHooks::runButtonSetup},
      {"System Information", "dialog 310", "tap 226 37", &HomeScreenHooks::runSystemInformation},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    std::string error;
    // Queued before the screen opens, because it plays in that screen's own loop; the final quit
    // keeps a failed tap from hanging the test.
    ASSERT_TRUE(windows_->PlayScript(std::string("dump\n") + c.tapHelp + "\nwait 50\ndump\nquit\n",
                                     "help", &error))
        << error;
    // Parsed as hooks.*(c.open), the hook this case names.
    const auto& open = Home().hooks.*c.open;
    ASSERT_TRUE(open) << c.screen;
    open(Home());
    const std::string dumps = ::testing::internal::GetCapturedStdout();
    const std::size_t help = dumps.find("dialog 678");
    ASSERT_NE(help, std::string::npos) << c.screen << "\n" << dumps;
    // A missing window gives npos, the largest value, so this fails then too.
    EXPECT_LT(dumps.find(c.window), help) << c.screen;
    EXPECT_NE(dumps.find("    link ", help), std::string::npos) << c.screen;
  }
}

}  // namespace
}  // namespace plx::hometest
