// A recorder killed in the middle of a pass leaves a recording that other programs read
// up to about its last second.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"

// Runs a recorder as a separate process, waits until its file holds five seconds, and kills it
// with a signal it can't catch. What is left on disk is then checked twice, by reading the
// header's sizes and by asking sox for the duration.
extern char** environ;

namespace plx::testing {
namespace {

// A missing file gives -1, so the wait below simply goes on until the helper has created it.
long FileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// char may be signed; without the casts a byte from 0x80 up would fill the higher bits with ones.
std::uint32_t Le32(const std::vector<char>& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint8_t>(b[at + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

TEST(RecordingCrash, SigkillAfterFiveSecondsLeavesAReadableRecording) {
  TempDir dir;
  const std::string helper = std::string(PLX_BIN_DIR) + "/plx_record_until_killed";
  const std::string wav = dir / "fs/k.wav";
  char* argv[] = {const_cast<char*>(helper.c_str()), const_cast<char*>(dir.path().c_str()),
                  nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv, environ), 0);

  // Five seconds of 8000 Hz 8-bit audio on disk (the helper records in real time).
  const long fiveSeconds = 44 + 5 * 8000;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (FileSize(wav) < fiveSeconds && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(pid, SIGKILL);
  int status = 0;
  // Once this returns the process is gone and the file can no longer change.
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended by itself";
  ASSERT_GE(FileSize(wav), fiveSeconds);

  std::ifstream in(wav, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  const std::uint32_t size = Le32(bytes, 40);
  EXPECT_GE(size, 4u * 8000);
  // The header may lag behind the audio but must never promise more than the file holds.
  EXPECT_LE(size, bytes.size() - 44);
  EXPECT_EQ(Le32(bytes, 4), size + 36);

  FILE* pipe = popen(("sox --i -D '" + wav + "' 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[64] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  ASSERT_TRUE(read);
  EXPECT_GE(std::atof(line), 4.0) << "sox reads " << line;
}

}  // namespace
}  // namespace plx::testing
