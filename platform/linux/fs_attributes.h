// FindData of a host entry: attributes, times and size as the handheld shows them.
#pragma once

#include <string>

#include "platform/fs.h"

namespace plx::fs {

// Fills data (all but the name) from the host entry at real (links followed). False with
// the thread's last error set when it cannot be read.
bool ReadFindData(const std::string& real, FindData* data);

// True when the host entry grants the caller no write permission: by its mode bits (for
// root, which the host lets write anything, no write bit at all) or a read-only mount.
bool IsReadOnly(const std::string& real, unsigned mode);

}  // namespace plx::fs
