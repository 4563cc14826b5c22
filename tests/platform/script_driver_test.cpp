// Whole runs of a program with windows under the script driver.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "platform/ui_painter.h"
#include "temp_dir.h"

namespace plx {
namespace {

// What one run left behind. exitCode is -1 when the command did not end by a normal exit.
struct HostRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the host program on the offscreen display with a script.
HostRun RunHost(const testing::TempDir& dir, const std::string& script,
                const std::string& how = "--script") {
  std::string path = dir / "run.script";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // script before the host is started.
  std::ofstream(path) << script;
  std::string command = "QT_QPA_PLATFORM=offscreen ";
  // The "env" way passes the script in a variable set for this one command and gives no option;
  // any other value of how uses --script.
  if (how == "env")
    command += "PLX_SCRIPT=" + path + " " PLX_BIN_DIR "/ui_script_host";
  else
    command += PLX_BIN_DIR "/ui_script_host --script " + path;
  command += " >" + (dir / "out") + " 2>" + (dir / "err");
  HostRun run;
  int status = std::system(command.c_str());
  // std::system returns a wait status, so the exit code has to be taken out of it before tests can
  // compare it with 0 or 2.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto read = [](const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  run.out = read(dir / "out");
  run.err = read(dir / "err");
  return run;
}

// The taps hit the middle of controls laid out in ui_script_host.cpp, with 26 pixels added for the
// top bar: the edit spans y 40 to 60, so 50 + 26 = 76, and Ask spans 70 to 94, so 82 + 26 = 108.
// The answer is given before the tap that opens the message box, because it has to be waiting when
// the box appears.
TEST(ScriptDriver, PlaysKeysTapsAnswersDumpsAndQuits) {
  testing::TempDir dir;
  HostRun run = RunHost(dir,
                        "# fill the field, ask twice\n"
                        "tap 50 76\n"
                        "type 42x\n"
                        "answer no\n"
                        "tap 30 108   # the Ask button\n"
                        "dump\n"
                        "tap 30 108\n"
                        "press Down\n"
                        "shot " +
                            (dir / "shot.png") +
                            "\n"
                            "quit\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The dump comes between the two taps on Ask, so the label shows the first answer, "no". The
  // edit takes digits, which is why the typed "42x" left "42".
  EXPECT_NE(run.out.find("window \"Host\" class Dialog dialog 100\n"
                         "  10 label \"no\" shown enabled unchecked\n"
                         "  11 edit \"42\" shown enabled unchecked\n"
                         "  12 button \"Ask\" shown enabled unchecked focus\n"),
            std::string::npos)
      << run.out;
  // The prepared answer serves one box; the second tap finds none waiting and the box is answered
  // yes.
  EXPECT_NE(run.err.find("MessageBox [ScriptHost] Delete it? -> no\n"
                         "MessageBox [ScriptHost] Delete it? -> yes\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("result 2"), std::string::npos);  // quit ends the dialog as Cancel
  Image shot = LoadImageFile(dir / "shot.png");
  // The picture is in host pixels, two for each pixel of the 240 by 320 screen.
  EXPECT_EQ(shot.width, 240 * 2);
  EXPECT_EQ(shot.height, 320 * 2);
}

TEST(ScriptDriver, ScriptFromTheEnvironmentAndScale) {
  testing::TempDir dir;
  HostRun run = RunHost(dir, "shot " + (dir / "shot.png") + "\nquit\n", "env");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(LoadImageFile(dir / "shot.png").width, 480);
}

TEST(ScriptDriver, MenuChoosesTheItemOfTheOpenMenuByItsText) {
  // command is the script line that picks an item; label is what the host's label 10 must read
  // afterwards, with the command number of the chosen item.
  struct Case {
    const char* command;
    const char* label;
  } cases[] = {
      {"menu Record", "chose 201"},
      // The blanks around an item's text do not count.
      {"menu Email as Attachment", "chose 203"},
      {"menu   Email as Attachment  ", "chose 203"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    // The Menu button, 26 pixels down for the top bar.
    HostRun run = RunHost(dir, "tap 40 138\n" + std::string(c.command) + "\ndump\nquit\n");
    EXPECT_EQ(run.exitCode, 0) << c.command << "\n" << run.err;
    // The host sets the label once its popup menu returns, so a match shows that the choice
    // reached the program and not merely that the menu closed.
    EXPECT_NE(run.out.find("  10 label \"" + std::string(c.label) + "\""), std::string::npos)
        << c.command << "\n"
        << run.out;
  }
}

// A link is followed by a tap on it, after scrolling it into view; the dump lists the
// page's links and images.
TEST(ScriptDriver, LinkTapsTheLinkOfTheViewerWithThatText) {
  // command names a link by its visible text, while label carries its href, which the host writes
  // into label 10. "Home Screen" therefore gives "link Home".
  struct Case {
    const char* command;
    const char* label;
  } cases[] = {
      {"link Home Screen", "link Home"},
      {"link   Record ", "link Rec"},
      {"link Files on the PC", "link Cond"},  // below the fold at first
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    HostRun run = RunHost(dir, std::string(c.command) + "\ndump\nquit\n");
    EXPECT_EQ(run.exitCode, 0) << c.command << "\n" << run.err;
    EXPECT_NE(run.out.find("  10 label \"" + std::string(c.label) + "\""), std::string::npos)
        << c.command << "\n"
        << run.out;
    // The page is the same in all cases, so this list is too. The page source has a blank before
    // "Record" that the dump leaves out. The number after "scroll" is not matched, because
    // following the link below the fold moves the view.
    EXPECT_NE(run.out.find("    link \"Home Screen\" \"Home\"\n"
                           "    link \"Record\" \"Rec\"\n"
                           "    link \"Files on the PC\" \"Cond\"\n"
                           "    image \"INFO\" shown\n"
                           "    scroll "),
              std::string::npos)
        << run.out;
  }
}

// A key that no window, control or the shell takes, and a script that runs out before the
// program ends, are said on standard error; keys that go somewhere and a script that
// quits say nothing.
TEST(ScriptDriver, KeysThatGoNowhereAndAScriptWithoutQuitAreSaid) {
  struct Case {
    const char* script;
    const char* said;  // empty: nothing on standard error
  } cases[] = {
      {"tap 50 76\npress 4\nquit\n", ""},
      {"tap 50 76\npress F3\nquit\n",
       ":2: key down F3 was taken by nothing (window \"Host\", dialog 100)\n"},
      {"press App1\nquit\n", "Shell: App1 starts nothing\n"},
      // Later ends the dialog 300 ms on; the script has run out by then.
      {"tap 110 138\n", ": the script ended after line 1 without 'quit'; the program runs on\n"},
      {"dump\n\n# the end\ntap 110 138\nwait 20\n",
       ": the script ended after line 5 without 'quit'; the program runs on\n"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    HostRun run = RunHost(dir, c.script);
    EXPECT_EQ(run.exitCode, 0) << c.script << "\n" << run.err;
    if (*c.said == '\0') {
      EXPECT_EQ(run.err, "") << c.script;
    } else {
      // Searched for as a part, since the text before it may hold the script's path, which changes
      // with the temporary directory.
      EXPECT_NE(run.err.find(c.said), std::string::npos) << c.script << "\n" << run.err;
      // The first newline must be the last character, so a second message would fail. Empty output
      // would pass here, as find and size() - 1 then both give npos; the search above catches
      // that.
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
  }
}

// Some of these lines cannot be understood at all, while others are well formed and fail when
// played: y 400 lies below the 320-pixel screen, and a menu item needs an open menu. "link Home"
// fails because a link goes by its whole text, "Home Screen", and not by its href.
TEST(ScriptDriver, BadLinesEndTheProgramWithTheirLineNumber) {
  // message starts at the colon before the line number, so that it can be joined to the script's
  // path below.
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"wait 1\njump 3\n", ":2: unknown command 'jump'"},
      {"# comment\n\npress Nothing\n", ":3: unknown key 'Nothing'"},
      {"key sideways Left\n", ":1: expected 'key down|up CODE'"},
      {"tap 10\n", ":1: expected 'tap X Y'"},
      {"wait soon\n", ":1: expected 'wait MS'"},
      {"answer maybe\n", ":1: expected 'answer ok|cancel|yes|no'"},
      {"dump all\n", ":1: 'dump' takes no arguments"},
      {"hostkey Hyper+Q\n", ":1: unknown host key 'Hyper+Q'"},
      {"wait 1\ntap 10 400\nquit\n", ":2: tap 10 400 is off the screen"},
      {"shot /nonexistent/folder/x.png\nquit\n", ":1: cannot write /nonexistent/folder/x.png"},
      {"menu\n", ":1: expected 'menu TEXT'"},
      {"menu Record\nquit\n", ":1: menu Record: no menu is open"},
      {"tap 40 138\nmenu Grayed\nquit\n", ":2: menu Grayed: the item is grayed"},
      {"tap 40 138\nmenu Beam\nquit\n",
       ":2: menu Beam: the open menu has no such item (it has: Record, Grayed, Email as "
       "Attachment)"},
      {"link\n", ":1: expected 'link TEXT'"},
      {"link Home\nquit\n",
       ":1: link Home: window \"Host\", dialog 100 shows no such link (it has: Home Screen, "
       "Record, Files on the PC)"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    HostRun run = RunHost(dir, c.script);
    // The code 2 comes from the driver, since the host's main returns 0 whatever the dialog's
    // result.
    EXPECT_EQ(run.exitCode, 2) << c.script;
    EXPECT_NE(run.err.find(dir / std::string("run.script") + c.message), std::string::npos)
        << c.script << "\n"
        << run.err;
    // The host prints "result" after its dialog returns, so its absence shows that the program
    // ended before that point.
    EXPECT_EQ(run.out.find("result"), std::string::npos) << c.script;
  }
}

}  // namespace
}  // namespace plx
