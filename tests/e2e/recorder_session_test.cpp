// A first recording on a new device, as the typical session goes: the splash closes, the
// right navigation pad records, Down stops, Down again returns home, OK ends the program.
#include <algorithm>
#include <regex>

#include "common/alarm_database.h"
#include "common/preferences_record.h"
#include "platform/device.h"
#include "recorder_program.h"

namespace plx::e2e {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RecorderSession, FirstRecordingLandsOnTheCardIsListedAndTheSettingsAreStored) {
  RecorderDevice device;
  const ProgramRun run = device.Recorder({
      "wait 2000",
      "dump",
      "key down Right",
      "wait 100",
      "key up Right",
      "wait 3000",
      "press Down",
      "wait 600",
      "press Down",
      "wait 800",
      "dump",
      // The top bar's OK.
      "tap 222 13",
      "wait 500",
  });
  ASSERT_EQ(run.status, 0) << run.output;
  // The splash has gone when the first dump comes: the home screen is up.
  EXPECT_NE(run.output.find("dialog 133"), std::string::npos) << run.output;

  const std::vector<std::string> files = RecorderDevice::Files(device.CardRecordFolder());
  ASSERT_EQ(files.size(), 1u) << run.output;
  const std::string& name = files[0];
  // The default template "%m%d %H%M %S" at the device's clock.
  EXPECT_TRUE(std::regex_match(name, std::regex("0314 092[67] [0-5][0-9]\\.WAV"))) << name;

  const ProgramRun soxi = Shell("soxi -D " + Quoted(device.CardRecordFolder() + "/" + name));
  ASSERT_EQ(soxi.status, 0) << soxi.output;
  const double seconds = std::stod(soxi.output);
  EXPECT_GT(seconds, 2.0) << soxi.output;
  EXPECT_LT(seconds, 4.5) << soxi.output;

  // The list shows the new recording after the record screen closed.
  const std::size_t secondDump = run.output.rfind("dialog 133");
  ASSERT_NE(secondDump, std::string::npos);
  EXPECT_NE(run.output.find("row 0 \"" + name + "\"", secondDump), std::string::npos) << run.output;

  const ProgramRun status = device.Plxdevice("status");
  EXPECT_NE(status.output.find("ParlivoxPreferences: 1 record"), std::string::npos)
      << status.output;
}

TEST(RecorderSession, TheFileMenuOfATapAndHoldDeletesTheRecording) {
  RecorderDevice device;
  std::filesystem::create_directories(device.CardRecordFolder());
  const ProgramRun made =
      Shell("sox -n -r 8000 -b 16 -c 1 " + Quoted(device.CardRecordFolder() + "/memo.wav") +
            " synth 2 sine 440");
  ASSERT_EQ(made.status, 0) << made.output;
  const ProgramRun run = device.Recorder({
      "wait 2000",
      "hold 60 81",  // the first row
      "wait 300",
      "dump",
      "answer ok",
      "tap 120 135",  // "Delete File"
      "wait 300",
      "dump",
      "tap 222 13",
      "wait 300",
  });
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("menu 32806 \"Delete File\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("MessageBox [File Management] Delete file"), std::string::npos)
      << run.output;
  EXPECT_TRUE(RecorderDevice::Files(device.CardRecordFolder()).empty()) << run.output;
}

TEST(RecorderSession, ARecordingRenamedOnTheRecordScreenKeepsItsAlarm) {
  RecorderDevice device;
  const std::string folder = device.CardRecordFolder();
  std::filesystem::create_directories(folder);
  const ProgramRun made =
      Shell("sox -n -r 8000 -b 8 -c 1 " + Quoted(folder + "/memo.wav") + " synth 2 sine 440");
  ASSERT_EQ(made.status, 0) << made.output;
  const std::string bytes = Slurp(folder + "/memo.wav");
  {
    AlarmRecord record;
    record.fileName = u"memo.wav";
    record.folderPath = u"\\SD Card\\Parlivox Pers\\Record\\";
    record.alarmTime = SystemTimeToFileTime(SystemTime{2026, 3, 0, 15, 8, 0, 0, 0});
    record.pending = true;
    ASSERT_NO_FATAL_FAILURE(WriteAlarm(device.path(), record));
  }
  const ProgramRun run = device.Recorder({
      "wait 2000",
      "tap 60 81",   // the first row
      "press Left",  // the record screen on it
      "wait 500",
      "tap 209 36",  // Menu
      "wait 100",
      "press Down",  // Rename File
      "press Return",
      "wait 200",
      "type dictation",
      "tap 37 167",  // the Rename dialog's OK
      "wait 300",
      "press Down",  // home
      "wait 800",
      "dump",
      "tap 222 13",
      "wait 300",
  });
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(RecorderDevice::Files(folder), std::vector<std::string>{"dictation.WAV"}) << run.output;
  EXPECT_EQ(Slurp(folder + "/dictation.WAV"), bytes);
  const std::size_t home = run.output.rfind("dialog 133");
  ASSERT_NE(home, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("row 0 \"dictation.WAV\"", home), std::string::npos) << run.output;

  const std::vector<AlarmRecord> stored = StoredAlarms(device.path());
  ASSERT_EQ(stored.size(), 1u) << run.output;
  EXPECT_EQ(stored[0].fileName, u"dictation.WAV");
  EXPECT_TRUE(stored[0].pending);
}

TEST(RecorderSession, RemovingTheCardWhileTheRecorderRunsMovesItToInternalMemory) {
  RecorderDevice device;
  const ProgramRun run =
      device.RecorderWhile({"wait 2500", "dump", "wait 3500", "dump", "tap 222 13", "wait 300"},
                           3000, "card remove 'SD Card'");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::size_t before = run.output.find("173 dropdown \"SDCard\"");
  ASSERT_NE(before, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("MessageBox [Warning] SD card not found."), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("173 dropdown \"Int Mem\"", before), std::string::npos) << run.output;
}

TEST(RecorderSession, EndingTheProgramOnTheRecordScreenKeepsTheStorageLocation) {
  RecorderDevice device;
  // Recording on the card when the program is ended.
  const ProgramRun first =
      device.Recorder({"wait 2000", "press Right", "wait 1500", "dump", "quit"});
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_NE(first.output.find("dialog 184"), std::string::npos) << first.output;
  const std::vector<std::string> files = RecorderDevice::Files(device.CardRecordFolder());
  ASSERT_EQ(files.size(), 1u) << first.output;

  const ProgramRun second = device.Recorder({"wait 2000", "dump", "tap 222 13", "wait 300"});
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("173 dropdown \"SDCard\""), std::string::npos) << second.output;
  EXPECT_NE(second.output.find("row 0 \"" + files[0] + "\""), std::string::npos) << second.output;
}

