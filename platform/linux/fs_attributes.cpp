#include "fs_attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fs_errors.h"

namespace plx::fs {

bool IsReadOnly(const std::string& real, unsigned mode) {
  if (::geteuid() == 0 && (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::faccessat(AT_FDCWD, real.c_str(), W_OK, AT_EACCESS) != 0;
}

bool ReadFindData(const std::string& real, FindData* data) {
  struct statx sx {};
  if (::statx(AT_FDCWD, real.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME,
              &sx) != 0)
    return FailErrno();
  bool folder = S_ISDIR(sx.stx_mode);
  std::uint32_t attributes = folder ? kAttributeDirectory : 0;
  if (IsReadOnly(real, sx.stx_mode)) attributes |= kAttributeReadOnly;
  if (attributes == 0) attributes = kAttributeNormal;
  data->attributes = attributes;
  data->size = folder ? 0 : sx.stx_size;
  data->lastWriteTime = UnixTimeToLocalFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  // Not every host file system records a birth time; without one the creation time is the
  // last-write time (not the change time, which moves with every rename or chmod).
  data->creationTime = (sx.stx_mask & STATX_BTIME)
                           ? UnixTimeToLocalFileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec)
                           : data->lastWriteTime;
  return true;
}

}  // namespace plx::fs
