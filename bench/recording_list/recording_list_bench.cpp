// Fills the recording list from folders of 1,000, 10,000 and 50,000 recordings (real files
// in a temporary device folder) and sorts it by each column, beside `ls -l` of the same
// folder in the same run. For the smaller folders it also times the list's exchange
// procedure done literally, the quadratic way the fast order replaces, and the file
// system's search of the folder alone (find), which a fill includes.
//
//   bench_recording_list [count ...]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/alarm_database.h"
#include "common/preferences_record.h"
#include "platform/context.h"
#include "platform/device.h"
#include "platform/fs.h"
#include "platform/fs_device.h"
#include "platform/ini_file.h"
#include "platform/store.h"
#include "platform/system.h"
#include "recorder/home/recording_list.h"
#include "recorder/home/recording_list_sort.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

class NoView : public plx::RecordingListView {
 public:
  void RowsChanged() override {}
  void RedrawAll() override {}
  void RedrawRow(int) override {}
  void ShowCurrentRow(int) override {}
  void Focus() override {}
};

class StandingClock : public plx::Clock {
 public:
  plx::SystemTime LocalTime() const override { return plx::FileTimeToSystemTime(0); }
  std::uint32_t TickCount() const override { return 0; }
};

// Best of a few runs, in milliseconds.
template <typename Run>
double BestMs(int runs, Run run) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    run();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

// Recordings named as the filename template names them, of a few sizes, so that equal
// keys are common.
void MakeRecordings(const std::string& folder, int count) {
  std::filesystem::create_directories(folder);
  std::mt19937 random(static_cast<unsigned>(count));
  std::uniform_int_distribution<int> kilobytes(1, 40);
  for (int i = 0; i < count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%02d%02d %02d%02d %02d %05d.WAV", 1 + i % 12, 1 + i % 28,
                  i % 24, i % 60, i % 60, i);
    // Sparse: the sizes are real, the disk stays free.
    std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary);
    std::filesystem::resize_file(path, kilobytes(random) * 1024 + 100);
  }
  for (int i = 0; i < count / 100; ++i)
    std::filesystem::create_directories(folder + "/Folder " + std::to_string(i));
}

// The exchange procedure itself on the rows' Size keys.
void LiteralSizeSort(std::vector<plx::RecordingRow> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j <= i; ++j)
      if (plx::SizeTextKilobytes(rows[i].sizeText) < plx::SizeTextKilobytes(rows[j].sizeText))
        std::swap(rows[i], rows[j]);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts = {1000, 10000, 50000};
  if (argc > 1) {
    counts.clear();
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  }

  std::printf("%8s %10s %10s %10s %12s %12s %8s %14s\n", "files", "ls -l ms", "find ms", "fill ms",
              "sort size ms", "sort date ms", "fill/ls", "literal sort ms");
  for (int count : counts) {
    plx::testing::TempDir dir;
    plx::DevicePaths paths = plx::DevicePaths::For(dir.path());
    std::filesystem::create_directories(paths.fs);
    std::filesystem::create_directories(paths.run);
    std::ofstream(paths.ini) << "[device]\noem = Bench\n";
    plx::IniFile ini;
    ini.Load(paths.ini);
    std::unique_ptr<plx::FileSystem> fs = plx::MakeDeviceFileSystem(paths, ini);
    std::unique_ptr<plx::ObjectStore> store =
        plx::OpenObjectStore(paths.objectStore, nullptr, nullptr);
    StandingClock clock;
    plx::testing::TestPlatform fakes;
    plx::Platform& platform = fakes.platform;
    platform.fs = *fs;
    platform.store = *store;
    platform.clock = clock;
    plx::AlarmDatabase alarms(platform);
    if (!alarms.Open(true, 0)) return 1;
    plx::PreferencesRecord settings;
    NoView view;
    plx::RecordingList list(platform, &alarms, &settings, &view);

    std::string host = paths.fs + "/Parlivox Pers/Record";
    MakeRecordings(host, count);
    std::string ls = "LC_ALL=C ls -l '" + host + "' > /dev/null";

    double lsMs = BestMs(3, [&] {
      if (std::system(ls.c_str()) != 0) std::fprintf(stderr, "ls failed\n");
    });
    double findMs = BestMs(3, [&] { fs->Find(u"\\Parlivox Pers\\Record\\*.*"); });
    double fillMs = BestMs(3, [&] { list.FillRecordingList(u"\\Parlivox Pers\\Record\\"); });
    if (list.rows().size() != static_cast<std::size_t>(count + count / 100)) {
      std::fprintf(stderr, "listed %zu rows of %d\n", list.rows().size(), count);
      return 1;
    }
    double sizeMs = BestMs(3, [&] { list.HeaderClicked(plx::kSizeColumn); });
    double dateMs = BestMs(3, [&] { list.HeaderClicked(plx::kDateColumn); });
    std::string literal = "-";
    if (count <= 10000) {
      char text[32];
      std::snprintf(text, sizeof text, "%.1f", BestMs(1, [&] { LiteralSizeSort(list.rows()); }));
      literal = text;
    }
    std::printf("%8d %10.1f %10.1f %10.1f %12.1f %12.1f %8.2f %14s\n", count, lsMs, findMs, fillMs,
                sizeMs, dateMs, fillMs / lsMs, literal.c_str());
  }
  return 0;
}
