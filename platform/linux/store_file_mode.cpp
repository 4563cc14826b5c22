#include "store_file_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace plx::sqlite {
namespace {

// Clears the group and other bits of a regular file of this user. Files of others are
// left alone: this process cannot change them, and they are not its to change.
//
// The file is reached through an O_PATH descriptor: closing any other descriptor of a file
// drops every POSIX lock this process holds on it, and SQLite marks its live connections
// (in this process, while a second one opens) with such locks on the -shm file.
void KeepToUser(const std::string& path) {
  int fd = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
      (st.st_mode & 077) != 0) {
    // fchmod refuses an O_PATH descriptor; its /proc entry reaches the same file.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    chmod(self.c_str(), st.st_mode & 0700);
  }
  close(fd);
}

}  // namespace

bool PrepareStoreFile(const std::string& path, std::string* error) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      if (error) *error = path + " is a folder, not an object store";
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      if (error) *error = path + " is not a regular file";
      return false;
    }
  } else if (errno == ENOENT) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
    } else if (errno != EEXIST) {  // another process made it meanwhile: it is there to open
      if (error) *error = "cannot create " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  for (const char* suffix : {"", "-wal", "-shm"}) KeepToUser(path + suffix);
  return true;
}

}  // namespace plx::sqlite
