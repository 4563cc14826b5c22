// The card tester as a user runs it: Flashgauge on a device made by plxdevice, whose card
// is a temporary folder, played by a script.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "flashgauge/bitmaps.h"
#include "flashgauge/flashgauge_dialog.h"
#include "flashgauge/resources.h"
#include "platform/ini_file.h"
#include "platform/ui.h"
#include "temp_dir.h"

namespace plx::flashgauge {
namespace {

namespace stdfs = std::filesystem;

// Runs the built card tester as a separate process on a temporary device and checks what it leaves
// behind: exit code, window dumps, message boxes logged on stderr, files on the card and
// screenshots. The fixture makes the device with plxdevice and points its card at a host folder. A
// test joins script lines from Tap, Menu and TapTitleOk, hands them to Play and searches the
// ProgramRun it gets back. Device and card outlive a single Play, so a second run in the same test
// finds the files of the first.
constexpr int kTopBar = 26;
// Taken off the bottom of the screen where a screen has a menu bar, while the top bar's height is
// added to a tap's y because control rectangles count from below that bar.
constexpr int kMenuBar = 26;

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  // The script's dumps, one window each.
  std::vector<std::string> Dumps() const {
    std::vector<std::string> dumps;
    // Each search resumes at the end marker of the last dump, so the word "window " inside a label
    // does not start another dump.
    for (std::size_t at = 0; (at = out.find("window ", at)) != std::string::npos;) {
      // If the end marker is missing, end is npos: substr then takes the rest of the output, and
      // the next find from npos stops the loop.
      std::size_t end = out.find("\nend\n", at);
      dumps.push_back(out.substr(at, end - at));
      at = end;
    }
    return dumps;
  }
};

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// search in the test.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  // system returns a packed status, and the exit code may be taken from it only after a normal
  // exit. The -1 for other endings cannot be mistaken for a real code, which lies in 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class FlashgaugeProgram : public ::testing::Test {
 protected:
  void SetUp() override { MakeDevice(240, 320); }

  // A new device with its card "SD Card" in a folder of the test's own.
  void MakeDevice(int width, int height) {
    // Clears the device of an earlier call so that init starts afresh; the card folder lies beside
    // it and is kept.
    stdfs::remove_all(device_);
    ASSERT_EQ(Shell(PLX_BIN_DIR "/plxdevice --device '" + device_ + "' init >/dev/null"), 0);
    stdfs::create_directories(card_);
    IniFile ini;
    // Loads what init wrote first, so the card folder and screen size are changes to those
    // settings and not a file of their own.
    ASSERT_TRUE(ini.Load(device_ + "/device.ini"));
    ini.Set("card SD Card", "folder", card_);
    ini.Set("device", "screen_width", std::to_string(width));
    ini.Set("device", "screen_height", std::to_string(height));
    ASSERT_TRUE(ini.Save(device_ + "/device.ini"));
    // Must match the size just saved: Tap and TapTitleOk work out their positions from screen_,
    // and would miss the controls if the two differed.
    screen_.screenWidth = width;
    screen_.screenHeight = height;
  }

  ProgramRun Play(const std::string& script) {
    const std::string path = dir_ / "run.script";
    // The unnamed stream is closed at the end of this statement, so the whole script is on disk
    // before the program starts.
    std::ofstream(path) << script;
    ProgramRun run;
    run.exitCode =
        Shell("QT_QPA_PLATFORM=offscreen " PLX_BIN_DIR "/Flashgauge --device '" + device_ +
              "' --script " + path + " >" + (dir_ / "out") + " 2>" + (dir_ / "err"));
    // Copied into the result because the next Play overwrites both files.
    run.out = ReadFile(dir_ / "out");
    run.err = ReadFile(dir_ / "err");
    return run;
  }

  // "tap X Y" on the middle of a control of a dialog, as the screen places it.
  std::string Tap(int dialogId, int controlId) const {
    const DialogTemplate* dialog = nullptr;
    for (const DialogTemplate& d : resources_.dialogs)
      if (d.id == dialogId) dialog = &d;
    // An unknown dialog gives an empty list, so it ends in the same failure below as an unknown
    // control.
    for (const ControlTemplate& c : dialog ? dialog->controls : std::vector<ControlTemplate>{})
      if (c.id == controlId) {
        // The template's rectangle is moved as on a wider screen before its middle is taken. A
        // placed rectangle from 64 to 152 across and 152 to 180 down gives "tap 108 192", where
        // 192 is 166 plus the top bar's 26.
        Rect r = PlaceOnScreen(c.rect, screen_);
        return "tap " + std::to_string((r.left + r.right) / 2) + " " +
               std::to_string(kTopBar + (r.top + r.bottom) / 2) + "\n";
      }
    ADD_FAILURE() << "no control " << controlId << " in dialog " << dialogId;
    return "";
  }
  // Opens the first (or a later) item of the menu bar's popup.
  static std::string Menu(int downs) {
    // On the main screen the tests use 1 for the custom screen, 2 for the tips and 3 for the about
    // screen; on the custom screen 1 is its tips and 2 the about screen.
    std::string script = "press SoftLeft\nwait 50\n";
    for (int i = 0; i < downs; ++i) script += "press Down\n";
    return script + "press Return\nwait 100\n";
  }
  std::string TapTitleOk() const {
    // Halfway down the 26-pixel top bar and 15 pixels in from the right edge, so x is 225 on a
    // 240-pixel screen.
    return "tap " + std::to_string(screen_.screenWidth - 15) + " 13\n";
  }

