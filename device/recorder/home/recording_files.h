// The tests and changes of files and folders that the file operations make, on the
// platform's file system. Paths are absolute; folders end in a backslash.
#pragma once

#include <string>
#include <vector>

#include "platform/fs.h"

namespace plx {

// The path exists and is not a folder.
bool IsExistingFile(FileSystem& fs, const std::u16string& path);
// The path exists and is a folder.
bool IsExistingFolder(FileSystem& fs, const std::u16string& path);
// Searching folder + "\*.*" finds nothing (a folder that cannot be searched counts as
// empty; removing it is then refused by the platform).
bool IsEmptyFolder(FileSystem& fs, const std::u16string& folder);
// Deletes every recording of the folder itself: the files that are not read-only and
// whose names end in ".WAV" in any case. Sub-folders and their contents stay; failures
// are passed over. Returns the names of the files deleted.
std::vector<std::u16string> DeleteAllRecordingsIn(FileSystem& fs, const std::u16string& folder);

}  // namespace plx
