#include "store_file_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plx::sqlite {
namespace {

// Clears the group and other bits of a regular file of this user. Files of others are
// left alone: this process cannot change them, and they are not its to change.
void KeepToUser(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
      (st.st_mode & 077) != 0)
    fchmod(fd, st.st_mode & 0700);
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
