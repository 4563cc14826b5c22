/*
 * Converts between calendar fields, FileTime ticks of 100 ns counted from 1601, and Unix seconds,
 * and builds the host's clock on these conversions. Dates pass through a count of days from 1970,
 * which DaysFromCivil and CivilFromDays map in opposite directions. SystemTime and FileTime
 * convert without regard to a zone; the process's time zone enters in UnixTimeToLocalFileTime.
 * HostClock adds a fixed offset to the host's local time, and ParseSystemTime uses the round trip
 * through FileTime to check a date.
 */
#include <time.h>

#include <chrono>
#include <cstdio>

#include "platform/clock_settings.h"
#include "platform/system.h"

namespace plx {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDelta = 11'644'473'600LL;

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
  // Years are counted from March, so that a leap day is the last day of its year; January and
  // February belong to the year before.
  y -= m <= 2;
  // Rounds down for negative years too, which keeps yoe within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01, era is 4, yoe 369, doy 306 and doe
  // 135080, and 584388 + 135080 - 719468 is 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: day 0 gives doe 135080, yoe 369, doy 306 and mp 10, hence
// 1970-01-01.
void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far before dividing by 365, so the last day of a leap year
  // does not spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int>(yoe) + static_cast<int>(era) * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y += m <= 2;
}

class HostClock : public Clock {
 public:
  explicit HostClock(std::optional<SystemTime> start) {
    if (start) {
      // The offset is fixed once, so the clock starts at the given time and then runs with the
      // host's. It is signed because the start may lie before the host's time.
      offsetTicks_ = static_cast<std::int64_t>(SystemTimeToFileTime(*start)) - HostLocalTicks();
    }
  }
  SystemTime LocalTime() const override {
    return FileTimeToSystemTime(static_cast<FileTime>(HostLocalTicks() + offsetTicks_));
  }
  // Milliseconds of the steady clock, which a change of the date does not move. The 32-bit count
  // wraps to 0 after about 49.7 days.
  std::uint32_t TickCount() const override {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
  std::uint64_t PerformanceCounterNs() const override {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  }

 private:
  static std::int64_t HostLocalTicks() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(UnixTimeToLocalFileTime(ts.tv_sec, ts.tv_nsec));
  }
  std::int64_t offsetTicks_ = 0;
};

}  // namespace

FileTime SystemTimeToFileTime(const SystemTime& t) {
  std::int64_t days = DaysFromCivil(t.year, t.month, t.day);
  std::int64_t seconds = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second + kEpochDelta;
  return static_cast<FileTime>(seconds * kTicksPerSecond + t.milliseconds * 10'000LL);
}

SystemTime FileTimeToSystemTime(FileTime ft) {
  std::int64_t ticks = static_cast<std::int64_t>(ft);
  std::int64_t seconds = ticks / kTicksPerSecond - kEpochDelta;
  std::int64_t ms = (ticks % kTicksPerSecond) / 10'000;
  // Rounds down for times before 1970: second -1 gives day -1 and rem 86399, that is 23:59:59 of
  // the day before.
  std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  std::int64_t rem = seconds - days * 86400;
  int y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  SystemTime t;
  t.year = static_cast<std::uint16_t>(y);
  t.month = static_cast<std::uint16_t>(m);
  t.day = static_cast<std::uint16_t>(d);
  // Adding 11 instead of 4 keeps the sum positive when days is negative: day -1 gives 10 % 7 = 3,
  // a Wednesday.
  t.dayOfWeek = static_cast<std::uint16_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  t.hour = static_cast<std::uint16_t>(rem / 3600);
  t.minute = static_cast<std::uint16_t>(rem / 60 % 60);
  t.second = static_cast<std::uint16_t>(rem % 60);
  t.milliseconds = static_cast<std::uint16_t>(ms);
  return t;
}

FileTime UnixTimeToLocalFileTime(std::int64_t seconds, std::uint32_t nanoseconds) {
  time_t tt = static_cast<time_t>(seconds);
  tm local{};
  localtime_r(&tt, &local);
  // tm_gmtoff is the distance from UTC at this very instant, daylight saving included; two hours
  // east adds 7200.
  std::int64_t localSeconds = seconds + local.tm_gmtoff;
  return static_cast<FileTime>((localSeconds + kEpochDelta) * kTicksPerSecond + nanoseconds / 100);
}

std::uint32_t Clock::TimeOfDayMs() const {
  SystemTime t = LocalTime();
  return ((t.hour * 60u + t.minute) * 60u + t.second) * 1000u + t.milliseconds;
}

std::optional<SystemTime> ParseSystemTime(const std::string& text) {
  int y, mo, d, h, mi, s = 0;
  char sep;
  // The seconds may be left out: "2024-03-05 14:30" fills six fields and s stays 0. With fewer
  // than six, the test below stops before it reads a variable that was not filled.
  int n = std::sscanf(text.c_str(), "%d-%d-%d%c%d:%d:%d", &y, &mo, &d, &sep, &h, &mi, &s);
  if (n < 6 || (sep != ' ' && sep != 'T') || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 ||
      h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || y < 1601 || y > 30000)
    return std::nullopt;
  SystemTime t;
  t.year = static_cast<std::uint16_t>(y);
  t.month = static_cast<std::uint16_t>(mo);
  t.day = static_cast<std::uint16_t>(d);
  t.hour = static_cast<std::uint16_t>(h);
  t.minute = static_cast<std::uint16_t>(mi);
  t.second = static_cast<std::uint16_t>(s);
  // Normalise (fills the day of week, rejects 31 February).
  SystemTime round = FileTimeToSystemTime(SystemTimeToFileTime(t));
  // 31 February 2023 comes back as 3 March, so a changed day or month shows that the date does not
  // exist.
  if (round.day != t.day || round.month != t.month) return std::nullopt;
  return round;
}

std::string FormatSystemTime(const SystemTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

std::unique_ptr<Clock> MakeHostClock(std::optional<SystemTime> start) {
  return std::make_unique<HostClock>(start);
}

}  // namespace plx
