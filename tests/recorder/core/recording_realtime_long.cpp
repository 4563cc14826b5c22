// One minute of real-time recording while another process keeps every core busy: the
// recording holds the minute and every block the microphone delivered, in order.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "recording_test_rig.h"

extern char** environ;

namespace plx::testing {
namespace {

TEST(RecordingRealtime, SixtySecondsWithEveryCoreBusy) {
  const std::string burner = std::string(PLX_BIN_DIR) + "/plx_busy_cores";
  char* argv[] = {const_cast<char*>(burner.c_str()), const_cast<char*>("150"), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, burner.c_str(), nullptr, nullptr, argv, environ), 0);

  VirtualAudioOptions options = FastAudio(PositionSource());
  options.realTime = true;
  EngineRig rig(options);
  const FormatCase format = kAllFormats[7];  // 44100 Hz 16 bit: the most bytes a second
  rig.UseFormat(format);
  rig.file->Create(EngineRig::Path("rt.wav"), false);
  rig.file->Close();

  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(rig.recorder->StartRecordingPass(EngineRig::Path("rt.wav")));
  std::this_thread::sleep_until(start + std::chrono::seconds(60));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rig.recorder->StopRecordingPass(std::chrono::milliseconds(100));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);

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
