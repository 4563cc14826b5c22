// The device's clock: the host's time in the device's zone, moved as device.ini's [clock]
// section says, following that file whenever it changes.
#include <sys/stat.h>

#include <chrono>
#include <mutex>

#include "file_signature.h"
#include "platform/clock_settings.h"
#include "platform/ini_file.h"
#include "time_zone.h"

namespace plx {
namespace {

class DeviceClock : public Clock {
 public:
  DeviceClock(std::string iniPath, const IniFile& config) : iniPath_(std::move(iniPath)) {
    seen_ = Look();
    ClockSettings settings;
    std::string ignored;
    if (ReadClockSettings(config, &settings, &ignored)) Apply(settings);
  }

  SystemTime LocalTime() const override {
    std::lock_guard lock(mutex_);
    Follow();
    return FileTimeToSystemTime(static_cast<FileTime>(clock::HostLocalTicks() + offsetTicks_));
  }
  std::uint32_t TickCount() const override {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Steady()).count());
  }
  std::uint64_t PerformanceCounterNs() const override {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Steady()).count());
  }

 private:
  static std::chrono::steady_clock::duration Steady() {
    return std::chrono::steady_clock::now().time_since_epoch();
  }

  FileSignature Look() const { return LookAtFile(iniPath_); }

  // Reads device.ini again when it changed since the last look. A file that cannot be
  // read or holds no usable clock (being rewritten, say) leaves the clock as it was.
  void Follow() const {
    const FileSignature now = Look();
    if (now == seen_) return;
    seen_ = now;
    IniFile config;
    ClockSettings settings;
    std::string ignored;
    if (now.exists && config.Load(iniPath_) && ReadClockSettings(config, &settings, &ignored))
      Apply(settings);
  }

  void Apply(const ClockSettings& settings) const {
    clock::ApplyTimeZone(settings.zone);
    if (settings.start.empty()) {
      start_.clear();
      offsetTicks_ = settings.offsetMs * 10'000;
    } else if (settings.start != start_) {
      // A new start time: the clock shows it from this moment.
      start_ = settings.start;
      offsetTicks_ = static_cast<std::int64_t>(SystemTimeToFileTime(*ParseSystemTime(start_))) -
                     clock::HostLocalTicks();
    }
  }

  const std::string iniPath_;
  mutable std::mutex mutex_;
  mutable FileSignature seen_;
  mutable std::string start_;  // the start time in force; empty: offset applies
  mutable std::int64_t offsetTicks_ = 0;
};

}  // namespace

std::unique_ptr<Clock> MakeDeviceClock(const std::string& iniPath, const IniFile& config) {
  return std::make_unique<DeviceClock>(iniPath, config);
}

}  // namespace plx
