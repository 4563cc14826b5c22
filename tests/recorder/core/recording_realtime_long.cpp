// One minute of real-time recording while another process keeps every core busy: the
// recording keeps up with its microphone's clock, and holds every block the microphone
// delivered, once and in order.
//
// The machine may keep the microphone's own thread from running for a while; a paced
// device then falls behind the wall clock through no fault of the recording. The run
// measures that delay itself (a thread of the same process measures its own lateness) and
// allows for it, so a busy machine does not fail the test and a quiet one is held to a
// buffer and a block.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "recording_test_rig.h"

extern char** environ;

namespace plx::testing {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// The other process, ended with the test however it ends.
struct BusyCores {
  BusyCores() {
    const std::string program = std::string(PLX_BIN_DIR) + "/plx_busy_cores";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("150"), nullptr};
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) pid = 0;
  }
  ~BusyCores() {
    if (pid == 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  pid_t pid = 0;
};

// When the microphone began to deliver: the start of its clock.
struct MicrophoneStart {
  std::atomic<SteadyClock::rep> firstFill{0};
  SteadyClock::time_point Get() const {
    return SteadyClock::time_point(SteadyClock::duration(firstFill.load()));
  }
};

class ClockedSource : public VirtualSource {
 public:
  ClockedSource(std::unique_ptr<VirtualSource> inner, std::shared_ptr<MicrophoneStart> start)
      : inner_(std::move(inner)), start_(std::move(start)) {}
  void Fill(std::uint8_t* data, std::size_t bytes) override {
    SteadyClock::rep none = 0;
    start_->firstFill.compare_exchange_strong(none, SteadyClock::now().time_since_epoch().count());
    inner_->Fill(data, bytes);
  }

 private:
  std::unique_ptr<VirtualSource> inner_;
  std::shared_ptr<MicrophoneStart> start_;
};

VirtualSourceFactory Clocked(VirtualSourceFactory inner, std::shared_ptr<MicrophoneStart> start) {
  return [inner = std::move(inner), start = std::move(start)](
             std::uint32_t id, const WaveFormat& pcm,
             std::string* error) -> std::unique_ptr<VirtualSource> {
    auto source = inner(id, pcm, error);
    if (!source) return nullptr;
    return std::make_unique<ClockedSource>(std::move(source), start);
  };
}

// How long the machine keeps a waiting thread from running while it runs: a thread that
// asks to wake every 5 ms adds up its lateness in the wake-ups later than one device piece
// (20 ms). Ordinary wake-up jitter, well under a piece, adds nothing; a stall long enough
// to hold up the microphone's thread counts in full.
class SchedulingStalls {
 public:
  SchedulingStalls() : thread_([this] { Run(); }) {}
  ~SchedulingStalls() { Stop(); }
  void Stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
  }
  SteadyClock::duration total() const { return total_; }
  SteadyClock::duration worst() const { return worst_; }

 private:
  static constexpr auto kPeriod = std::chrono::milliseconds(5);
  static constexpr auto kPiece = std::chrono::milliseconds(20);
  void Run() {
    while (!done_) {
      const auto due = SteadyClock::now() + kPeriod;
      std::this_thread::sleep_until(due);
      const auto late = SteadyClock::now() - due;
      worst_ = std::max(worst_, late);
      if (late > kPiece) total_ += late;
    }
  }
  std::atomic<bool> done_{false};
  SteadyClock::duration total_{0};
  SteadyClock::duration worst_{0};
  std::thread thread_;
};

TEST(RecordingRealtime, SixtySecondsWithEveryCoreBusy) {
  BusyCores busy;
  ASSERT_NE(busy.pid, 0) << "the busy-cores helper did not start";

  auto microphone = std::make_shared<MicrophoneStart>();
  VirtualAudioOptions options = FastAudio(Clocked(PositionSource(), microphone));
  options.realTime = true;
  EngineRig rig(options);
  const FormatCase format = kAllFormats[7];  // 44100 Hz 16 bit: the most bytes a second
  rig.UseFormat(format);
  rig.file->Create(EngineRig::Path("rt.wav"), false);
  rig.file->Close();

  SchedulingStalls stalls;
  const auto start = SteadyClock::now();
  ASSERT_TRUE(rig.recorder->StartRecordingPass(EngineRig::Path("rt.wav")));
  std::this_thread::sleep_until(start + std::chrono::seconds(60));
  const auto stop = SteadyClock::now();
  rig.recorder->StopRecordingPass(std::chrono::milliseconds(100));
  stalls.Stop();
  ASSERT_NE(microphone->firstFill.load(), 0) << "the microphone never delivered";
  const double seconds = Seconds(stop - microphone->Get()).count();

  const auto bytes = rig.ReadFile("rt.wav");
  ASSERT_GE(bytes.size(), 44u);
  const std::uint32_t size = Le32At(bytes, 40);
  ASSERT_EQ(bytes.size(), 44u + size);

  // The device hands back whole 4096-byte buffers and the loop stops at a block, so on a
  // quiet machine the minute is held within one buffer and one block; the machine's own
  // stalls are allowed on top, and a stall of the pipeline costs more than that.
  const double expected = seconds * format.byteRate();
  const double offMs = (size - expected) * 1000 / format.byteRate();
  const double stalledMs = std::chrono::duration<double, std::milli>(stalls.total()).count();
  const double worstMs = std::chrono::duration<double, std::milli>(stalls.worst()).count();
  std::printf(
      "recorded %u bytes for %.3f s (%.0f expected, %+.1f ms); the machine stalled a waiting "
      "thread for %.1f ms in all (worst wake-up %.1f ms late)\n",
      size, seconds, expected, offMs, stalledMs, worstMs);
  const double allowance = 4096 + 1024 + stalledMs / 1000 * format.byteRate();
  EXPECT_NEAR(size, expected, allowance)
      << "off by " << offMs << " ms; the machine's stalls allow " << stalledMs << " ms";

  // No block lost, doubled or out of order: the bytes name their own offsets.
  std::size_t firstWrong = size;
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[44 + i] != PositionByte(i)) {
      firstWrong = i;
      break;
    }
  }
  EXPECT_EQ(firstWrong, size) << "the stream breaks at byte " << firstWrong;
}

}  // namespace
}  // namespace plx::testing
