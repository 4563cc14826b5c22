// The host's battery and memory, as the handheld's power and memory status.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "platform/system.h"

namespace plx {
namespace {

// Gives the first line without trailing blanks. A file that cannot be opened or has no bytes gives
// an empty optional, so callers can tell a missing file from a blank line and choose their own
// default.
std::optional<std::string> ReadLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  return line;
}

// Reads the leading decimal digits and ignores what follows: "5120 830 412" gives 5120. Text that
// does not start with a digit, such as the "max" of a group without a limit, and a number too
// large for 64 bits give an empty optional.
std::optional<std::uint64_t> ParseCount(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr == text.data()) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> ReadCount(const std::string& path) {
  auto line = ReadLine(path);
  return line ? ParseCount(*line) : std::nullopt;
}

// The first present battery among the supplies, in name order for a steady answer.
PowerStatus HostBattery(const std::string& powerSupplyDir) {
  PowerStatus status;
  std::vector<std::string> names;
  // A missing or unreadable folder leaves names empty, and the caller gets the default
  // PowerStatus.
  if (DIR* d = opendir(powerSupplyDir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string supply = powerSupplyDir + "/" + name + "/";
    if (ReadLine(supply + "type").value_or("") != "Battery") continue;
    // A supply without a "present" file counts as present; only an explicit "0" rules it out.
    if (ReadLine(supply + "present").value_or("1") == "0") continue;
    // A reading that cannot be had leaves its field at the default of PowerStatus.
    if (auto capacity = ReadCount(supply + "capacity"))
      status.batteryLifePercent = static_cast<int>(std::min<std::uint64_t>(*capacity, 100));
    // voltage_now is in microvolts: 3850000 becomes 3850 mV. The cap comes before the cast, so a
    // huge reading cannot wrap round.
    if (auto microvolts = ReadCount(supply + "voltage_now"))
      status.batteryVoltageMv =
          static_cast<std::uint32_t>(std::min<std::uint64_t>(*microvolts / 1000, 0xFFFFFFFFu));
    // The first battery that passes both tests settles the answer, even when its readings were
    // missing.
    break;
  }
  return status;
}

// The kB figure of a /proc/meminfo line ("MemTotal:  16318376 kB").
std::optional<std::uint64_t> MeminfoBytes(const std::string& key) {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    // The colon makes the whole key match, not just the start of a longer one.
    if (line.rfind(key + ":", 0) != 0) continue;
    std::istringstream fields(line.substr(key.size() + 1));
    std::uint64_t kb = 0;
    // 16318376 kB gives 16710017024 bytes.
    if (fields >> kb) return kb * 1024;
  }
  return std::nullopt;
}

// The cgroup (v2) folder of this process, empty when it cannot be told.
std::string OwnCgroupFolder() {
  std::ifstream in("/proc/self/cgroup");
  std::string line;
  while (std::getline(in, line)) {
    // "0::/user.slice/app" gives "/sys/fs/cgroup/user.slice/app".
    if (line.rfind("0::", 0) == 0) return "/sys/fs/cgroup" + line.substr(3);
  }
  return {};
}

class HostSystemStatus : public SystemStatus {
 public:
  HostSystemStatus(std::optional<PowerStatus> battery, std::string powerSupplyDir)
      : battery_(battery), powerSupplyDir_(std::move(powerSupplyDir)) {}

  // A configured battery replaces the host's altogether; the two are not mixed field by field.
  // Without one, the host is read anew at each call.
  PowerStatus Power() const override { return battery_ ? *battery_ : HostBattery(powerSupplyDir_); }

  // Starts from the whole machine's figures and lets each limit on the process shrink them, so the
  // tightest one decides. Figures that cannot be read count as 0.
  MemoryStatus Memory() const override {
    MemoryStatus m;
    m.totalBytes = MeminfoBytes("MemTotal").value_or(0);
    m.availableBytes = std::min(MeminfoBytes("MemAvailable").value_or(0), m.totalBytes);
    // A limit on the address space, with what the process has mapped already.
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
      const std::uint64_t cap = limit.rlim_cur;
      std::uint64_t mapped = 0;
      if (auto line = ReadLine("/proc/self/statm")) {
        // The first field of statm is the mapped size in pages: 5120 pages of 4096 bytes are
        // 20971520 bytes.
        mapped = ParseCount(*line).value_or(0) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
      }
      Narrow(&m, cap, mapped);
    }
    // The control group's limit, with what the group uses.
    const std::string group = OwnCgroupFolder();
    if (!group.empty()) {
      // A group without a limit holds "max" here, which ReadCount turns into an empty optional, so
      // nothing is narrowed.
      if (auto max = ReadCount(group + "/memory.max")) {
        Narrow(&m, *max, ReadCount(group + "/memory.current").value_or(0));
      }
    }
    return m;
  }

 private:
  // Lowers both figures and never raises them. With 8 GiB in total, 3 GiB available, a cap of 2
  // GiB and 1.5 GiB used, the result is 2 GiB and 0.5 GiB. The comparison keeps the unsigned
  // subtraction from wrapping when more than the cap is in use.
  static void Narrow(MemoryStatus* m, std::uint64_t cap, std::uint64_t used) {
    m->totalBytes = std::min(m->totalBytes, cap);
    m->availableBytes = std::min(m->availableBytes, cap > used ? cap - used : 0);
  }

  std::optional<PowerStatus> battery_;
  std::string powerSupplyDir_;
};

}  // namespace

std::unique_ptr<SystemStatus> MakeHostSystemStatus(const IniFile& config,
                                                   const std::string& powerSupplyDir) {
  std::optional<PowerStatus> battery;
  const auto charge = config.Get("battery", "charge");
  const auto voltage = config.Get("battery", "voltage");
  // Either key alone is enough to replace the host's battery; the field without a key keeps the
  // default of PowerStatus.
  if (charge || voltage) {
    battery = PowerStatus{};
    if (charge)
      battery->batteryLifePercent = config.GetInt("battery", "charge", kBatteryPercentUnknown);
    if (voltage)
      battery->batteryVoltageMv =
          static_cast<std::uint32_t>(config.GetInt("battery", "voltage", 0));
  }
  return std::make_unique<HostSystemStatus>(battery, powerSupplyDir);
}

}  // namespace plx
