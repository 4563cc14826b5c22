// A real-time recording beside sox recording the same signal over the same stretch of
// time. The machines this runs on have no sound card, and arecord's null device hands out
// its samples at once rather than in real time, so both sides take their samples from a
// pipe that this program fills in 20 ms pieces on the clock, as a capture device delivers
// them: sox writes the file from the pipe, and our recorder reads it through a virtual
// microphone whose source is the pipe, through the recording engine into a file of its
// device folder. Neither side pays for the clock, and each is woken by its pipe once a
// piece, as by a capture device. Both run at the same time, each in a process of its own
// (ours is this program started again with --record), and wait4 gives each process's
// processor seconds (user + system) and peak resident memory, start-up included.
//
//   bench_realtime [SECONDS [FORMAT]]
//       SECONDS: length of the recording, default 60; 10 gives a quick look.
//       FORMAT: pcm44k16, say, records that one only; default "all": every format at once.
//
// Per format: realtime_FORMAT_cpu ours=SECONDS sox=SECONDS ratio=SOX/OURS,
// realtime_FORMAT_rss_kib ours=KIB sox=KIB ratio=SOX/OURS (above 1: ours takes less), and
// realtime_FORMAT_wall, which shows that both took about SECONDS.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/wave_file.h"
#include "platform/audio_backends.h"
#include "recorder/core/recording_engine.h"
#include "recorder/core/wave_in_device.h"
#include "recording_bench.h"
#include "recording_message_boxes.h"
#include "test_platform.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using plx::bench::Format;

constexpr auto kPiece = std::chrono::milliseconds(20);

// 16-bit mono samples at the format's source rate, without a header.
std::string SourcePath(const std::string& dir, const Format& format) {
  return dir + "/source" + std::to_string(format.SourceRate()) + ".raw";
}

// The virtual microphone's signal read from standard input: 16-bit mono samples at the
// opened rate, narrowed for an 8-bit format; silence once the input has ended.
class PipeSource : public plx::VirtualSource {
 public:
  explicit PipeSource(const plx::WaveFormat& pcm) : eightBit_(pcm.bitsPerSample == 8) {}
  void Fill(std::uint8_t* data, std::size_t bytes) override {
    if (!eightBit_) {
      ReadFully(data, bytes);
      return;
    }
    samples_.resize(bytes);
    ReadFully(reinterpret_cast<std::uint8_t*>(samples_.data()), 2 * bytes);
    for (std::size_t k = 0; k < bytes; ++k)
      data[k] = static_cast<std::uint8_t>((samples_[k] >> 8) + 128);
  }

