// Settings and command lines that cannot be right, given to each program of the device:
// one line on standard error saying what is wrong and where, exit code 2, and nothing
// started (no window, nothing on standard output).
#include <sys/stat.h>
#include <unistd.h>

#include "recorder_program.h"

namespace plx::e2e {
namespace {

// Result of one run, with the two output streams kept apart so that a test can demand silence on
// one and a message on the other.
struct ToolRun {
  // Exit code, or -1 if the command did not end by a normal exit.
  int status = -1;
  std::string out;
  std::string err;
};

// Whole content of a file, byte for byte; a file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a program of the build with the arguments (and environment settings before it);
// the programs with windows play a script that would dump their first window.
ToolRun RunProgram(const RecorderDevice& device, const std::string& program,
                   const std::string& args, const std::string& environment = "") {
  const std::string script = device.Temp("dump.script");
  // The temporary stream is closed at the end of this statement, so the script is complete before
  // the program starts. A program that starts despite bad input prints a dump, which ExpectRefused
  // sees on standard output, and then quits.
  std::ofstream(script) << "wait 2000\ndump\nquit\n";
  const bool windows = program != "plxdevice";
  // The environment text stands before the command, so the shell treats NAME=value there as a
  // variable for this run. The offscreen platform lets Qt work without a display, and timeout ends
  // a program that hangs, with a code other than 2. args comes before --script or status, so an
  // option left without its value is followed by one of these words.
  const std::string command = "QT_QPA_PLATFORM=offscreen " + environment + " timeout 60 " +
                              std::string(PLX_BIN_DIR) + "/" + program + " " + args +
                              (windows ? " --script " + Quoted(script) : " status") + " >" +
                              Quoted(device.Temp("out")) + " 2>" + Quoted(device.Temp("err"));
  ToolRun run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The shell empties both files at the start of a run, so one device can serve many runs without
  // old output showing up.
  run.out = Slurp(device.Temp("out"));
  run.err = Slurp(device.Temp("err"));
  return run;
}

// Programs that must refuse the same bad device in the same way. PlxAlarm appears just in the
// command line cases below.
const char* const kPrograms[] = {"Parlivox", "Flashgauge", "plxdevice"};

// Checks one refused run. said may be a part of the message; what names the case in failure
// reports.
void ExpectRefused(const ToolRun& run, const std::string& program, const std::string& said,
                   const std::string& what) {
  EXPECT_EQ(run.status, 2) << program << ", " << what << "\n" << run.err;
  // The message starts with the name of the program that refused.
  EXPECT_EQ(run.err.rfind(program + ": ", 0), 0u) << program << ", " << what << "\n" << run.err;
  EXPECT_NE(run.err.find(said), std::string::npos) << program << ", " << what << "\n" << run.err;
  // The first newline must also be the last character. For an empty text both sides are npos, so
  // silence is caught by the prefix check above, not here.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  EXPECT_EQ(run.out, "") << program << ", " << what;
}

TEST(ProgramSettings, ValuesThatCannotBeRightAreRefusedWithTheFileAndKey) {
  struct Case {
    // A list, because some faults need two keys: 480 x 640 is refused as a pair.
    std::vector<std::array<const char*, 3>> settings;  // section, key, value
    // May stop early, since it is searched for within the line. Keys a case does not set keep the
    // new device's values: screen_width = 0 is reported together with the untouched height 320.
    const char* said;                                  // after "DIR/device.ini: "
  } cases[] = {
      {{{"device", "screen_width", "abc"}}, "[device] screen_width = abc: not a whole number"},
      {{{"device", "screen_width", "0"}},
       "[device] screen_width = 0, screen_height = 320: the handheld's screen is 240 x 320, "
       "320 x 320 or 240 x 240"},
      {{{"device", "screen_width", "-240"}}, "[device] screen_width = -240, screen_height = 320"},
      {{{"device", "screen_width", "480"}, {"device", "screen_height", "640"}},
       "[device] screen_width = 480, screen_height = 640: the handheld's screen is"},
      {{{"device", "screen_height", "320x"}}, "[device] screen_height = 320x: not a whole number"},
      {{{"device", "platform_major", "xyz"}}, "[device] platform_major = xyz: not a whole number"},
      {{{"device", "phone", "sometimes"}}, "[device] phone = sometimes: not yes or no"},
      {{{"display", "scale", "-1"}}, "[display] scale = -1: not from 1 to 8"},
      {{{"battery", "charge", "101"}}, "[battery] charge = 101: not from 0 to 100"},
      {{{"battery", "voltage", "4.05"}}, "[battery] voltage = 4.05: not a whole number"},
      {{{"battery", "voltage", "-4050"}}, "[battery] voltage = -4050: not from 0 to 20000"},
      {{{"audio", "tone_hz", "-5"}},
       "[audio] tone_hz = -5: not a frequency above 0 up to 20000 Hz"},
      {{{"audio", "tone_level", "loud"}}, "[audio] tone_level = loud: not a level from 0 to 1"},
      {{{"audio", "pace", "slow"}}, "[audio] pace = slow: not realtime or fast"},
      {{{"audio", "latency_ms", "-20"}}, "[audio] latency_ms = -20: not a whole number"},
      {{{"audio", "render_devices", "pcm8, fast"}},
       "[audio] render_devices = pcm8, fast: 'fast' is not any, pcm8, pcm16 or a rate"},
      {{{"clock", "start", "tomorrow"}}, "[clock] start = tomorrow: not a time"},
      {{{"card SD Card", "inserted", "maybe"}}, "[card SD Card] inserted = maybe: not yes or no"},
      {{{"keys", "F5", "banana"}}, "[keys] F5 = banana: not a handheld key code or name"},
      {{{"keys", "Hyper", "App1"}}, "[keys] Hyper = App1: 'Hyper' is not a host key"},
      {{{"appkeys", "Left", "\\Windows\\x.exe"}},
       "[appkeys] Left = \\Windows\\x.exe: 'Left' is not an application key"},
  };
  for (const Case& c : cases) {
    // A new device for each case, so one bad value cannot hide behind that of an earlier case.
    RecorderDevice device;
    // Loads the file, changes the listed keys and saves it, so the case's values are the change
    // under test.
    IniFile ini;
    ASSERT_TRUE(ini.Load(device.path() + "/device.ini"));
    for (const auto& [section, key, value] : c.settings) ini.Set(section, key, value);
    ASSERT_TRUE(ini.Save(device.path() + "/device.ini"));
    // Programs are held to the whole file, not just to sections they would use: plxdevice status
    // must refuse a bad [audio] value too.
    for (const char* program : kPrograms) {
      const ToolRun run = RunProgram(device, program, "--device " + Quoted(device.path()));
      ExpectRefused(run, program, device.path() + "/device.ini: " + c.said, c.said);
    }
  }
}

TEST(ProgramSettings, CommandLinesThatCannotBeRightAreRefused) {
  struct Case {
    const char* program;
    // These words follow a valid --device DIR. In the cases with a second --device, that first
    // folder must not stand in for the missing one. In the --script case the next word is the
    // added --script, which must not be taken as the file name.
    const char* args;  // after --device DIR
    // PLX_SCALE is held to the same 1 to 8 as --scale, and the message names the variable instead
    // of the option.
    const char* environment;
    // Both spellings of an option are reported alike: --scale=9 comes back as "--scale 9".
    const char* said;
  } cases[] = {
      {"Parlivox", "--scale 0", "", "--scale 0: not a whole number from 1 to 8"},
      {"Flashgauge", "--scale=9", "", "--scale 9: not a whole number from 1 to 8"},
      {"Parlivox", "--scale two", "", "--scale two: not a whole number from 1 to 8"},
      {"Parlivox", "", "PLX_SCALE=abc", "PLX_SCALE=abc: not a whole number from 1 to 8"},
      {"Parlivox", "--fast", "", "unknown option --fast"},
      {"Flashgauge", "-x", "", "unknown option -x"},
      {"plxdevice", "--scale 2", "", "unknown option --scale"},
      {"Parlivox", "memo.wav", "", "unexpected argument 'memo.wav'"},
      // The alarm player takes its command line, and the options beside it.
      {"PlxAlarm", "AppRunToHandleNotification --fast", "", "unknown option --fast"},
      {"PlxAlarm", "AppRunAfterTimeChange --scale 0", "",
       "--scale 0: not a whole number from 1 to 8"},
      {"Parlivox", "--script", "", "--script needs a file"},
      // --device without a folder, at the end and before another option.
      {"Parlivox", "--device", "", "--device needs a folder"},
      {"Flashgauge", "--device --scale 2", "", "--device needs a folder"},
      {"plxdevice", "--device=", "", "--device needs a folder"},
  };
  // One device serves all these cases, because its settings stay untouched and the fault lies in
  // the command line or the environment.
  RecorderDevice device;
  for (const Case& c : cases) {
    // The bad part comes last, so --script (added for the programs with windows) follows it.
    const ToolRun run = RunProgram(
        device, c.program, "--device " + Quoted(device.path()) + " " + c.args, c.environment);
    ExpectRefused(run, c.program, c.said, c.args);
  }
}

// A device folder that cannot be read is said to be unreadable, not missing: running
// 'plxdevice init' there, as the old message advised, cannot help. A missing one is
// missing, and that advice works.
TEST(ProgramSettings, DeviceFoldersThatCannotBeReadAreToldApartFromMissingOnes) {
  RecorderDevice device;
  // A plain file where a folder is expected. A path below it fails with "Not a directory", while
  // the file itself, given as the device, is found but is no folder.
  const std::string file = device.Temp("a-file");
  std::ofstream(file) << "not a folder";
  const std::string iniFolder = device.Temp("ini-folder");
  // Makes device.ini a folder, so the device folder is readable and its settings file exists but
  // cannot be read as a file.
  std::filesystem::create_directories(iniFolder + "/device.ini");
  struct Case {
    std::string dir;
    std::string said;
  } cases[] = {
      {file + "/device", "cannot read the device folder " + file + "/device: Not a directory"},
      {file, file + " is not a folder"},
      {iniFolder, "cannot read " + iniFolder + "/device.ini: not a file"},
  };
  for (const Case& c : cases)
    for (const char* program : kPrograms)
      ExpectRefused(RunProgram(device, program, "--device " + Quoted(c.dir)), program, c.said,
                    c.dir);

  if (geteuid() != 0) {  // permissions do not stop root
    const std::string locked = device.Temp("locked");
    std::filesystem::create_directories(locked);
    // With mode 0 even the owner cannot look inside, so examining the content fails with
    // "Permission denied".
    chmod(locked.c_str(), 0);
    for (const char* program : kPrograms)
      ExpectRefused(RunProgram(device, program, "--device " + Quoted(locked)), program,
                    "cannot read the device folder " + locked + ": Permission denied", locked);
    // Gives the owner access again; a folder of mode 0 cannot be listed, which would hinder its
    // removal.
    chmod(locked.c_str(), 0700);
  }

  // A name only; nothing is created here. The refused runs must not create it either, or the next
  // program would no longer report it as missing.
  const std::string missing = device.Temp("new-device");
  for (const char* program : kPrograms)
    ExpectRefused(RunProgram(device, program, "--device " + Quoted(missing)), program,
                  "no device at " + missing + " (run 'plxdevice init --device " + missing + "')",
                  missing);
  // Follows the advice from the message, and the same path must then work as a device.
  EXPECT_EQ(Shell(std::string(PLX_BIN_DIR) + "/plxdevice init --device " + Quoted(missing)).status,
            0);
  EXPECT_EQ(RunProgram(device, "plxdevice", "--device " + Quoted(missing)).status, 0);
}

}  // namespace
}  // namespace plx::e2e
