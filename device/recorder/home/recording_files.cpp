/*
 * Answers questions about files and folders from their attributes or a search, and deletes a
 * folder's recordings. No state is kept, so each answer holds only for the moment of the call.
 */
#include "recorder/home/recording_files.h"

#include "recorder/home/file_name_rules.h"

namespace plx {
namespace {

std::u16string WithBackslash(const std::u16string& folder) {
  // Accepts a folder with or without the final backslash; an empty folder becomes a lone
  // backslash.
  return !folder.empty() && folder.back() == u'\\' ? folder : folder + u'\\';
}

}  // namespace

bool IsExistingFile(FileSystem& fs, const std::u16string& path) {
  FindData data;
  return fs.GetAttributes(path, &data) && (data.attributes & kAttributeDirectory) == 0;
}

bool IsExistingFolder(FileSystem& fs, const std::u16string& path) {
  FindData data;
  return fs.GetAttributes(path, &data) && (data.attributes & kAttributeDirectory) != 0;
}

bool IsEmptyFolder(FileSystem& fs, const std::u16string& folder) {
  return fs.Find(WithBackslash(folder) + u"*.*").empty();
}

std::vector<std::u16string> DeleteAllRecordingsIn(FileSystem& fs, const std::u16string& folder) {
  const std::u16string base = WithBackslash(folder);
  std::vector<std::u16string> deleted;
  for (const FindData& entry : fs.Find(base + u"*.*")) {
    // Either bit is enough to keep an entry: sub-folders and read-only files both stay.
    if (entry.attributes & (kAttributeDirectory | kAttributeReadOnly)) continue;
    if (!HasWavExtension(entry.name)) continue;
    if (fs.DeleteFile(base + entry.name)) deleted.push_back(entry.name);
  }
  return deleted;
}

}  // namespace plx