  stdfs::path TestFolder() const { return stdfs::path(card_) / "VFSTiming"; }

  // Declared first because device_ and card_ are built from it.
  testing::TempDir dir_;
  const std::string device_ = dir_ / "device";
  const std::string card_ = dir_ / "card";
  const Resources resources_ = FlashgaugeResources();
  DeviceInfo screen_;
};

TEST_F(FlashgaugeProgram, StandardTestMeasuresRatesAndCleansUp) {
  // The standard test waits 500 ms before its first step and then goes on in short timer steps;
  // 2500 ms leaves the rest for the file work.
  ProgramRun run = Play(Tap(kMainDialog, kIdTest) + "wait 2500\ndump\n" +
                        Tap(kTestDialog, kIdDone) + "wait 100\ndump\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> dumps = run.Dumps();
  ASSERT_EQ(dumps.size(), 2u) << run.out;
  const std::string& test = dumps[0];
  // rfind from position 0 can match only at the very start, so this asks whether the dump begins
  // with the header.
  EXPECT_EQ(test.rfind("window \"Flashgauge Testing\" class Dialog dialog 142\n", 0), 0u) << test;
  EXPECT_NE(test.find("1042 label \"Finished in "), std::string::npos) << test;
  EXPECT_NE(test.find(" seconds\" shown"), std::string::npos) << test;
  EXPECT_EQ(test.find("1031 label \"0K free / 0K total\""), std::string::npos) << test;
  for (const char* result : {"1043 label \"", "1044 label \"", "1045 label \""}) {
    std::size_t at = test.find(result);
    ASSERT_NE(at, std::string::npos) << result;
    // Cut down to the one label, so a speed shown by a later label cannot satisfy the check.
    std::string line = test.substr(at, test.find('\n', at) - at);
    EXPECT_NE(line.find(" bytes/sec\""), std::string::npos) << line;
  }
  // Only the start of the verdict is compared, since the rating depends on how fast the host's
  // disk is.
  EXPECT_NE(run.err.find("MessageBox [Flashgauge] Card Speed is "), std::string::npos) << run.err;
  EXPECT_FALSE(stdfs::exists(TestFolder()));
  EXPECT_TRUE(stdfs::is_empty(card_));
  // Back on the main screen, "Test" has the focus again.
  EXPECT_EQ(dumps[1].rfind("window \"Flashgauge\" class Dialog dialog 102\n", 0), 0u) << dumps[1];
  EXPECT_NE(dumps[1].find("1008 button \"Test\" shown enabled unchecked focus"), std::string::npos)
      << dumps[1];
}

TEST_F(FlashgaugeProgram, CustomFilesStayUntilDeleteAndReadAfterDeleteFails) {
  ProgramRun write = Play(Menu(1) + Tap(kCustomDialog, kIdWrite) + "wait 600\ndump\nquit\n");
  ASSERT_EQ(write.exitCode, 0) << write.err;
  ASSERT_EQ(write.Dumps().size(), 1u) << write.out;
  // The dump writes a line break in a label as a backslash and an n, hence the doubled backslash.
  EXPECT_NE(write.Dumps()[0].find("1042 label \"Done\\nWrtSpeed="), std::string::npos) << write.out;
  // 100000 bytes in chunks of 4096 need 25 chunks, as 24 hold only 98304; 25 × 4096 is 102400.
  for (const char* name : {"SDTestAA.TXT", "SDTestAB.TXT", "SDTestAC.TXT", "SDTestAD.TXT"})
    EXPECT_EQ(stdfs::file_size(TestFolder() / name), 102400u) << name;
  EXPECT_EQ(std::distance(stdfs::directory_iterator(TestFolder()), {}), 4);

  // A new process, so the four files it deletes can only be those the first run left on the card.
  ProgramRun again = Play(Menu(1) + Tap(kCustomDialog, kIdDelete) + "wait 500\n" +
                          Tap(kCustomDialog, kIdRead) + "wait 500\ndump\nquit\n");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.err.find("MessageBox [Flashgauge] Deleted 4 files at "), std::string::npos)
      << again.err;
  EXPECT_NE(again.err.find("MessageBox [Flashgauge] Error reading."), std::string::npos)
      << again.err;
  ASSERT_EQ(again.Dumps().size(), 1u) << again.out;
  // The quote right after Done shows that no speed line follows it when the read failed.
  EXPECT_NE(again.Dumps()[0].find("1042 label \"Done\" shown"), std::string::npos) << again.out;
  EXPECT_FALSE(stdfs::exists(TestFolder()));
}

