#include "time_zone.h"

#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>

#include "platform/system.h"

namespace plx::clock {
namespace {

// "+HH:MM", "-HH:MM", "+HH" or "-HH", from -12:00 to +14:00: minutes east of UTC.
std::optional<int> ParseFixedZone(const std::string& text) {
  if (text.size() != 3 && text.size() != 6) return std::nullopt;
  if (text[0] != '+' && text[0] != '-') return std::nullopt;
  auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  if (!digit(1) || !digit(2)) return std::nullopt;
  int minutes = ((text[1] - '0') * 10 + (text[2] - '0')) * 60;
  if (text.size() == 6) {
    if (text[3] != ':' || !digit(4) || !digit(5)) return std::nullopt;
    const int m = (text[4] - '0') * 10 + (text[5] - '0');
    if (m > 59) return std::nullopt;
    minutes += m;
  }
  if (text[0] == '-') minutes = -minutes;
  if (minutes < -12 * 60 || minutes > 14 * 60) return std::nullopt;
  return minutes;
}

// A name of the host's zone database: letters, digits and "_+-" in components split by
// "/", none empty, "." or "..", and a compiled zone file ("TZif") under the database.
bool KnownZoneName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '+' || c == '-';
      if (!ok) return false;
    }
    start = end + 1;
  }
  const char* dir = std::getenv("TZDIR");
  const std::string path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream file(path, std::ios::binary);
  char magic[4] = {};
  file.read(magic, 4);
  return file && std::string(magic, 4) == "TZif";
}

// The TZ the first program of a chain started with (empty: none), for the programs it
// starts.
constexpr char kHostTzVariable[] = "PLX_HOST_TZ";

std::mutex zoneLock;
bool zoneChanged = false;           // TZ was set from a zone setting at least once
std::optional<std::string> hostTz;  // the TZ the process started with
std::string appliedZone;            // the zone setting in force

}  // namespace

bool TzValueOf(const std::string& zone, std::string* tz, std::string* why) {
  tz->clear();
  if (zone.empty()) return true;
  if (auto minutes = ParseFixedZone(zone)) {
    // POSIX counts the other way round: "<+0530>-05:30" is 5:30 east of UTC.
    const int m = *minutes < 0 ? -*minutes : *minutes;
    char value[32];
    std::snprintf(value, sizeof value, "<%c%02d%02d>%c%02d:%02d", *minutes < 0 ? '-' : '+', m / 60,
                  m % 60, *minutes < 0 ? '+' : '-', m / 60, m % 60);
    *tz = value;
    return true;
  }
  if (KnownZoneName(zone)) {
    *tz = ":" + zone;
    return true;
  }
  *why =
      "not a time zone of this machine (a name such as Europe/Paris or UTC, or +HH:MM "
      "from -12:00 to +14:00)";
  return false;
}

bool ApplyTimeZone(const std::string& zone) {
  std::lock_guard lock(zoneLock);
  if (zone == appliedZone) return true;
  std::string tz, why;
  if (!TzValueOf(zone, &tz, &why)) return false;
  if (!zoneChanged) {
    // The host's own zone; a program started by one that had set the device's zone finds
    // it in kHostTzVariable, since its TZ is the device's.
    const char* passed = std::getenv(kHostTzVariable);
    const char* value = passed ? (*passed ? passed : nullptr) : std::getenv("TZ");
    if (value) hostTz = value;
    if (!passed) ::setenv(kHostTzVariable, hostTz ? hostTz->c_str() : "", 1);
    zoneChanged = true;
  }
  if (!tz.empty()) {
    ::setenv("TZ", tz.c_str(), 1);
  } else if (hostTz) {
    ::setenv("TZ", hostTz->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
  appliedZone = zone;
  return true;
}

std::int64_t HostLocalTicks() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(
      UnixTimeToLocalFileTime(ts.tv_sec, static_cast<std::uint32_t>(ts.tv_nsec)));
}

}  // namespace plx::clock
