// One minute of real-time recording while another process keeps every core busy: the
// recording holds the minute and every block the microphone delivered, in order.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "recording_test_rig.h"

extern char** environ;

namespace plx::testing {
namespace {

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

TEST(RecordingRealtime, SixtySecondsWithEveryCoreBusy) {
  BusyCores busy;
  ASSERT_NE(busy.pid, 0) << "the busy-cores helper did not start";

  VirtualAudioOptions options = FastAudio(PositionSource());
  options.realTime = true;
  EngineRig rig(options);
  const FormatCase format = kAllFormats[7];  // 44100 Hz 16 bit: the most bytes a second
  rig.UseFormat(format);
  rig.file->Create(EngineRig::Path("rt.wav"), false);
  rig.file->Close();

  // The device starts filling its first buffer when the pass has opened it; the first
  // block arrives once that buffer is full. Time runs from that start to the stop.
  using Clock = std::chrono::steady_clock;
  std::atomic<Clock::rep> firstBlock{0};
  rig.listener.onBlock = [&](std::uint64_t captured, bool) {
    if (captured == 1) firstBlock = Clock::now().time_since_epoch().count();
  };
  const auto start = Clock::now();
  ASSERT_TRUE(rig.recorder->StartRecordingPass(EngineRig::Path("rt.wav")));
  std::this_thread::sleep_until(start + std::chrono::seconds(60));
  const auto stop = Clock::now();
  rig.recorder->StopRecordingPass(std::chrono::milliseconds(100));
  const auto bufferTime = std::chrono::duration<double>(4096.0 / format.byteRate());
  const auto deviceStart = Clock::time_point(Clock::duration(firstBlock.load())) -
                           std::chrono::duration_cast<Clock::duration>(bufferTime);
  const double seconds = std::chrono::duration<double>(stop - deviceStart).count();

  const auto bytes = rig.ReadFile("rt.wav");
  ASSERT_GE(bytes.size(), 44u);
  const std::uint32_t size = Le32At(bytes, 40);
  ASSERT_EQ(bytes.size(), 44u + size);
  // The device hands back whole 4096-byte buffers and the loop stops at a block, so the
  // minute is held within one buffer and one block; a stall of the pipeline costs more.
  const double expected = seconds * format.byteRate();
  std::printf("recorded %u bytes for %.3f s (%.0f expected, %+.1f ms)\n", size, seconds, expected,
              (size - expected) * 1000 / format.byteRate());
  EXPECT_NEAR(size, expected, 4096 + 1024);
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
