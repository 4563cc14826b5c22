// The help and tutorial screen and the about screen in whole runs of the recorder: the
// tutorial at the first start of a fresh device and not after its box was ticked, and the
// home screen's Help, About and Companion Products. With PLX_SHOT_DIR set, screenshots of
// the screens at every screen size are copied there for a look.
#include <cstdlib>
#include <memory>

#include "common/preferences_record.h"
#include "platform/device.h"
#include "recorder_program.h"

namespace plx::e2e {
namespace {

PreferencesRecord StoredSettings(const RecorderDevice& device) {
  std::string error;
  std::unique_ptr<Device> open = Device::Open(device.path(), &error);
  EXPECT_TRUE(open) << error;
  PreferencesRecord record;
  if (!open) return record;
  PreferencesDatabase database(open->platform());
  EXPECT_TRUE(LoadPreferences(database, &record));
  database.Close();
  return record;
}

// The dump of one window, from its first line to its "end".
std::string DumpOf(const std::string& output, const std::string& window, std::size_t from = 0) {
  const std::size_t start = output.find("window \"" + window + "\"", from);
  if (start == std::string::npos) return "";
  return output.substr(start, output.find("\nend\n", start) - start);
}

// The Done box of dialog 678 on a 240 x 320 screen, and the top bar's OK.
const char* const kTapDoneBox = "tap 30 305";
const char* const kTapOk = "tap 222 13";

TEST(RecorderTutorial, ShowsAtTheFirstStartAndNotAfterItsBoxWasTicked) {
  RecorderDevice device(240, 320, "2026-03-14 09:26:53", /*tutorial=*/true);
  // Enter on Next goes to the index and leaves the screen open; the box is ticked on the
  // welcome page (Back from the index does not lead there), so the index is left first.
  const ProgramRun first = device.Recorder({
      "wait 2000",
      "dump",
      "press Return",
      "wait 100",
      "dump",
      kTapDoneBox,
      "wait 300",
      "dump",
      kTapOk,
      "wait 500",
  });
  ASSERT_EQ(first.status, 0) << first.output;
  const std::string welcome = DumpOf(first.output, "Tips");
  EXPECT_NE(welcome.find("dialog 678"), std::string::npos) << first.output;
  EXPECT_NE(welcome.find("Welcome to the Parlivox tutorial"), std::string::npos) << welcome;
  EXPECT_NE(welcome.find("1069 checkbox \"Disable tutorial on Parlivox startup\" shown enabled "
                         "unchecked"),
            std::string::npos)
      << welcome;
  const std::string index = DumpOf(first.output, "Tips", first.output.find("\nend\n"));
  EXPECT_NE(index.find("1. Parlivox Derovado Help Index"), std::string::npos) << first.output;
  EXPECT_NE(DumpOf(first.output, "Parlivox").find("dialog 133"), std::string::npos) << first.output;
  // Done without the tick: the tutorial stays on.
  EXPECT_FALSE(StoredSettings(device).tutorialDisabled);

  const ProgramRun second = device.Recorder({
      "wait 2000",
      "tap 12 285",  // the tutorial box
      "wait 100",
      "dump",
      kTapDoneBox,
      "wait 300",
      kTapOk,
      "wait 500",
  });
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("1069 checkbox \"Disable tutorial on Parlivox startup\" shown "
                               "enabled checked"),
            std::string::npos)
      << second.output;
  EXPECT_TRUE(StoredSettings(device).tutorialDisabled);

  // The splash goes straight to the home screen.
  const ProgramRun third = device.Recorder({"wait 2000", "dump", kTapOk, "wait 500"});
  ASSERT_EQ(third.status, 0) << third.output;
  EXPECT_EQ(third.output.find("dialog 678"), std::string::npos) << third.output;
  EXPECT_NE(third.output.find("dialog 133"), std::string::npos) << third.output;
}

// The home screen's help button and its Help, About and Companion Products open their
// screens, and each goes back to the home screen.
TEST(RecorderHelp, TheHomeScreenOpensHelpAboutAndCompanionProducts) {
  RecorderDevice device;
  const ProgramRun run = device.Recorder({
      "wait 2000",
      "tap 232 38",  // the help button at the bar's right end
      "wait 200",
      "dump",
      "link Bottom Graphic--Record Controls",
      "wait 100",
      "dump",
      kTapDoneBox,
      "wait 200",
      "tap 11 38",  // menu mode
      "tap 20 38",  // the Menu button
      "menu About",
      "wait 200",
      "dump",
      "tap 120 306",  // Done
      "wait 200",
      "tap 11 38",
      "tap 20 38",
      "menu Companion Products",
      "wait 200",
      "dump",
      kTapDoneBox,
      "wait 200",
      "dump",
      kTapOk,
      "wait 500",
  });
  ASSERT_EQ(run.status, 0) << run.output;
  std::size_t at = 0;
  auto next = [&](const std::string& window) {
    const std::string dump = DumpOf(run.output, window, at);
    at = run.output.find("\nend\n", run.output.find("window \"" + window + "\"", at)) + 1;
    return dump;
  };
  const std::string index = next("Tips");
  EXPECT_NE(index.find("1. Parlivox Derovado Help Index"), std::string::npos) << run.output;
  EXPECT_NE(index.find("1079 imagebutton \"\" hidden"), std::string::npos) << index;
  const std::string controls = next("Tips");
  EXPECT_NE(controls.find("4. Record Controls--Making it work"), std::string::npos) << controls;
  EXPECT_NE(controls.find("image \"RECN\" shown"), std::string::npos) << controls;
  const std::string about = next("Parlivox");
  EXPECT_NE(about.find("dialog 411"), std::string::npos) << run.output;
  EXPECT_NE(about.find("1001 label \"V4.50\""), std::string::npos) << about;
  const std::string products = next("Tips");
  EXPECT_NE(products.find("The Parlivox Family of"), std::string::npos) << run.output;
  EXPECT_NE(products.find("199 imagebutton \"\" shown"), std::string::npos) << products;
  EXPECT_NE(products.find("1080 imagebutton \"\" hidden"), std::string::npos) << products;
  EXPECT_NE(next("Parlivox").find("dialog 133"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace plx::e2e
