// The card tester's write and read primitives beside dd, with the same chunk sizes and
// byte counts on the same folder: writes end with the data on the storage (the primitive
// syncs each file, dd runs with conv=fsync), reads come from the storage (the primitive
// drops each file's cached pages, and so does dd's iflag=nocache before its timed run).
//
//   bench_flashgauge [FOLDER]     (default: a new temporary folder, removed afterwards)
//
// Each case runs 7 times; the median speed of each side is printed with their ratio. dd
// starts one process per file: its figure is given as measured and net of that start-up
// (the time of as many dd runs that copy nothing, taken in the same run), and the ratio is
// taken to the net one.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flashgauge/card_test_primitives.h"
#include "platform/context.h"
#include "platform/device.h"
#include "platform/ini_file.h"

namespace {

namespace stdfs = std::filesystem;
using plx::flashgauge::CardTestPrimitives;
using plx::flashgauge::TestFileBytes;

constexpr int kRuns = 7;
const std::u16string kCard = u"Bench Card";

struct Case {
  const char* name;
  int files;
  std::uint64_t fileSize;
  std::uint32_t chunk;
};

// The standard test's three runs, the custom screen's defaults, and larger files.
const Case kCases[] = {
    {"standard 32-bit write/read", 2, 64, 4},
    {"standard 8 KB write/read", 4, 64000, 8192},
    {"custom defaults", 4, 100000, 4096},
    {"16 files of 1 MB, 64 KB chunks", 16, 1 << 20, 65536},
};

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Runs a shell command and returns its wall time in seconds, or -1 when it failed.
double Timed(const std::string& command) {
  auto start = std::chrono::steady_clock::now();
  int status = std::system(command.c_str());
  auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return Seconds(end - start);
}

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string DdFile(const std::string& folder, int i) {
  return folder + "/dd" + std::to_string(i) + ".TXT";
}

// The speeds of one side of a case over the runs. dd's are also taken net of its start-up,
// measured in the same run; a run where dd took no longer than that gives no net figure.
struct Speeds {
  std::vector<double> ours, dd, ddNet;
  void AddDd(double bytes, double seconds, double startup) {
    dd.push_back(seconds > 0 ? bytes / seconds : 0);
    if (seconds > 0 && seconds > startup) ddNet.push_back(bytes / (seconds - startup));
  }
};

// The time of starting as many dd processes as a case has files, copying nothing.
double DdStartup(int files) {
  std::string script;
  for (int i = 0; i < files; ++i) script += "dd if=/dev/null of=/dev/null status=none; ";
  return Timed("sh -c " + Quoted(script));
}

class Bench {
 public:
  Bench(CardTestPrimitives& primitives, std::string folder)
      : primitives_(primitives), folder_(std::move(folder)), ddFolder_(folder_ + "/ddbench") {}

  bool Prepare() {
    stdfs::create_directories(ddFolder_);
    // dd copies the same bytes the primitive writes: the 16-letter pattern.
    std::uint64_t largest = 0;
    for (const Case& c : kCases) largest = std::max(largest, TestFileBytes(c.fileSize, c.chunk));
    std::ofstream out(ddFolder_ + "/pattern", std::ios::binary);
    for (std::uint64_t i = 0; i < largest; ++i) out.put(static_cast<char>('A' + i % 16));
    return static_cast<bool>(out);
  }

