// The recording and playback pipelines on the fast virtual devices, each beside sox doing
// the same work on the same source in the same run.
//
//   bench_engines [SECONDS [FORMAT [RUNS]]]
//       SECONDS: audio per format, default 3600 (one hour); 60 gives the shape quickly.
//       FORMAT: pcm44k16, say, runs that one only ("all" for every one).
//       RUNS: how often each case runs, default 5; the medians are printed.
//
// One line per case: CASE ours=SECONDS sox=SECONDS ratio=SOX/OURS (above 1: ours is faster).
// Each case is given twice: in wall-clock seconds, and as CASE_cpu in processor seconds
// (user + system) of our process and of sox. Ours and sox take turns, so a busy moment of
// the machine falls on both; the median of the runs keeps one such moment out of the figure.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/wave_file.h"
#include "common/wave_out_device.h"
#include "platform/audio.h"
#include "platform/audio_backends.h"
#include "platform/device.h"
#include "platform/fs_device.h"
#include "platform/ini_file.h"
#include "recorder/core/playback_engine.h"
#include "recorder/core/recording_engine.h"
#include "recorder/core/wave_in_device.h"
#include "recording_message_boxes.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Format {
  const char* name;
  std::uint32_t rate;
  std::uint32_t bits;
  bool isGsm;
  const char* soxOptions;  // sox's conversion of the 16-bit source into this format
};

constexpr Format kFormats[] = {
    {"pcm8k8", 8000, 8, false, "-D -b 8"},         {"pcm8k16", 8000, 16, false, ""},
    {"pcm11k8", 11025, 8, false, "-D -b 8"},       {"pcm11k16", 11025, 16, false, ""},
    {"pcm22k8", 22050, 8, false, "-D -b 8"},       {"pcm22k16", 22050, 16, false, ""},
    {"pcm44k8", 44100, 8, false, "-D -b 8"},       {"pcm44k16", 44100, 16, false, ""},
    {"gsm610", 1625, 8, true, "-e gsm-full-rate"},
};

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing {
  double wall = 0;
  double cpu = 0;
};

Timing TimeShell(const std::string& command) {
  const auto start = Clock::now();
  const double cpu = CpuSeconds(RUSAGE_CHILDREN);
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
  return {Seconds(start), CpuSeconds(RUSAGE_CHILDREN) - cpu};
}

// Stops a recording pass after a number of blocks.
class StopAfter : public plx::TransportListener {
 public:
  StopAfter(plx::TransportState& state, std::uint64_t blocks) : state_(state), blocks_(blocks) {}
  void OnBlockCaptured(std::uint64_t captured, bool) override {
    if (captured >= blocks_) state_.recording = false;
  }

 private:
  plx::TransportState& state_;
  std::uint64_t blocks_;
};

// The file system of a device folder made in dir: "\\" is dir/fs.
std::unique_ptr<plx::FileSystem> DeviceFileSystem(const std::string& dir) {
  const plx::DevicePaths paths = plx::DevicePaths::For(dir);
  std::filesystem::create_directories(paths.fs);
  std::filesystem::create_directories(paths.run);
  if (!std::filesystem::exists(paths.ini)) std::ofstream(paths.ini) << "[device]\noem = Bench\n";
  plx::IniFile config;
  config.Load(paths.ini);
  return plx::MakeDeviceFileSystem(paths, config);
}

