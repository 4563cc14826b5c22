// What tells a settings file's versions apart without reading it: device, inode, size and
// last-write time. A file rewritten in place or replaced by a rename gives another one.
#pragma once

#include <sys/stat.h>

#include <string>

namespace plx {

struct FileSignature {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long mtimeNs = 0;
  bool operator==(const FileSignature&) const = default;
};

// The signature of path now; one that does not exist when it cannot be looked at.
inline FileSignature LookAtFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true, st.st_dev, st.st_ino, st.st_size,
          static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

}  // namespace plx
