/*
 * Turns a format name and a length in seconds into what a recording pass needs, and its
 * measurements into figures. A format picked from the table is copied into the transport state,
 * and the block count is then worked out from that state, so SetFormat has to come before
 * BlocksFor. The functions share no variables; what lasts between calls is on disk, in the work
 * and device folders.
 */
#include "recording_bench.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "platform/device.h"
#include "platform/fs_device.h"
#include "platform/ini_file.h"
#include "recorder/core/recording_engine.h"

namespace plx::bench {

std::vector<Format> SelectFormats(const std::string& name) {
  std::vector<Format> formats;
  for (const Format& format : kFormats) {
    if (name.empty() || name == "all" || name == format.name) formats.push_back(format);
  }
  return formats;
}

void SetFormat(TransportState& state, const Format& format) {
  state.rate = format.rate;
  state.bits = format.bits;
  state.isGsm = format.isGsm;
}

std::uint64_t BlocksFor(const TransportState& state, int seconds) {
  const std::uint32_t block = state.isGsm ? kGsmRecordBlock : kPcmRecordBlock;
  // Widened to 64 bits before multiplying so long recordings don't overflow; the division drops a
  // last partial block.
  return static_cast<std::uint64_t>(seconds) * state.ByteRate() / block;
}

std::unique_ptr<FileSystem> DeviceFileSystem(const std::string& dir) {
  const DevicePaths paths = DevicePaths::For(dir);
  std::filesystem::create_directories(paths.fs);
  std::filesystem::create_directories(paths.run);
  // Written only when absent, so an existing folder keeps its settings. The temporary stream
  // closes at the end of this statement, before Load reads the file.
  if (!std::filesystem::exists(paths.ini)) std::ofstream(paths.ini) << "[device]\noem = Bench\n";
  IniFile config;
  config.Load(paths.ini);
  return MakeDeviceFileSystem(paths, config);
}

std::string SoxSourceCommand(std::uint32_t rate, int seconds, const std::string& path) {
  return "sox -n -r " + std::to_string(rate) + " -b 16 -c 1 '" + path + "' synth " +
         std::to_string(seconds) + " sine 300-3300 vol 0.7";
}

std::string MakeWorkFolder(const std::string& program) {
  const std::string prefix = "plx_" + program + "_";
  const auto temp = std::filesystem::temp_directory_path();
  std::error_code error;
  // Folders of earlier runs that were killed before they could clean up.
  for (const auto& entry : std::filesystem::directory_iterator(temp, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const long pid = std::atol(name.c_str() + prefix.size());
    // Signal 0 only asks whether the process exists. A suffix that isn't a number gives 0 and is
    // skipped, and a live process of another user fails with EPERM, not ESRCH, so its folder
    // stays.
    if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      std::filesystem::remove_all(entry.path(), error);
  }
  const std::string dir = (temp / (prefix + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir);
  return dir;
}

double CpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // An even count averages the middle two: 1, 2, 3, 4 gives 2.5.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace plx::bench