  void Run(const Case& c) {
    const std::uint64_t fileBytes = TestFileBytes(c.fileSize, c.chunk);
    const double bytes = static_cast<double>(fileBytes) * c.files;
    const std::uint64_t count = fileBytes / c.chunk;
    std::string write, drop, read;
    for (int i = 0; i < c.files; ++i) {
      const std::string file = Quoted(DdFile(ddFolder_, i));
      write += "dd if=" + Quoted(ddFolder_ + "/pattern") + " of=" + file +
               " bs=" + std::to_string(c.chunk) + " count=" + std::to_string(count) +
               " conv=fsync status=none; ";
      drop += "dd if=" + file + " iflag=nocache count=0 status=none; ";
      read += "dd if=" + file + " of=/dev/null bs=" + std::to_string(c.chunk) + " status=none; ";
    }
    Speeds writes, reads;
    for (int r = 0; r < kRuns; ++r) {
      primitives_.DeleteTestFiles(kCard);
      auto start = std::chrono::steady_clock::now();
      auto w = primitives_.WriteTestFiles(kCard, c.files, c.fileSize, c.chunk);
      writes.ours.push_back(w.ok ? bytes / Seconds(std::chrono::steady_clock::now() - start) : 0);
      writes.AddDd(bytes, Timed("sh -ec " + Quoted(write)), DdStartup(c.files));

      start = std::chrono::steady_clock::now();
      auto rd = primitives_.ReadTestFiles(kCard, c.files, c.chunk);
      reads.ours.push_back(rd.ok ? bytes / Seconds(std::chrono::steady_clock::now() - start) : 0);
      Timed("sh -ec " + Quoted(drop));
      reads.AddDd(bytes, Timed("sh -ec " + Quoted(read)), DdStartup(c.files));
    }
    primitives_.DeleteTestFiles(kCard);
    Print(c, "write", writes);
    Print(c, "read", reads);
  }

  void CleanUp() { stdfs::remove_all(ddFolder_); }

 private:
  static void Print(const Case& c, const char* what, const Speeds& speeds) {
    const double ours = Median(speeds.ours);
    char netText[32] = "  too short";
    char ratioText[16] = "  n/a";
    if (!speeds.ddNet.empty()) {
      const double net = Median(speeds.ddNet);
      std::snprintf(netText, sizeof netText, "%11.0f", net);
      std::snprintf(ratioText, sizeof ratioText, "%5.2f", ours / net);
    }
    std::printf(
        "%-30s %-5s %2d x %7llu B, %5u B chunks: ours %10.0f B/s | dd %10.0f B/s, net "
        "%s B/s | ours/dd net %s\n",
        c.name, what, c.files, static_cast<unsigned long long>(TestFileBytes(c.fileSize, c.chunk)),
        c.chunk, ours, Median(speeds.dd), netText, ratioText);
  }

  CardTestPrimitives& primitives_;
  std::string folder_;
  std::string ddFolder_;
};

}  // namespace

int main(int argc, char** argv) {
  char deviceTemplate[] = "/tmp/plx_bench_flashgauge_XXXXXX";
  if (!mkdtemp(deviceTemplate)) {
    std::perror("bench_flashgauge: mkdtemp");
    return 1;
  }
  const std::string deviceDir = deviceTemplate;
  const bool ownFolder = argc < 2;
  const std::string folder = ownFolder ? deviceDir + "/card" : stdfs::absolute(argv[1]).string();
  if (ownFolder) stdfs::create_directories(folder);
  if (!stdfs::is_directory(folder)) {
    std::fprintf(stderr, "bench_flashgauge: %s is not a folder\n", folder.c_str());
    stdfs::remove_all(deviceDir);
    return 1;
  }

  // A device whose card is the folder.
  plx::IniFile ini;
  ini.Set("audio", "backend", "virtual");
  ini.Set("card Bench Card", "folder", folder);
  ini.Set("card Bench Card", "inserted", "yes");
  std::string error;
  std::unique_ptr<plx::Device> device;
  if (ini.Save(deviceDir + "/device.ini")) device = plx::Device::Open(deviceDir, &error);
  if (!device) {
    std::fprintf(stderr, "bench_flashgauge: %s\n", error.c_str());
    stdfs::remove_all(deviceDir);
    return 1;
  }
  plx::Platform& platform = device->platform();
  CardTestPrimitives primitives(*platform.fs, *platform.clock);

  std::printf("folder %s; median of %d runs\n", folder.c_str(), kRuns);
  Bench bench(primitives, folder);
  int status = 0;
  if (bench.Prepare()) {
    for (const Case& c : kCases) {
      bench.Run(c);
    }
  } else {
    std::fprintf(stderr, "bench_flashgauge: cannot write in %s\n", folder.c_str());
    status = 1;
  }
  bench.CleanUp();
  device.reset();
  stdfs::remove_all(deviceDir);
  return status;
}
