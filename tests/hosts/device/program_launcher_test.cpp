// Starting a device program by its path or its shortcut: what starts, with which command
// line, and what is refused without starting anything.
#include "daemon/program_launcher.h"

#include <gtest/gtest.h>

#include "in_memory_file_system.h"
#include "platform/text.h"
#include "recording_processes.h"

namespace plx::host {
namespace {

constexpr char16_t kShortcut[] = u"\\Windows\\Start Menu\\Programs\\Plxalarm.lnk";

// started and installed differ on purpose: a program that is not installed is still asked for, and
// only then refused. A nullptr in started means the launcher must refuse before it asks.
struct Case {
  const char* name;
  const char16_t* application;
  std::string shortcutBytes;  // written at kShortcut when not empty
  const char* started;        // the program asked for; nullptr: nothing may be asked
  const char* commandLine;
  bool installed;
  const char* why;  // a part of the reason when not started
};

TEST(ProgramLauncher, StartsDeviceProgramsAndRefusesTheRest) {
  // The number before '#' counts what follows it: the quoted path \Windows\PlxAlarm.exe is 21
  // characters and 2 quotes, 23, and " -big" makes 28. The targets outside the device have correct
  // counts too, so it is their path that gets them refused and not a damaged form.
  const Case cases[] = {
      {"a program by its path", u"\\Windows\\PlxAlarm.exe", "", "\\Windows\\PlxAlarm.exe",
       "AppRunToHandleNotification", true, ""},
      {"through its shortcut", kShortcut, "23#\"\\Windows\\PlxAlarm.exe\"",
       "\\Windows\\PlxAlarm.exe", "AppRunToHandleNotification", true, ""},
      {"the shortcut's arguments first", kShortcut, "28#\"\\Windows\\PlxAlarm.exe\" -big",
       "\\Windows\\PlxAlarm.exe", "-big AppRunToHandleNotification", true, ""},
      {"not installed", kShortcut, "23#\"\\Windows\\PlxAlarm.exe\"", "\\Windows\\PlxAlarm.exe",
       "AppRunToHandleNotification", false, "no program is installed"},
      {"no shortcut file", kShortcut, "", nullptr, "", false, "not there"},
      {"a damaged shortcut", kShortcut, "\x89PNG\r\n\x1a\n", nullptr, "", false,
       "damaged shortcut"},
      {"a host path", kShortcut, "12#\"/bin/sh -c\"", nullptr, "", false, "outside"},
      {"a drive letter", kShortcut, "24#\"C:\\Windows\\notepad.exe\"", nullptr, "", false,
       "outside"},
      {"a relative path", kShortcut, "12#\"..\\evil.sh\"", nullptr, "", false, "outside"},
      {"up out of fs", kShortcut, "13#\"\\..\\evil.sh\"", nullptr, "", false, "outside"},
      {"host separators", kShortcut, "21#\"\\Windows/../../e.sh\"", nullptr, "", false, "outside"},
      {"a dot component", kShortcut, "18#\"\\Windows\\.\\x.exe\"", nullptr, "", false, "outside"},
      {"a shortcut to a shortcut", kShortcut,
       "43#\"\\Windows\\Start Menu\\Programs\\Plxalarm.lnk\"", nullptr, "", false,
       "another shortcut"},
      {"an application that is no device path", u"/usr/bin/xterm", "", nullptr, "", false,
       "not a path of the device"},
      {"an application leaving fs", u"\\..\\..\\bin\\sh", "", nullptr, "", false,
       "not a path of the device"},
  };
  // New file system and process list for each case, so one request means exactly one entry.
  for (const Case& c : cases) {
    testing::InMemoryFileSystem fs;
    testing::RecordingProcesses processes;
    // Empty bytes leave the shortcut missing, which is what the "no shortcut file" case needs.
    if (!c.shortcutBytes.empty())
      fs.SetFile(kShortcut,
                 std::vector<std::uint8_t>(c.shortcutBytes.begin(), c.shortcutBytes.end()));
    // One fixed path is enough, since every case marked installed ends at this program.
    if (c.installed) processes.installed.push_back("\\Windows\\PlxAlarm.exe");
    ProgramLauncher launcher(fs, processes);
    const Launch launch = launcher.Start(c.application, u"AppRunToHandleNotification");
    // installed doubles as the expected outcome: it is true only in the cases that should start,
    // so a refused case must keep it false.
    EXPECT_EQ(launch.started, c.installed) << c.name;
    // Looks at what was asked for, not at what succeeded. "not installed" passes through here with
    // one request although its launch failed.
    if (c.started) {
      ASSERT_EQ(processes.started.size(), 1u) << c.name;
      EXPECT_EQ(processes.started[0], c.started) << c.name;
      EXPECT_EQ(processes.commandLines[0], c.commandLine) << c.name;
    } else {
      EXPECT_TRUE(processes.started.empty()) << c.name << ": nothing may start";
    }
    // An empty why is found in any text, so the cases that start put no demand on the reason.
    EXPECT_NE(launch.why.find(c.why), std::string::npos) << c.name << ": " << launch.why;
  }
}

}  // namespace
}  // namespace plx::host
