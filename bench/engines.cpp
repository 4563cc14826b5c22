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
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/wave_file.h"
#include "common/wave_out_device.h"
#include "platform/audio.h"
#include "platform/audio_backends.h"
#include "recorder/core/playback_engine.h"
#include "recorder/core/recording_engine.h"
#include "recorder/core/wave_in_device.h"
#include "recording_bench.h"
#include "recording_message_boxes.h"
#include "test_platform.h"

namespace {

using Clock = std::chrono::steady_clock;
using plx::bench::Median;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return plx::bench::CpuSeconds(usage);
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

// The wall and processor times of several runs of one side of a case.
struct Runs {
  std::vector<double> wall;
  std::vector<double> cpu;
  void Add(const Timing& t) {
    wall.push_back(t.wall);
    cpu.push_back(t.cpu);
  }
};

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

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 3600;
  const auto formats = plx::bench::SelectFormats(argc > 2 ? argv[2] : "");
  const int runs = std::max(argc > 3 ? std::atoi(argv[3]) : 5, 1);
  if (formats.empty()) {
    std::fprintf(stderr, "unknown format %s\n", argv[2]);
    return 2;
  }
  const std::string dir = plx::bench::MakeWorkFolder("bench_engines");

  for (const plx::bench::Format& format : formats) {
    const std::string source = dir + "/source.wav";
    const std::string ours = dir + "/fs/ours.wav";
    const std::string theirs = dir + "/sox.wav";
    TimeShell(plx::bench::SoxSourceCommand(format.SourceRate(), seconds, source));

    auto fs = plx::bench::DeviceFileSystem(dir);
    plx::testing::RecordingMessageBoxes boxes;
    plx::VirtualAudioOptions options;
    options.realTime = false;
    options.source = plx::WavFileSource(source, false);
    auto audio = plx::MakeVirtualAudio(std::move(options));
    plx::testing::TestPlatform fakes;
    plx::Platform& platform = fakes.platform;
    platform.fs = *fs;
    platform.audio = *audio;
    platform.messageBoxes = boxes;
    plx::TransportState state;
    plx::bench::SetFormat(state, format);
    plx::WaveFile file(platform);
    plx::WaveInDevice in(platform);
    plx::WaveOutDevice out(platform);

    plx::bench::PassListener listener(state, plx::bench::BlocksFor(state, seconds));
    Runs oursRecord, soxRecord, oursPlay, soxPlay;
    for (int run = 0; run < runs; ++run) {
      {
        plx::RecordingEngine recorder(platform, state, file, in, nullptr, &listener);
        file.Create(u"\\ours.wav", format.isGsm);
        file.Close();
        const auto start = Clock::now();
        const double cpu = CpuSeconds(RUSAGE_SELF);
        recorder.StartRecordingPass(u"\\ours.wav");
        // The pass closes its file and device after the loop; Stop waits for that.
        listener.WaitUntilEnded();
        recorder.StopRecordingPass(std::chrono::milliseconds(1));
        oursRecord.Add({Seconds(start), CpuSeconds(RUSAGE_SELF) - cpu});
        soxRecord.Add(TimeShell("sox '" + source + "' " + format.soxOptions + " '" + theirs + "'"));
      }
      {
        plx::PlaybackEngine player(platform, state, file, out, nullptr, &listener);
        file.Reopen(u"\\ours.wav", format.isGsm);
        const auto start = Clock::now();
        const double cpu = CpuSeconds(RUSAGE_SELF);
        player.StartPlaybackPass(u"Main Memory");
        listener.WaitUntilEnded();
        player.StopPlaybackPass(true, std::chrono::milliseconds(1));
        oursPlay.Add({Seconds(start), CpuSeconds(RUSAGE_SELF) - cpu});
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