TEST_F(FlashgaugeProgram, CustomDoneFromTheTestScreenClosesBoth) {
  // There is no wait between the first two taps, so that the custom screen opens before the
  // standard test's 500 ms timer runs out. The later 700 ms is longer than that timer, so one
  // still armed would have fired before the second dump.
  ProgramRun run = Play(Tap(kMainDialog, kIdTest) + Tap(kTestDialog, kIdCustom) + "dump\n" +
                        Tap(kCustomDialog, kIdDone) + "wait 700\ndump\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> dumps = run.Dumps();
  ASSERT_EQ(dumps.size(), 2u) << run.out;
  EXPECT_EQ(dumps[0].rfind("window \"VFS Custom Testing\" class Dialog dialog 141\n", 0), 0u);
  EXPECT_NE(dumps[0].find("1038 edit \"4\""), std::string::npos) << dumps[0];
  EXPECT_NE(dumps[0].find("1039 edit \"100000\""), std::string::npos) << dumps[0];
  EXPECT_NE(dumps[0].find("1040 edit \"4096\""), std::string::npos) << dumps[0];
  EXPECT_EQ(dumps[1].rfind("window \"Flashgauge\" class Dialog dialog 102\n", 0), 0u) << dumps[1];
  EXPECT_NE(dumps[1].find("1008 button \"Test\" shown enabled unchecked focus"), std::string::npos);
  // The standard test waited while the custom screen was up, and never started.
  EXPECT_EQ(run.err.find("MessageBox"), std::string::npos) << run.err;
  EXPECT_FALSE(stdfs::exists(TestFolder()));
}

TEST_F(FlashgaugeProgram, MenusOpenTheirScreensAndTheFocusReturnsToTest) {
  const std::string customScreen = Menu(1);
  struct Case {
    std::string open;   // from the main screen
    std::string shown;  // the dump's first line
    // Has to lead all the way back to the main screen, so cases that start from the custom screen
    // close two dialogs.
    std::string close;
  } cases[] = {
      {Menu(1), "window \"VFS Custom Testing\" class Dialog dialog 141",
       Tap(kCustomDialog, kIdDone)},
      {Menu(2), "window \"Tips\" class Dialog dialog 133", TapTitleOk()},
      {Menu(3), "window \"VFS Card Timing Tests\" class Dialog dialog 132",
       Tap(kAboutDialog, kCommandOk)},
      {customScreen + Menu(1), "window \"Tips\" class Dialog dialog 144",
       Tap(kCustomTipsDialog, kCommandOk) + Tap(kCustomDialog, kIdDone)},
      {customScreen + Menu(2), "window \"VFS Card Timing Tests\" class Dialog dialog 132",
       TapTitleOk() + "wait 100\n" + Tap(kCustomDialog, kIdDone)},
  };
  for (const Case& c : cases) {
    ProgramRun run = Play(c.open + "dump\n" + c.close + "wait 100\ndump\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << c.shown << run.err;
    std::vector<std::string> dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 2u) << c.shown << run.out;
    // The added newline makes this a match of the whole first line, so a longer dialog number with
    // the same beginning would fail.
    EXPECT_EQ(dumps[0].rfind(c.shown + "\n", 0), 0u) << dumps[0];
    EXPECT_EQ(dumps[1].rfind("window \"Flashgauge\" class Dialog dialog 102\n", 0), 0u)
        << c.shown << "\n"
        << dumps[1];
    EXPECT_NE(dumps[1].find("1008 button \"Test\" shown enabled unchecked focus"),
              std::string::npos)
        << c.shown << "\n"
        << dumps[1];
  }
}

TEST_F(FlashgaugeProgram, MissingCardIsReportedAndNothingIsWritten) {
  // Only the device loses the card; its host folder stays, so a stray write could still be seen
  // there.
  ASSERT_EQ(Shell(PLX_BIN_DIR "/plxdevice --device '" + device_ + "' card remove 'SD Card'"), 0);
  struct Case {
    const char* name;
    std::string script;
  } cases[] = {
      {"standard", Tap(kMainDialog, kIdTest) + "wait 900\ndump\nquit\n"},
      {"custom", Menu(1) + Tap(kCustomDialog, kIdWrite) + "wait 300\ndump\nquit\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run = Play(c.script);
    ASSERT_EQ(run.exitCode, 0) << c.name << run.err;
    EXPECT_NE(run.err.find("MessageBox [Flashgauge] SD Card not found -> ok\n"), std::string::npos)
        << c.name << run.err;
    EXPECT_NE(run.out.find("1031 label \"0K free / 0K total\""), std::string::npos) << c.name;
    // The status label is still empty, so neither test got as far as announcing a step.
    EXPECT_NE(run.out.find("1042 label \"\""), std::string::npos) << c.name << run.out;
    EXPECT_TRUE(stdfs::is_empty(card_)) << c.name;
  }
}

TEST_F(FlashgaugeProgram, DoneShowsTheResultsScreenAndThenEnds) {
  // No quit: closing the results screen ends the program, so the later dump never runs.
  ProgramRun run =
      Play(Tap(kMainDialog, kIdDone) + "wait 100\ndump\n" + TapTitleOk() + "wait 3000\ndump\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> dumps = run.Dumps();
  ASSERT_EQ(dumps.size(), 1u) << run.out;
  EXPECT_EQ(dumps[0].rfind("window \"Post Results\" class Dialog dialog 148\n", 0), 0u) << dumps[0];
  EXPECT_NE(dumps[0].find("1029 label \"Post Test Results\""), std::string::npos);
  EXPECT_NE(dumps[0].find("label \"Educate yourself on SD Cards\""), std::string::npos);
}

TEST_F(FlashgaugeProgram, UnknownScriptLineEndsTheProgramNamingIt) {
  ProgramRun run = Play("wait 10\n" + Tap(kMainDialog, kIdTest) + "fly away\nquit\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("run.script:3: unknown command 'fly'"), std::string::npos) << run.err;
}

TEST_F(FlashgaugeProgram, ScreensShowTheBannerOnlyWhereItFits) {
  struct Case {
    int width, height;
    bool tall;  // room for the banner below the controls, and for the input panel
  } cases[] = {{240, 320, true}, {320, 320, true}, {240, 240, false}};
  for (const Case& c : cases) {
    MakeDevice(c.width, c.height);
    const std::string shots = dir_ / (std::to_string(c.width) + "x" + std::to_string(c.height));
    stdfs::create_directories(shots);
    ProgramRun run = Play("wait 100\nshot " + shots + "/main.png\n" + Menu(1) + "shot " + shots +
                          "/custom.png\n" + Tap(kCustomDialog, kIdDone) + "wait 100\nshot " +
                          shots + "/main_again.png\n" + Tap(kMainDialog, kIdTest) +
                          "wait 100\nshot " + shots + "/test.png\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Image main = LoadImageFile(shots + "/main.png");
    const Image test = LoadImageFile(shots + "/test.png");
    ASSERT_FALSE(main.empty()) << c.width;
    // A screenshot may hold several pixels for each device pixel; at() multiplies by this factor
    // so the checks can use device coordinates.
    const int scale = main.width / c.width;
    ASSERT_GE(scale, 1);
    auto at = [&](const Image& shot, int x, int y) { return shot.At(x * scale, y * scale); };
    // Two pixels inside the banner's top-left corner, which shows its plain background.
    const int mainBottom = c.height - kMenuBar;  // the main screen has a menu bar
    const int testBottom = c.height;
    const Color white = Rgb(255, 255, 255);
    // Whole-number division: for a banner 240 wide, a 320-pixel screen gives factor 1, so the
    // banner gets wider but not taller.
    const int height = kBannerHeight * (c.width / kBannerWidth);
    EXPECT_EQ(at(main, 2, mainBottom - height + 2), c.tall ? kBannerBackground : white)
        << c.width << "x" << c.height;
    EXPECT_EQ(at(test, 2, testBottom - height + 2), c.tall ? kBannerBackground : white)
        << c.width << "x" << c.height;
    // On the 320-pixel screen this is x = 317, which a banner left at 240 pixels would not reach.
    EXPECT_EQ(at(test, c.width - 3, testBottom - 3), c.tall ? Rgb(28, 86, 160) : white)
        << "stretched to the screen's width";
    // The custom screen raises the input panel where it leaves the controls clear, and
    // lowers it when it closes.
    const Image custom = LoadImageFile(shots + "/custom.png");
    const Image mainAgain = LoadImageFile(shots + "/main_again.png");
    // 30 pixels down into the 80-pixel strip above the menu bar: y = 244 on a 320-pixel-high
    // screen, 164 on a 240-pixel one.
    const int inPanel = c.height - kMenuBar - 80 + 30;
    EXPECT_EQ(at(custom, 2, inPanel), c.tall ? Rgb(220, 220, 220) : white) << c.height;
    // Compared with the first shot and not a fixed colour, because the banner may lie under this
    // point.
    EXPECT_EQ(at(mainAgain, 2, inPanel), at(main, 2, inPanel)) << c.width;
  }
}

}  // namespace
}  // namespace plx::flashgauge
