// Renames that never replace, and the copy-and-delete move of a file between host volumes.
#pragma once

#include <string>

namespace plx::fs {

// Renames from to to, failing with kErrorAlreadyExists when to exists. A file that the
// host cannot rename across volumes is copied (data, mode, times), synced, and the source
// deleted; a folder then fails with kErrorNotSupported. False with the last error set.
bool MoveNoReplace(const std::string& from, const std::string& to, bool isFolder);

}  // namespace plx::fs