 private:
  void ReadFully(std::uint8_t* data, std::size_t bytes) {
    std::size_t done = 0;
    while (done < bytes && !ended_) {
      const ssize_t n = ::read(0, data + done, bytes - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ended_ = true;
      if (n > 0) done += static_cast<std::size_t>(n);
    }
    std::memset(data + done, 0, bytes - done);
  }

  const bool eightBit_;
  bool ended_ = false;
  std::vector<std::int16_t> samples_;
};

// The child: one recording pass of `seconds` from the microphone on standard input.
int Record(const Format& format, int seconds, const std::string& dir) {
  auto fs = plx::bench::DeviceFileSystem(dir);
  plx::testing::RecordingMessageBoxes boxes;
  plx::VirtualAudioOptions options;
  // The pipe sets the pace; the device adds no clock of its own.
  options.realTime = false;
  options.source = [](std::uint32_t, const plx::WaveFormat& pcm, std::string*) {
    return std::unique_ptr<plx::VirtualSource>(new PipeSource(pcm));
  };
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
  plx::bench::PassListener listener(state, plx::bench::BlocksFor(state, seconds));
  plx::RecordingEngine recorder(platform, state, file, in, nullptr, &listener);
  file.Create(u"\\ours.wav", format.isGsm);
  file.Close();
  recorder.StartRecordingPass(u"\\ours.wav");
  listener.WaitUntilEnded();
  recorder.StopRecordingPass(std::chrono::milliseconds(10));
  file.Close();
  for (const auto& shown : boxes.shown()) std::fprintf(stderr, "%s\n", shown.text.c_str());
  return boxes.shown().empty() ? 0 : 1;
}

// A child process and, once it has ended, what wait4 told of it.
struct Child {
  pid_t pid = -1;
  Clock::time_point start;
  double wall = 0;
  rusage usage{};
  int status = -1;
};

// Writes the source into fd in pieces of 20 ms of audio, each when a capture device
// would have delivered it, then closes fd.
void Feed(int fd, const std::string& source, std::uint32_t byteRate) {
  std::ifstream in(source, std::ios::binary);
  std::vector<char> piece(byteRate * kPiece.count() / 1000);
  auto next = Clock::now();
  bool open = true;
  while (open && in.read(piece.data(), static_cast<std::streamsize>(piece.size())).gcount() > 0) {
    const auto bytes = static_cast<std::size_t>(in.gcount());
    for (std::size_t done = 0; done < bytes;) {
      const ssize_t n = ::write(fd, piece.data() + done, bytes - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        open = false;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    next += kPiece;
    std::this_thread::sleep_until(next);
  }
  ::close(fd);
}

// Starts args[0] with standard input from a pipe that *feeder fills in real time.
Child SpawnFed(const std::vector<std::string>& args, const Format& format,
               const std::string& source, std::thread* feeder) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  Child child;
  child.start = Clock::now();
  if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[0]);
  *feeder = std::thread(Feed, pipeFds[1], source, format.SourceRate() * 2);
  return child;
}

void Reap(Child& child) {
  while (wait4(child.pid, &child.status, 0, &child.usage) < 0 && errno == EINTR) {
  }
  child.wall = std::chrono::duration<double>(Clock::now() - child.start).count();
}

// The words of a command line without quoting.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// sox's command for the same recording: raw samples in, the format's file out.
std::vector<std::string> SoxArgs(const Format& format, const std::string& output) {
  std::vector<std::string> args = Words("sox -q -t raw -b 16 -e signed-integer -c 1 -r " +
                                        std::to_string(format.SourceRate()) + " -");
  for (std::string& option : Words(format.soxOptions)) args.push_back(std::move(option));
  args.push_back(output);
  return args;
}

void Line(const std::string& name, double ours, double sox) {
  std::printf("%s ours=%.3f sox=%.3f ratio=%.4f\n", name.c_str(), ours, sox,
              ours > 0 ? sox / ours : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--record") {
    const auto formats = plx::bench::SelectFormats(argv[2]);
    if (formats.size() != 1) return 2;
    return Record(formats.front(), std::atoi(argv[3]), argv[4]);
  }
  const int seconds = std::max(argc > 1 ? std::atoi(argv[1]) : 60, 1);
  const auto formats = plx::bench::SelectFormats(argc > 2 ? argv[2] : "");
  if (formats.empty()) {
    std::fprintf(stderr, "unknown format %s\n", argv[2]);
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  const std::string dir = plx::bench::MakeWorkFolder("bench_realtime");
  std::set<std::uint32_t> rates;
  for (const Format& format : formats) {
    if (!rates.insert(format.SourceRate()).second) continue;
    const std::string command =
        plx::bench::SoxSourceCommand(format.SourceRate(), seconds, SourcePath(dir, format));
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "failed: %s\n", command.c_str());
      return 1;
    }
  }

  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<Child> ours(formats.size());
  std::vector<Child> sox(formats.size());
  std::vector<std::thread> feeders;
  feeders.reserve(2 * formats.size());
  for (std::size_t i = 0; i < formats.size(); ++i) {
    const Format& format = formats[i];
    const std::string folder = dir + "/" + format.name;
    const std::string source = SourcePath(dir, format);
    std::filesystem::create_directories(folder);
    ours[i] = SpawnFed({self, "--record", format.name, std::to_string(seconds), folder}, format,
                       source, &feeders.emplace_back());
    sox[i] =
        SpawnFed(SoxArgs(format, folder + "/sox.wav"), format, source, &feeders.emplace_back());
  }
  // Each child is reaped by a thread of its own, so that each wall time ends when its
  // child does.
  std::vector<std::thread> reapers;
  for (auto* side : {&ours, &sox}) {
    for (Child& child : *side) reapers.emplace_back(Reap, std::ref(child));
  }
  for (std::thread& reaper : reapers) reaper.join();
  for (std::thread& feeder : feeders) feeder.join();

  int failed = 0;
  for (std::size_t i = 0; i < formats.size(); ++i) {
    const std::string name = std::string("realtime_") + formats[i].name;
    if (ours[i].status != 0 || sox[i].status != 0) {
      std::fprintf(stderr, "%s: ours ended with %d, sox with %d\n", name.c_str(), ours[i].status,
                   sox[i].status);
      ++failed;
      continue;
    }
    Line(name + "_wall", ours[i].wall, sox[i].wall);
    Line(name + "_cpu", plx::bench::CpuSeconds(ours[i].usage),
         plx::bench::CpuSeconds(sox[i].usage));
    Line(name + "_rss_kib", static_cast<double>(ours[i].usage.ru_maxrss),
         static_cast<double>(sox[i].usage.ru_maxrss));
  }
  std::fflush(stdout);
  std::filesystem::remove_all(dir);
  return failed ? 1 : 0;
}
