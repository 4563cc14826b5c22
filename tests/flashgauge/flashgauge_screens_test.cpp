// The card tester's screens in this process: their layout rules and what they do when the
// window layer cannot give them a menu bar.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "fake_clock.h"
#include "flashgauge/custom_screen.h"
#include "flashgauge/flashgauge_dialog.h"
#include "flashgauge/main_screen.h"
#include "flashgauge/resources.h"
#include "in_memory_file_system.h"
#include "platform/context.h"
#include "platform/ui.h"
#include "recording_message_boxes.h"
#include "test_platform.h"

namespace plx::flashgauge {
namespace {

// Checks the layout functions on tables of plain rectangles, then opens real dialogs inside the
// test process with message boxes that are recorded. The layout tests need no window, only a
// DeviceInfo with a width and height. For the dialogs, the fixture starts the window system,
// attaches it to the fake platform and swaps in the recorder; the test then sets the resources
// before it creates a screen.
DeviceInfo Screen(int width, int height) {
  DeviceInfo info;
  info.screenWidth = width;
  info.screenHeight = height;
  return info;
}

TEST(FlashgaugeLayout, BannerIsStretchedByTheWholeFactorAndLeftOutOnShortScreens) {
  struct Case {
    int width, height;
    Rect client;
    // Sits at the client's bottom: at width 480 the factor is 480 / 240 = 2, so it is 160 high and
    // starts at 588 - 160 = 428. Whether it appears follows the screen's height, not the client's:
    // a client of 268 on a 320 screen has it, one of 293 on a 319 screen does not.
    std::optional<Rect> banner;
  } cases[] = {
      {240, 320, Rect::At(0, 0, 240, 268), Rect::At(0, 188, 240, 80)},
      {240, 320, Rect::At(0, 0, 240, 294), Rect::At(0, 214, 240, 80)},
      {320, 320, Rect::At(0, 0, 320, 294), Rect::At(0, 214, 320, 80)},  // 320 / 240 is 1
      {480, 640, Rect::At(0, 0, 480, 588), Rect::At(0, 428, 480, 160)},
      {240, 240, Rect::At(0, 0, 240, 214), std::nullopt},
      {240, 319, Rect::At(0, 0, 240, 293), std::nullopt},  // 239 pixels above the bitmap
  };
  for (const Case& c : cases)
    EXPECT_EQ(BannerRect(Screen(c.width, c.height), c.client, Size{240, 80}), c.banner)
        << c.width << "x" << c.height << " client " << c.client.Height();
}

TEST(FlashgaugeLayout, TitlesAreLargerOnlyOnSquareScreensAndWideScreensCentreTheControls) {
  EXPECT_EQ(TitleFont(Screen(240, 320)).height, 16);
  // Square alone is not enough for the larger title: 240 by 240 keeps 16.
  EXPECT_EQ(TitleFont(Screen(240, 240)).height, 16);
  EXPECT_EQ(TitleFont(Screen(320, 320)).height, 18);
  EXPECT_TRUE(TitleFont(Screen(320, 320)).bold);
  EXPECT_EQ(TitleFont(Screen(320, 320)).face, u"Arial");

  struct Case {
    int width;
    // A control shifts by half the extra width, (320 - 240) / 2 = 40, so 24 becomes 64. One that
    // spans the width keeps its margins and grows instead: 6 on each side leaves 308.
    Rect in, out;
  } cases[] = {
      {240, Rect::At(24, 152, 88, 28), Rect::At(24, 152, 88, 28)},
      {320, Rect::At(24, 152, 88, 28), Rect::At(64, 152, 88, 28)},
      {320, Rect::At(0, 8, 240, 24), Rect::At(0, 8, 320, 24)},  // full width stays so
      {320, Rect::At(6, 6, 228, 24), Rect::At(6, 6, 308, 24)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceOnScreen(c.in, Screen(c.width, 320)), c.out) << c.width << " " << c.in.left;
}

// The screens on the offscreen display, over an in-memory file system.
class FlashgaugeScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    int argc = 1;
    char name[] = "flashgauge_screens_test";
    char* argv[] = {name, nullptr};
    WindowSystemOptions options;
    options.programName = u"Flashgauge";
    options.scale = 1;
    system_ = WindowSystem::Start(argc, argv, options);
    platform_.emplace(system_->Attach(fakes_.platform));
    // Replaces what Attach supplied, and must come before a screen is built on the platform.
    platform_->messageBoxes = fakes_.boxes;
    platform_->info = system_->ui().screen();
  }
  void TearDown() override {
    // The resources were a local of the test body and are gone by now, so the pointer to them is
    // dropped before the window system shuts down.
    system_->ui().SetResources(nullptr);
    // Ended by hand while platform_ and the fakes still exist; member order alone would destroy
    // platform_ first.
    system_.reset();
  }

  testing::TestPlatform fakes_;
  testing::RecordingMessageBoxes& boxes_ = fakes_.boxes;
  std::unique_ptr<WindowSystem> system_;
  std::optional<WindowPlatform> platform_;
};

TEST_F(FlashgaugeScreens, MissingMenuBarIsReportedAndTheScreenWorksWithoutIt) {
  Resources resources = FlashgaugeResources();
  // With no menu templates the menu bar cannot be created, which brings about the failure under
  // test.
  resources.menus.clear();
  system_->ui().SetResources(&resources);
  struct Case {
    const char* name;
    std::unique_ptr<FlashgaugeDialog> screen;
    int button;
  } cases[] = {
      {"main", std::make_unique<MainScreen>(*platform_), kIdTest},
      {"custom", std::make_unique<CustomScreen>(*platform_), kIdWrite},
  };
  for (Case& c : cases) {
    // Both screens share one recorder, so it is emptied for the count below to cover this screen
    // alone.
    boxes_.Clear();
    ASSERT_TRUE(c.screen->CreateModeless()) << c.name;
    auto shown = boxes_.shown();
    ASSERT_EQ(shown.size(), 1u) << c.name;
    EXPECT_EQ(shown[0].caption, "Error") << c.name;
    EXPECT_EQ(shown[0].text, "SHCreateMenuBar Failed") << c.name;
    EXPECT_FALSE(c.screen->HasMenuBar()) << c.name;
    // Focus on the usual button shows that setting up the screen went on after the error.
    EXPECT_EQ(c.screen->FocusedItem(), c.button) << c.name;
    c.screen->Destroy();
  }
}

}  // namespace
}  // namespace plx::flashgauge
