// The small file-system object of the home screen and the file operations: finds the
// storage card and tests and changes files and folders. All paths are absolute.
#pragma once

#include <string>
#include <vector>

#include "platform/context.h"

namespace plx {

class StorageLocator {
 public:
  // platform gives the file system, the registry and the device's platform version, and
  // must outlive this object.
  explicit StorageLocator(const Platform& platform);

  // The folder name of the first storage card ("SD Card"), or empty when there is none.
  // Before platform version 5, folders listed as built-in storage in the registry
  // ("\Drivers\Builtin", each sub-key's "FolderName") are not cards and are passed over.
  std::u16string FindStorageCard();

  // The path exists and is a folder.
  bool IsDirectory(const std::u16string& path);
  // The path exists and is not a folder.
  bool IsFile(const std::u16string& path);
  // Searching folder + "\*.*" finds nothing.
  bool IsFolderEmpty(const std::u16string& folder);
  bool CreateFolder(const std::u16string& path);
  // The platform refuses a folder that is not empty.
  bool RemoveFolder(const std::u16string& path);
  bool DeleteRecording(const std::u16string& path);
  // Deletes every entry of the folder itself (no sub-folders) that is neither a folder nor
  // read-only and whose name ends in ".WAV" in any case; failures are ignored.
  void DeleteAllRecordings(const std::u16string& folder);

  // The built-in folder names found by the last FindStorageCard.
  const std::vector<std::u16string>& builtinFolders() const { return builtinFolders_; }

 private:
  void ReadBuiltinFolders();
  bool IsBuiltinFolder(const std::u16string& name) const;

  const Platform& platform_;
  std::vector<std::u16string> builtinFolders_;
};

}  // namespace plx
