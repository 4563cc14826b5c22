// What the engine benchmarks share: the nine recording formats with sox's conversion into
// each, a device folder for the engines' file system, a listener that stops a recording
// after a number of blocks and tells when a pass ended, and the work folder of one
// run.
#pragma once

#include <sys/resource.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "recorder/core/transport_listener.h"
#include "recorder/core/transport_state.h"

namespace plx::bench {

struct Format {
  const char* name;
  std::uint32_t rate;
  std::uint32_t bits;
  bool isGsm;
  const char* soxOptions;  // sox's conversion of the 16-bit source into this format
  // The sample rate of the 16-bit mono source (GSM records from 8000 Hz).
  std::uint32_t SourceRate() const { return isGsm ? 8000 : rate; }
};

inline constexpr Format kFormats[] = {
    {"pcm8k8", 8000, 8, false, "-D -b 8"},         {"pcm8k16", 8000, 16, false, ""},
    {"pcm11k8", 11025, 8, false, "-D -b 8"},       {"pcm11k16", 11025, 16, false, ""},
    {"pcm22k8", 22050, 8, false, "-D -b 8"},       {"pcm22k16", 22050, 16, false, ""},
    {"pcm44k8", 44100, 8, false, "-D -b 8"},       {"pcm44k16", 44100, 16, false, ""},
    {"gsm610", 1625, 8, true, "-e gsm-full-rate"},
};

// The formats named on the command line: one by name, or every one for "" and "all".
// Empty when the name is unknown.
std::vector<Format> SelectFormats(const std::string& name);

// Sets the state's format fields to `format`.
void SetFormat(TransportState& state, const Format& format);

// The blocks a recording of `seconds` in the state's format captures.
std::uint64_t BlocksFor(const TransportState& state, int seconds);

// The file system of a device folder made in dir: "\\" is dir/fs.
std::unique_ptr<FileSystem> DeviceFileSystem(const std::string& dir);

// The command that makes a sweep of `seconds` at `rate`, 16-bit mono, in path.
std::string SoxSourceCommand(std::uint32_t rate, int seconds, const std::string& path);

// A new work folder in the temporary folder, named for the program and this process;
// folders of earlier runs whose process is gone are removed first.
std::string MakeWorkFolder(const std::string& program);

// User plus system seconds of a getrusage or wait4 result.
double CpuSeconds(const rusage& usage);

double Median(std::vector<double> values);

// Stops a recording pass after a number of blocks, and tells when a pass has ended, so
// that the bench waits for it without looking every few milliseconds (which would count
// as our processor time).
class PassListener : public TransportListener {
 public:
  PassListener(TransportState& state, std::uint64_t blocks) : state_(state), blocks_(blocks) {}
  void OnBlockCaptured(std::uint64_t captured, bool) override {
    if (captured >= blocks_) state_.recording = false;
  }
  void OnCaptureLoopEnded() override { End(); }
  void OnPlaybackPassEnded() override { End(); }
  // Returns once the capture loop of a recording pass, or a playback pass, has ended, and
  // makes ready for the next pass.
  void WaitUntilEnded() {
    std::unique_lock lock(mutex_);
    endedChanged_.wait(lock, [this] { return ended_; });
    ended_ = false;
  }

 private:
  void End() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    endedChanged_.notify_all();
  }

  TransportState& state_;
  std::uint64_t blocks_;
  std::mutex mutex_;
  std::condition_variable endedChanged_;
  bool ended_ = false;
};

}  // namespace plx::bench
