/*
 * Handles the file that shows whether a daemon runs. A descriptor from OpenLockFile is passed to
 * the other functions, which lock or test its first byte and read or write the pid text. The lock,
 * not the pid, tells whether a holder is alive, since the text stays behind when the lock goes.
 * Closing the descriptor is left to the caller.
 */
#include "daemon_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plx::daemon {
namespace {

struct flock FirstByte(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return lock;
}

}  // namespace

int OpenLockFile(const DevicePaths& paths, bool create, std::string* error) {
  if (create && ::mkdir(paths.run.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = "cannot make " + paths.run + ": " + std::strerror(errno);
    return -1;
  }
  const std::string path = paths.run + "/" + kLockName;
  const int flags = (create ? O_RDWR | O_CREAT : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC;
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0 && (create || errno != ENOENT))
    *error = "cannot open " + path + ": " + std::strerror(errno);
  return fd;
}

bool TryLock(int fd) {
  struct flock lock = FirstByte(F_WRLCK);
  // An interrupted call is repeated; after any other failure errno is left for the caller to
  // examine.
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool HeldElsewhere(int fd) {
  // F_WRLCK tests against any lock; a read-only descriptor may still ask.
  struct flock lock = FirstByte(F_WRLCK);
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

int ReadPid(int fd) {
  char text[kPidTextSize + 1] = {};
  const ssize_t n = ::pread(fd, text, kPidTextSize, 0);
  if (n <= 0) return 0;
  int pid = 0;
  for (ssize_t i = 0; i < n; ++i) {
    if (text[i] == ' ') continue;
    if (text[i] < '0' || text[i] > '9') break;
    pid = pid * 10 + (text[i] - '0');
    // Gives up while the next pid * 10 still fits an int.
    if (pid > 1 << 24) return 0;
  }
  return pid;
}

void WritePid(int fd, int pid) {
  // Always the whole, fixed-size text in one write, so that a reader never sees a part.
  char text[kPidTextSize];
  for (char& c : text) c = ' ';
  text[kPidTextSize - 1] = '\n';
  int at = kPidTextSize - 2;
  // Digits go in from the right: 4711 becomes seven spaces, 4711 and a newline. The body runs
  // before the test, so 0 still gets its digit.
  do {
    text[at--] = static_cast<char>('0' + pid % 10);
    pid /= 10;
  } while (pid > 0 && at >= 0);
  ssize_t ignored = ::pwrite(fd, text, kPidTextSize, 0);
  (void)ignored;
}

}  // namespace plx::daemon
