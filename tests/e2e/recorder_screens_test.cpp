// The home screen as the user sees it on each screen size, in normal and in menu mode,
// with recordings whose alarms are pending and past, a folder, and the highlighted row.
// With PLX_SHOT_DIR set, the screenshots are copied there for a look.
#include <cstdlib>
#include <memory>

#include "common/alarm_database.h"
#include "platform/device.h"
#include "platform/ui.h"
#include "recorder_program.h"

namespace plx::e2e {
namespace {

struct ScreenCase {
  int width;
  int height;
};

// How many pixels of the image are within a few steps of colour.
int CountColour(const Image& image, Color colour) {
  int count = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Color c = image.At(x, y);
      if (std::abs(c.r - colour.r) <= 8 && std::abs(c.g - colour.g) <= 8 &&
          std::abs(c.b - colour.b) <= 8) {
        ++count;
      }
    }
  }
  return count;
}

void MakeFile(const std::string& path, std::size_t size) {
  std::ofstream(path, std::ios::binary) << std::string(size, '\x10');
}

// Four recordings (one alarm pending, one past) and a folder in the card's "Record".
void LayOutRecordings(const RecorderDevice& device) {
  const std::string folder = device.CardRecordFolder();
  std::filesystem::create_directories(folder + "/Meetings");
  MakeFile(folder + "/0313 1015 02.WAV", 48 * 1024);
  MakeFile(folder + "/0313 1720 40.WAV", 150 * 1024);
  MakeFile(folder + "/0314 0805 11.WAV", 22 * 1024);
  MakeFile(folder + "/Call Anna.WAV", 9 * 1024);

  std::string error;
  std::unique_ptr<Device> open = Device::Open(device.path(), &error);
  ASSERT_TRUE(open) << error;
  AlarmDatabase alarms(open->platform());
  ASSERT_TRUE(alarms.Open(true, 0));
  struct Alarm {
    const char16_t* file;
    SystemTime when;
  };
  const Alarm stored[] = {
      {u"0313 1720 40.WAV", SystemTime{2026, 3, 0, 15, 8, 0, 0, 0}},   // tomorrow: pending
      {u"0314 0805 11.WAV", SystemTime{2026, 3, 0, 13, 18, 0, 0, 0}},  // yesterday: gone off
  };
  for (const Alarm& alarm : stored) {
    AlarmRecord record;
    record.fileName = alarm.file;
    record.folderPath = u"\\SD Card\\Parlivox Pers\\Record\\";
    record.alarmTime = SystemTimeToFileTime(alarm.when);
    record.pending = true;
    ASSERT_TRUE(alarms.Write(&record));
  }
  alarms.Close();
}

class RecorderScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(RecorderScreens, HomeScreenShowsAlarmColoursTheHighlightAndMenuMode) {
  const ScreenCase screen = GetParam();
  RecorderDevice device(screen.width, screen.height);
  LayOutRecordings(device);
  const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
  const std::string normal = device.Temp("home-" + size + ".png");
  const std::string menu = device.Temp("home-menu-" + size + ".png");
  const std::string ok = "tap " + std::to_string(screen.width - 18) + " 13";
  const ProgramRun run = device.Recorder({
      "wait 2000",
      "press Down",  // Scroll Down: the second row is highlighted
      "wait 300",
      "shot " + normal,
      "tap 11 38",  // the bar's left button: menu mode
      "wait 300",
      "dump",
      "shot " + menu,
      ok,  // OK in menu mode only leaves it
      "wait 300",
      ok,
      "wait 300",
  });
  ASSERT_EQ(run.status, 0) << run.output;
  if (const char* keep = std::getenv("PLX_SHOT_DIR")) {
    for (const std::string& shot : {normal, menu}) {
      std::filesystem::copy_file(
          shot, std::filesystem::path(keep) / std::filesystem::path(shot).filename(),
          std::filesystem::copy_options::overwrite_existing);
    }
  }

  const Image home = LoadImageFile(normal);
  ASSERT_FALSE(home.empty());
  EXPECT_GT(CountColour(home, Rgb(0, 0, 200)), 100) << "highlighted row";
  EXPECT_GT(CountColour(home, Rgb(255, 0, 0)), 5) << "pending alarm";
  EXPECT_GT(CountColour(home, Rgb(99, 186, 255)), 5) << "alarm gone off";

  // Menu mode: the two menu buttons instead of the boxes.
  EXPECT_NE(run.output.find("130 imagebutton \"\" shown"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("173 dropdown \"SDCard\" hidden"), std::string::npos) << run.output;
  EXPECT_FALSE(LoadImageFile(menu).empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecorderScreens,
                         ::testing::Values(ScreenCase{240, 320}, ScreenCase{320, 320},
                                           ScreenCase{240, 240}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace plx::e2e
