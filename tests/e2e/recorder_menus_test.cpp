// The recorder's menus, the input panel and the automation names as a user meets them on
// each screen size: every popup menu lies inside the screen and its last item can be
// chosen, the input panel of a name dialog goes when the dialog goes, and the keypad
// buttons are named by what they do. With PLX_SHOT_DIR set, the screenshots of the menus
// are copied there for a look.
#include <cstdio>
#include <cstdlib>

#include "command_stubs.h"
#include "recorder/home/home_screen_layout.h"
#include "recorder_program.h"

namespace plx::e2e {
namespace {

constexpr int kTopBar = 26;

struct ScreenCase {
  int width;
  int height;
};

// "tap X Y" on the middle of a home-screen rectangle (window pixels below the top bar).
std::string TapHome(const Rect& rect) {
  return "tap " + std::to_string((rect.left + rect.right) / 2) + " " +
         std::to_string(kTopBar + (rect.top + rect.bottom) / 2);
}

// The geometry of each open popup menu that the dumps show.
std::vector<Rect> Popups(const std::string& output) {
  std::vector<Rect> popups;
  for (std::size_t at = output.find("  popup "); at != std::string::npos;
       at = output.find("  popup ", at + 1)) {
    int x = 0, y = 0, width = 0, height = 0;
    if (std::sscanf(output.c_str() + at, "  popup %d %d %d %d", &x, &y, &width, &height) == 4)
      popups.push_back(Rect::At(x, y, width, height));
  }
  return popups;
}

void MakeRecording(const RecorderDevice& device, const std::string& name) {
  std::filesystem::create_directories(device.CardRecordFolder());
  const ProgramRun made =
      Shell("sox -n -r 8000 -b 16 -c 1 " + Quoted(device.CardRecordFolder() + "/" + name) +
            " synth 1 sine 440");
  ASSERT_EQ(made.status, 0) << made.output;
}

class RecorderMenus : public ::testing::TestWithParam<ScreenCase> {};

// The File menu from the bar, the same menu by tap and hold on a row, and the record
// screen's Menu: each inside the screen, each chosen by its last item (a choice the script
// refuses, ending the program, when the item lies off the screen).
TEST_P(RecorderMenus, EveryMenuLiesInsideTheScreenAndItsLastItemCanBeChosen) {
  const ScreenCase screen = GetParam();
  // The menus' last items send the recording: to stubs, not the desktop's own tools.
  testing::CommandStubs tools({"xdg-email", "bluetooth-sendto", "blueman-sendto"});
  RecorderDevice device(screen.width, screen.height);
  MakeRecording(device, "memo.wav");
  const HomeLayout layout = LayoutHomeScreen(screen.width, screen.height);
  const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
  const std::vector<std::string> shots = {device.Temp("file-menu-" + size + ".png"),
                                          device.Temp("context-menu-" + size + ".png"),
                                          device.Temp("record-menu-" + size + ".png")};
  const ProgramRun run = device.Recorder({
      "wait 2000",
      TapHome(layout.menuModeButton),
      "wait 300",
      TapHome(layout.fileMenuButton),
      "wait 300",
      "dump",
      "shot " + shots[0],
      "menu Beam File",
      "wait 300",
      "hold 60 81",  // the first row
      "wait 300",
      "dump",
      "shot " + shots[1],
      "menu Email as Attachment",
      "wait 300",
      "press Left",  // the record screen on the selected row
      "wait 1000",
      "tap " + std::to_string(screen.width - 30) + " 34",  // its Menu button
      "wait 300",
      "dump",
      "shot " + shots[2],
      "menu Beam",
      "wait 300",
      "quit",
  });
  if (const char* keep = std::getenv("PLX_SHOT_DIR")) {
    for (const std::string& shot : shots) {
      std::filesystem::copy_file(
          shot, std::filesystem::path(keep) / std::filesystem::path(shot).filename(),
          std::filesystem::copy_options::overwrite_existing);
    }
  }
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("dialog 184"), std::string::npos) << run.output;
  const std::vector<Rect> popups = Popups(run.output);
  ASSERT_EQ(popups.size(), 3u) << run.output;
  for (const Rect& popup : popups) {
    EXPECT_GE(popup.left, 0) << run.output;
    EXPECT_GE(popup.top, 0) << run.output;
    EXPECT_LE(popup.right, screen.width) << run.output;
    EXPECT_LE(popup.bottom, screen.height) << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecorderMenus,
                         ::testing::Values(ScreenCase{240, 320}, ScreenCase{320, 320},
                                           ScreenCase{240, 240}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// Rename, Move File and Create Folder raise the input panel over the keypad graphic; once
// the dialog has closed, the panel is down and a tap on the keypad's Down Nav Pad scrolls
// the list again.
TEST(RecorderInputPanel, GoesDownWithTheNameDialogsSoThatTheKeypadTakesTapsAgain) {
  struct Case {
    const char* item;
    std::vector<std::string> inDialog;
  } cases[] = {
      {"Rename File", {"type dictation", "tap 37 167"}},  // OK
      {"Move File", {"tap 109 167"}},                     // Cancel
      {"Create Folder", {"type Notes", "tap 37 186"}},    // OK
  };
  const HomeLayout layout = LayoutHomeScreen(240, 320);
  for (const Case& c : cases) {
    RecorderDevice device;
    MakeRecording(device, "a.wav");
    MakeRecording(device, "b.wav");
    std::vector<std::string> script = {"wait 2000",
                                       "tap 60 81",  // the first row
                                       TapHome(layout.menuModeButton),
                                       "wait 300",
                                       TapHome(layout.fileMenuButton),
                                       "wait 300",
                                       "menu " + std::string(c.item),
                                       "wait 300"};
    script.insert(script.end(), c.inDialog.begin(), c.inDialog.end());
    for (const std::string& line :
         {std::string("wait 300"), std::string("dump"),
          TapHome(layout.tapAreas[static_cast<int>(HardwareButton::DownNavPad)]),
          std::string("wait 300"), std::string("dump"), std::string("quit")})
      script.push_back(line);
    const ProgramRun run = device.Recorder(script);
    ASSERT_EQ(run.status, 0) << c.item << "\n" << run.output;
    const std::size_t closed = run.output.find("dialog 133");
    ASSERT_NE(closed, std::string::npos) << c.item << "\n" << run.output;
    const std::size_t tapped = run.output.find("dialog 133", closed + 1);
    ASSERT_NE(tapped, std::string::npos) << c.item << "\n" << run.output;
    EXPECT_NE(run.output.find("panel down", closed), std::string::npos) << c.item;
    EXPECT_EQ(run.output.find("panel up", closed), std::string::npos) << c.item;
    // Scroll Down made the second row current.
    EXPECT_NE(run.output.find("row 0 \"", tapped), std::string::npos) << run.output;
    const std::size_t second = run.output.find("row 1 \"", tapped);
    ASSERT_NE(second, std::string::npos) << c.item << "\n" << run.output;
    EXPECT_EQ(run.output.substr(run.output.find('\n', second) - 9, 9), " selected")
        << c.item << "\n"
        << run.output;
  }
}

// The dump names each keypad button by its button, function and icon, on the home screen
// and on the record screen while it records; a key pressed while the splash is up is said
// on standard error, not lost in silence.
TEST(RecorderAutomation, KeypadButtonsAreNamedAndKeysDuringTheSplashAreSaid) {
  RecorderDevice device;
  const ProgramRun run = device.Recorder({
      "press Right",  // the splash is up
      "wait 2000",
      "dump",
      "press Right",  // Record
      "wait 1500",
      "dump",
      "press Down",  // Stop
      "wait 600",
      "quit",
  });
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(":1: key down Right was taken by nothing (window \"Parlivox\", "
                            "dialog 129)"),
            std::string::npos)
      << run.output;
  const std::size_t home = run.output.find("dialog 133");
  const std::size_t record = run.output.find("dialog 184");
  ASSERT_NE(home, std::string::npos) << run.output;
  ASSERT_NE(record, std::string::npos) << run.output;
  struct Name {
    std::size_t after;
    const char* line;
  } names[] = {
      {home, "  1007 button \"\" shown enabled unchecked name \"Right Nav Pad: Record, icon 5\"\n"},
      {home,
       "  1004 button \"\" shown enabled unchecked name \"Center Nav Pad: Play Selected, "
       "icon 13\"\n"},
      {record,
       "  1006 imagebutton \"\" shown enabled unchecked name \"Down Nav Pad: Stop, "
       "icon 24\"\n"},
      {record, " name \"Right Nav Pad: Pause/Resume, icon 22\"\n"},
  };
  for (const Name& name : names)
    EXPECT_NE(run.output.find(name.line, name.after), std::string::npos) << name.line << "\n"
                                                                         << run.output;
}

}  // namespace
}  // namespace plx::e2e
