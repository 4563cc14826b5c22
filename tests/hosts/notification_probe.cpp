// A program that notes that it started: appends one line to $PLX_DEVICE/probe.txt with
// its command line (its one argument) and the moment it began, as a local FileTime (100 ns
// units) and as host nanoseconds since 1970. The device daemon's tests and the alarm
// latency benchmark install it as a program of the device.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system.h"

int main(int argc, char** argv) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const plx::FileTime local =
      plx::UnixTimeToLocalFileTime(now.tv_sec, static_cast<std::uint32_t>(now.tv_nsec));
  const char* device = std::getenv("PLX_DEVICE");
  if (!device) return 1;
  char line[1024];
  const int n = std::snprintf(line, sizeof line, "%s\t%" PRIu64 "\t%lld\n", argc > 1 ? argv[1] : "",
                              static_cast<std::uint64_t>(local),
                              static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  const int fd = open((std::string(device) + "/probe.txt").c_str(),
                      O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || n <= 0) return 1;
  const bool written = write(fd, line, static_cast<std::size_t>(n)) == n;  // one write: whole lines
  close(fd);
  return written ? 0 : 1;
}
