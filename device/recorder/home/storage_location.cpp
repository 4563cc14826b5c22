/*
 * Builds the recorder's folder paths by joining strings, each builder extending the one before it,
 * and takes such paths apart again; nothing here looks at the file system.
 */
#include "recorder/home/storage_location.h"

namespace plx {

std::u16string VolumeFolder(StorageLocation location, const std::u16string& cardName) {
  if (location == StorageLocation::StorageCard) return u"\\" + cardName + u"\\";
  return u"\\";
}

std::u16string RootFolder(StorageLocation location, const std::u16string& cardName) {
  return VolumeFolder(location, cardName) + kRootFolderName + u"\\";
}

std::u16string DefaultRecordingFolder(StorageLocation location, const std::u16string& cardName) {
  return RootFolder(location, cardName) + kDefaultFolderName + u"\\";
}

std::u16string WithoutTrailingBackslashes(const std::u16string& path) {
  // A path made only of backslashes, such as "\", has no other character to find and becomes
  // empty, as an empty path does.
  std::size_t end = path.find_last_not_of(u'\\');
  return end == std::u16string::npos ? std::u16string() : path.substr(0, end + 1);
}

std::u16string LastPathComponent(const std::u16string& path) {
  std::u16string trimmed = WithoutTrailingBackslashes(path);
  std::size_t slash = trimmed.find_last_of(u'\\');
  return slash == std::u16string::npos ? trimmed : trimmed.substr(slash + 1);
}

}  // namespace plx
