// The handheld's system services: the clock, the device's identity, and the battery and
// memory status. Every read of time in the system goes through Clock, so tests and
// whole-program runs can set it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plx {

// Local date and time as the handheld's SYSTEMTIME.
struct SystemTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;      // 1..12
  std::uint16_t dayOfWeek = 0;  // 0 Sunday .. 6 Saturday
  std::uint16_t day = 0;        // 1..31
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t milliseconds = 0;
};

// 100-nanosecond intervals since 1601-01-01, as the handheld's FILETIME.
using FileTime = std::uint64_t;

// Conversions between the two, in local time as the handheld keeps them.
FileTime SystemTimeToFileTime(const SystemTime& time);
SystemTime FileTimeToSystemTime(FileTime time);
// Host time (seconds and nanoseconds since 1970, UTC) to a FileTime in local time.
FileTime UnixTimeToLocalFileTime(std::int64_t seconds, std::uint32_t nanoseconds);

class Clock {
 public:
  virtual ~Clock() = default;
  // The local date and time. Any thread.
  virtual SystemTime LocalTime() const = 0;
  // Milliseconds since the device started; wraps as a 32-bit count. Any thread.
  virtual std::uint32_t TickCount() const = 0;
  // Nanoseconds of a steady counter with the finest resolution the host has, for timing
  // runs shorter than a few ticks; only differences mean anything. Any thread. Clocks
  // that keep only ticks answer in whole milliseconds.
  virtual std::uint64_t PerformanceCounterNs() const {
    return static_cast<std::uint64_t>(TickCount()) * 1'000'000;
  }

  FileTime LocalFileTime() const { return SystemTimeToFileTime(LocalTime()); }
  // Milliseconds since local midnight, as the debouncing code compares them.
  std::uint32_t TimeOfDayMs() const;
};

// The device's identity and screen, from device.ini.
struct DeviceInfo {
  std::u16string oemInfo;  // the OEM information text the handheld reports of itself
  int screenWidth = 240;
  int screenHeight = 320;
  int platformMajorVersion = 5;  // the handheld OS version the device reports
  int platformMinorVersion = 2;
  bool hasPhone = false;  // the handheld has a phone (and its phone program)
};

// The battery as the handheld's power status reports it.
inline constexpr int kBatteryPercentUnknown = 255;
struct PowerStatus {
  int batteryLifePercent = kBatteryPercentUnknown;  // 0 to 100, or kBatteryPercentUnknown
  std::uint32_t batteryVoltageMv = 0;               // millivolts; 0 when not known
};

// The memory the program may use, in bytes.
struct MemoryStatus {
  std::uint64_t availableBytes = 0;
  std::uint64_t totalBytes = 0;
};

// Fresh readings at each call. Any thread.
class SystemStatus {
 public:
  virtual ~SystemStatus() = default;
  virtual PowerStatus Power() const = 0;
  virtual MemoryStatus Memory() const = 0;
};

class IniFile;

// The host's status. The battery is the first of powerSupplyDir's supplies of type
// "Battery" that is present (its capacity in percent and voltage_now in microvolts); a
// host without one reports kBatteryPercentUnknown and no voltage. device.ini's [battery]
// section, when it has a charge or a voltage, stands for the battery instead (charge =
// PERCENT, voltage = MILLIVOLTS; one left out is not known). Memory is the host's
// available and total memory, narrowed by the process's address-space limit and its
// control group's memory limit when those are lower.
std::unique_ptr<SystemStatus> MakeHostSystemStatus(
    const IniFile& config, const std::string& powerSupplyDir = "/sys/class/power_supply");

}  // namespace plx
