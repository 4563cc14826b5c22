// The record/playback screen as a program: opened on its own on a device folder, driven by
// the window layer's script, with screenshots at the three screen sizes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text.h"
#include "platform/ui.h"
#include "record_screen_fixture.h"
#include "temp_dir.h"

namespace plx::testing {
namespace {

struct ScreenSize {
  const char* name;
  int width;
  int height;
};
constexpr ScreenSize kSizes[] = {
    {"240x320", 240, 320}, {"320x320", 320, 320}, {"240x240", 240, 240}};

struct HostRun {
  int status = -1;
  std::string out;
  std::string err;
};

class RecordScreenWindow : public ::testing::Test {
 protected:
  void MakeDevice(const ScreenSize& size) {
    paths_ = DevicePaths::For(dir_.path());
    stdfs::create_directories(stdfs::path(paths_.fs) / "Parlivox Pers" / "Record");
    stdfs::create_directories(dir_ / "card");
    std::ofstream(paths_.ini, std::ios::trunc)
        << "[device]\noem = Pocket PC\nscreen_width = " << size.width
        << "\nscreen_height = " << size.height
        << "\n[audio]\nbackend = virtual\ninput = tone\ntone_hz = 440\noutput = wav\n"
           "output_file = speaker.wav\npace = realtime\n"
           "[card SD Card]\nfolder = card\ninserted = yes\n[display]\nscale = 2\n";
  }
  void PutRecording(const std::string& name, int seconds) {
    std::vector<std::uint8_t> bytes = PcmRecording(seconds);
    std::ofstream out(stdfs::path(paths_.fs) / "Parlivox Pers" / "Record" / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  HostRun RunHost(const std::string& args, const std::string& script) {
    std::string scriptPath = dir_ / "script.txt";
    std::ofstream(scriptPath) << script;
    std::string command = std::string("QT_QPA_PLATFORM=offscreen ") + PLX_BIN_DIR +
                          "/record_screen_host --device '" + dir_.path() + "' " + args +
                          " --script '" + scriptPath + "' >'" + (dir_ / "out.txt") + "' 2>'" +
                          (dir_ / "err.txt") + "'";
    HostRun run;
    run.status = std::system(command.c_str());
    run.out = Slurp(dir_ / "out.txt");
    run.err = Slurp(dir_ / "err.txt");
    return run;
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Where the screenshots go: PLX_SHOT_DIR when set, so a person can look at them.
  std::string ShotPath(const std::string& name) {
    const char* keep = std::getenv("PLX_SHOT_DIR");
    return (keep ? std::string(keep) : dir_.path()) + "/" + name;
  }

  TempDir dir_;
  DevicePaths paths_;
};

// Counts the pixels of one colour in the area of a screenshot (logical pixels, scale 2).
int CountColour(const Image& image, Rect area, Color colour) {
  int n = 0;
  for (int y = area.top * 2; y < area.bottom * 2 && y < image.height; ++y) {
    for (int x = area.left * 2; x < area.right * 2 && x < image.width; ++x) {
      if (image.At(x, y) == colour) ++n;
    }
  }
  return n;
}

TEST_F(RecordScreenWindow, ShotsOfEveryModeAtEverySize) {
  for (const ScreenSize& size : kSizes) {
    MakeDevice(size);
    PutRecording("memo.WAV", 40);
    struct Shot {
      const char* mode;
      const char* args;
      const char* script;
    };
    const Shot shots[] = {
        {"idle", "--mode idle --file memo.WAV --existing", "wait 300\nshot SHOT\npress Down\n"},
        {"record", "--mode record --file new.WAV",
         "wait 1600\nshot SHOT\npress Down\nwait 200\npress Down\n"},
        {"playback", "--mode playback --file memo.WAV --existing",
         "wait 1600\nshot SHOT\npress Down\nwait 400\npress Down\n"},
    };
    for (const Shot& shot : shots) {
      std::string png =
          ShotPath(std::string("record_screen_") + size.name + "_" + shot.mode + ".png");
      std::string script = shot.script;
      script.replace(script.find("SHOT"), 4, png);
      script += "wait 200\nquit\n";
      HostRun run = RunHost(shot.args, script);
      SCOPED_TRACE(std::string(size.name) + " " + shot.mode + "\n" + run.err);
      EXPECT_EQ(run.status, 0);
      EXPECT_NE(run.out.find("result 1"), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("mode 0"), std::string::npos) << run.out;
      Image image = LoadImageFile(png);
      ASSERT_EQ(image.width, size.width * 2);
      ASSERT_EQ(image.height, size.height * 2);
      // The status label of the mode is in its colour: red while recording, blue playing.
      Rect status = Rect::At(0, 26 + 30, size.width / 2, 30);
      if (std::string(shot.mode) == "record") {
        EXPECT_GT(CountColour(image, status, Rgb(255, 0, 0)), 20);
      } else if (std::string(shot.mode) == "playback") {
        EXPECT_GT(CountColour(image, status, Rgb(0, 0, 255)), 20);
      }
    }
  }
}

TEST_F(RecordScreenWindow, RecordsStopsAndReturnsHome) {
  MakeDevice(kSizes[0]);
  HostRun run = RunHost("--mode idle --file new.WAV",
                        "wait 200\npress Right\nwait 1500\npress Down\nwait 300\ndump\npress Down\n"
                        "wait 200\nquit\n");
  SCOPED_TRACE(run.err);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("result 1 name new.WAV"), std::string::npos) << run.out;
  std::string path = (stdfs::path(paths_.fs) / "Parlivox Pers" / "Record" / "new.WAV").string();
  ASSERT_TRUE(stdfs::exists(path));
  EXPECT_GT(stdfs::file_size(path), 44u + 8000u);
  // The dump after Stop shows "Recorded:" and the total time.
  EXPECT_NE(run.out.find("Recorded:"), std::string::npos) << run.out;
}

TEST_F(RecordScreenWindow, KeypadTapPlaysAndTheTrackTapMovesTheMarker) {
  MakeDevice(kSizes[0]);
  PutRecording("memo.WAV", 10);
  // The centre of the navigation pad is at (120, 320 - 52); row 2 of the track lies at
  // client y 135, screen y 161.
  HostRun run = RunHost("--mode idle --file memo.WAV --existing",
                        "wait 300\ntap 224 161\nwait 100\ndump\ntap 120 268\nwait 300\ndump\n"
                        "press Down\nwait 200\npress Down\nwait 200\nquit\n");
  SCOPED_TRACE(run.err);
  EXPECT_EQ(run.status, 0);
  // The tap on the track moved the elapsed time to the middle of the recording.
  EXPECT_NE(run.out.find("1138 label \"00:00:04\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1099 label \"Playing:\" shown"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("result 1 name memo.WAV"), std::string::npos) << run.out;
}

// Script steps on the 240 x 320 screen: the Menu button and an item of its menu (Rename
// File first, Audio Info third), the Rename dialog's OK and Cancel, the title-bar OK.
std::string MenuItem(int downs) {
  std::string script = "tap 209 36\nwait 100\n";
  for (int i = 0; i < downs; ++i) script += "press Down\n";
  return script + "press Return\nwait 200\n";
}
constexpr char kRenameOk[] = "tap 37 167\nwait 200\n";
constexpr char kRenameCancel[] = "tap 109 167\nwait 200\n";
constexpr char kTitleOk[] = "tap 225 13\nwait 200\n";

TEST_F(RecordScreenWindow, RenameFromTheMenuMovesTheRecordingOrLeavesIt) {
  const char kCharacters[] =
      "MessageBox [Warning] File name can not contain any of the following characters:\\n "
      "\\ / : * ? \" < > | ";
  const struct {
    std::string steps;
    const char* message;  // on standard error; empty: none
    const char* fileName;
  } cases[] = {
      {"type dictation\n" + std::string(kRenameOk), "", "dictation.WAV"},
      {"type a:b\n" + std::string(kRenameOk) + "dump\n" + kRenameCancel, kCharacters, "memo.WAV"},
      {"type taken\n" + std::string(kRenameOk), "MessageBox [Warning] File name already exist!",
       "memo.WAV"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    stdfs::remove_all(dir_.path());
    MakeDevice(kSizes[0]);
    PutRecording("memo.WAV", 9);
    PutRecording("taken.WAV", 2);
    HostRun run =
        RunHost("--mode idle --file memo.WAV --existing",
                "wait 300\n" + MenuItem(1) + c.steps + "dump\npress Down\nwait 200\nquit\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(std::string("result 1 name ") + c.fileName), std::string::npos)
        << run.out;
    // The record screen's name field shows the name the recording has.
    EXPECT_NE(run.out.find(std::string("104 edit \"") + c.fileName + "\""), std::string::npos)
        << run.out;
    if (*c.message) {
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(run.err.find("MessageBox"), std::string::npos) << run.err;
    }
    if (std::string(c.message) == kCharacters) {
      // Refused for its characters, the dialog stays open with the typed name.
      EXPECT_NE(run.out.find("1102 edit \"a:b\""), std::string::npos) << run.out;
    }
    const stdfs::path folder = stdfs::path(paths_.fs) / "Parlivox Pers" / "Record";
    EXPECT_EQ(stdfs::exists(folder / "memo.WAV"), std::string(c.fileName) == "memo.WAV");
    const std::vector<std::uint8_t> memo = PcmRecording(9);
    EXPECT_EQ(Slurp((folder / c.fileName).string()), std::string(memo.begin(), memo.end()));
    EXPECT_EQ(stdfs::file_size(folder / "taken.WAV"), PcmRecording(2).size());
  }
}

TEST_F(RecordScreenWindow, AudioInfoShowsTheFileInformationOfTheOpenRecording) {
  MakeDevice(kSizes[0]);
  PutRecording("memo.WAV", 9);  // 72 044 bytes
  HostRun run =
      RunHost("--mode idle --file memo.WAV --existing",
              "wait 300\n" + MenuItem(3) + "dump\n" + kTitleOk + "press Down\nwait 200\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::size_t info = run.out.find("window \"File Information\" class Dialog dialog 422\n");
  ASSERT_NE(info, std::string::npos) << run.out;
  const std::string dump = run.out.substr(info, run.out.find("end\n", info) - info);
  EXPECT_NE(dump.find("104 label \"memo.WAV\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("1141 label \"70 KB, 00:00:09\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("1142 label \"Mono, 8 Bits, PCM 8kHz\""), std::string::npos) << dump;
  // Its OK returns to the record screen, which leaves normally.
  EXPECT_NE(run.out.find("result 1 name memo.WAV"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace plx::testing