TEST(RecorderSession, AMicrophoneThatCannotOpenIsReportedAndNothingIsRecorded) {
  RecorderDevice device;
  IniFile ini;
  ini.Load(device.path() + "/device.ini");
  ini.Set("audio", "backend", "alsa");
  ini.Set("audio", "alsa_capture", "hw:97");  // there on no machine
  ASSERT_TRUE(ini.Save(device.path() + "/device.ini"));
  const ProgramRun run = device.Recorder({
      "wait 2000",
      "press Right",  // Record
      "wait 1000",
      "dump",
      "press Down",  // Idle: home
      "wait 800",
      "dump",
      "tap 222 13",
      "wait 300",
  });
  ASSERT_EQ(run.status, 0) << run.output;
  // One message: the device by its ALSA name, and ALSA's reason.
  const std::regex box(
      "MessageBox \\[Parlivox\\] Device Open Error\\\\nMicrophone: ALSA device \"hw:97\": "
      "[A-Za-z][^\n]* -> ok\n");
  EXPECT_TRUE(std::regex_search(run.output, box)) << run.output;
  EXPECT_EQ(run.output.find("MessageBox"), run.output.rfind("MessageBox")) << run.output;

  // The record screen stays Idle on a new file; the LED is off.
  const std::size_t screen = run.output.find("dialog 184");
  ASSERT_NE(screen, std::string::npos) << run.output;
  const std::size_t home = run.output.find("dialog 133", screen);
  ASSERT_NE(home, std::string::npos) << run.output;
  const std::string shown = run.output.substr(screen, home - screen);
  EXPECT_NE(shown.find("106 label \"Recording:\" hidden"), std::string::npos) << shown;
  EXPECT_NE(shown.find("1137 label \"Recorded:\" hidden"), std::string::npos) << shown;
  EXPECT_NE(shown.find("1136 label \"Ready:\" shown"), std::string::npos) << shown;
  EXPECT_NE(shown.find("1106 label \"00:00:00\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("led 0 off"), std::string::npos) << shown;
  // Back home, no recording is claimed.
  EXPECT_EQ(run.output.find("row 0", home), std::string::npos) << run.output;
  EXPECT_TRUE(RecorderDevice::Files(device.CardRecordFolder()).empty()) << run.output;
}

// Two recorders of one device record at once. Started together, both take the same name
// in the same second; started a little apart, the second lists the folder while the first
// has just begun its recording, whose audio is not on the storage yet.
TEST(RecorderSession, TwoRecordersRecordingAtOnceGetAFileEach) {
  struct Case {
    const char* name;
    const char* secondStartsAfter;  // seconds
  } cases[] = {{"SameMoment", "0"}, {"SecondListsWhileTheFirstBegins", "0.9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecorderDevice device(240, 320, "2026-03-14 09:26:00");
    {
      // A template of whole minutes: both recorders surely pick the same name.
      std::string error;
      std::unique_ptr<Device> open = Device::Open(device.path(), &error);
      ASSERT_TRUE(open) << error;
      PreferencesDatabase database(open->platform());
      PreferencesRecord settings;
      LoadPreferences(database, &settings);
      settings.filenameTemplate = u"%m%d %H%M";
      ASSERT_TRUE(SavePreferences(database, &settings));
    }
    const std::vector<std::string> script = {
        "wait 2000", "press Right", "wait 3000",  "press Down",  // record, stop
        "wait 600",  "dump",        "press Down",                // home
        "wait 800",  "tap 222 13",  "wait 300",
    };
    std::string command = "(";
    for (const char* who : {"a", "b"}) {
      const std::string file = device.Temp(std::string("script-") + who + ".txt");
      std::ofstream out(file);
      for (const std::string& line : script) out << line << "\n";
      out.close();
      if (std::string(who) == "b") command += std::string("sleep ") + c.secondStartsAfter + "; ";
      command += "QT_QPA_PLATFORM=offscreen timeout 60 " + std::string(PLX_BIN_DIR) +
                 "/Parlivox --device " + Quoted(device.path()) + " --script " + Quoted(file) +
                 " > " + Quoted(device.Temp(std::string("out-") + who + ".txt")) + " 2>&1 & ";
    }
    const ProgramRun run = Shell(command + "wait)");
    const std::string output =
        Slurp(device.Temp("out-a.txt")) + "\n----\n" + Slurp(device.Temp("out-b.txt"));
    ASSERT_EQ(run.status, 0) << output;

    std::vector<std::string> files = RecorderDevice::Files(device.CardRecordFolder());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files, (std::vector<std::string>{"0314 0926-2.WAV", "0314 0926.WAV"})) << output;
    for (const std::string& name : files) {
      SCOPED_TRACE(name);
      // Whole: its sizes are its own, and it holds the seconds one recorder recorded.
      const std::string bytes = Slurp(device.CardRecordFolder() + "/" + name);
      ASSERT_GT(bytes.size(), 44u);
      auto le32 = [&bytes](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) |
                                          static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                          static_cast<unsigned char>(bytes[at + 2]) << 16 |
                                          static_cast<unsigned char>(bytes[at + 3]) << 24);
      };
      EXPECT_EQ(le32(40), bytes.size() - 44);
      EXPECT_EQ(le32(4), bytes.size() - 8);
      const ProgramRun soxi = Shell("soxi -D " + Quoted(device.CardRecordFolder() + "/" + name));
      ASSERT_EQ(soxi.status, 0) << soxi.output;
      const double seconds = std::stod(soxi.output);
      EXPECT_GT(seconds, 2.0) << soxi.output;
      EXPECT_LT(seconds, 4.5) << soxi.output;
    }
    // Each recorder shows its own.
    EXPECT_NE(output.find("104 edit \"0314 0926.WAV\""), std::string::npos) << output;
    EXPECT_NE(output.find("104 edit \"0314 0926-2.WAV\""), std::string::npos) << output;
  }
}

TEST(RecorderSession, ADamagedObjectStoreIsReportedAndTheRecorderRunsOnItsDefaults) {
  RecorderDevice device;
  std::ofstream(device.path() + "/objectstore.db", std::ios::trunc) << std::string(8192, 'x');
  // The defaults show the tutorial first; its Done box leads to the home screen.
  const ProgramRun run = device.Recorder(
      {"wait 2000", "dump", "tap 30 305", "wait 300", "dump", "tap 222 13", "wait 500"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("dialog 678"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("MessageBox [Parlivox] "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("was damaged"), std::string::npos) << run.output;
  // The defaults: the card is the recording location.
  EXPECT_NE(run.output.find("173 dropdown \"SDCard\""), std::string::npos) << run.output;
  EXPECT_NE(device.Plxdevice("status").output.find("ParlivoxPreferences: 1 record"),
            std::string::npos);
}

}  // namespace
}  // namespace plx::e2e