void WaitForPass(const plx::TransportState& state) {
  while (!state.passFinished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The wall and processor times of several runs of one side of a case.
struct Runs {
  std::vector<double> wall;
  std::vector<double> cpu;
  void Add(const Timing& t) {
    wall.push_back(t.wall);
    cpu.push_back(t.cpu);
  }
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Line(const std::string& name, const Runs& oursRuns, const Runs& soxRuns) {
  const double ours = Median(oursRuns.wall);
  const double sox = Median(soxRuns.wall);
  std::printf("%s ours=%.3f sox=%.3f ratio=%.4f\n", name.c_str(), ours, sox, sox / ours);
  const double oursCpu = Median(oursRuns.cpu);
  const double soxCpu = Median(soxRuns.cpu);
  std::printf("%s_cpu ours=%.3f sox=%.3f ratio=%.4f\n", name.c_str(), oursCpu, soxCpu,
              oursCpu > 0 ? soxCpu / oursCpu : 0.0);
  std::fflush(stdout);
}

}  // namespace

// Work folders of earlier runs that were killed before they could clean up.
void RemoveStaleFolders(const std::filesystem::path& temp, const std::string& prefix) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(temp, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const long pid = std::atol(name.c_str() + prefix.size());
    if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      std::filesystem::remove_all(entry.path(), error);
  }
}

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 3600;
  const std::string only = argc > 2 && std::string(argv[2]) != "all" ? argv[2] : "";
  const int runs = std::max(argc > 3 ? std::atoi(argv[3]) : 5, 1);
  const std::string prefix = "plx_bench_engines_";
  const auto temp = std::filesystem::temp_directory_path();
  RemoveStaleFolders(temp, prefix);
  const std::string dir = (temp / (prefix + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir);

  for (const Format& format : kFormats) {
    if (!only.empty() && only != format.name) continue;
    const std::uint32_t sampleRate = format.isGsm ? 8000 : format.rate;
    const std::string source = dir + "/source.wav";
    const std::string ours = dir + "/fs/ours.wav";
    const std::string theirs = dir + "/sox.wav";
    TimeShell("sox -n -r " + std::to_string(sampleRate) + " -b 16 -c 1 '" + source + "' synth " +
              std::to_string(seconds) + " sine 300-3300 vol 0.7");

    auto fs = DeviceFileSystem(dir);
    plx::testing::RecordingMessageBoxes boxes;
    plx::VirtualAudioOptions options;
    options.realTime = false;
    options.source = plx::WavFileSource(source, false);
    auto audio = plx::MakeVirtualAudio(std::move(options));
    plx::Platform platform;
    platform.fs = fs.get();
    platform.audio = audio.get();
    platform.messageBoxes = &boxes;
    plx::TransportState state;
    state.rate = format.rate;
    state.bits = format.bits;
    state.isGsm = format.isGsm;
    plx::WaveFile file(platform);
    plx::WaveInDevice in(platform);
    plx::WaveOutDevice out(platform);

    const std::uint32_t block = format.isGsm ? plx::kGsmRecordBlock : plx::kPcmRecordBlock;
    const std::uint64_t blocks = static_cast<std::uint64_t>(seconds) * state.ByteRate() / block;
    StopAfter stop(state, blocks);
    Runs oursRecord, soxRecord, oursPlay, soxPlay;
    for (int run = 0; run < runs; ++run) {
      {
        plx::RecordingEngine recorder(platform, state, file, in, nullptr, &stop);
        file.Create(u"\\ours.wav", format.isGsm);
        file.Close();
        const auto start = Clock::now();
        const double cpu = CpuSeconds(RUSAGE_SELF);
        recorder.StartRecordingPass(u"\\ours.wav");
        WaitForPass(state);
        oursRecord.Add({Seconds(start), CpuSeconds(RUSAGE_SELF) - cpu});
        recorder.StopRecordingPass(std::chrono::milliseconds(1));
        soxRecord.Add(TimeShell("sox '" + source + "' " + format.soxOptions + " '" + theirs + "'"));
      }
      {
        plx::PlaybackEngine player(platform, state, file, out);
        file.Reopen(u"\\ours.wav", format.isGsm);
        const auto start = Clock::now();
        const double cpu = CpuSeconds(RUSAGE_SELF);
        player.StartPlaybackPass(u"Main Memory");
        WaitForPass(state);
        oursPlay.Add({Seconds(start), CpuSeconds(RUSAGE_SELF) - cpu});
        player.StopPlaybackPass(true, std::chrono::milliseconds(1));
        file.Close();
        soxPlay.Add(TimeShell("sox '" + ours + "' -t null -"));
      }
    }
    Line(std::string("record_") + format.name, oursRecord, soxRecord);
    Line(std::string("play_") + format.name, oursPlay, soxPlay);
    if (!boxes.shown().empty()) {
      std::fprintf(stderr, "%s: %s\n", format.name, boxes.shown().front().text.c_str());
      return 1;
    }
    std::filesystem::remove(source);
    std::filesystem::remove(ours);
    std::filesystem::remove(theirs);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
