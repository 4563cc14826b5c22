#include "recorder/home/storage_folder_list.h"

#include "platform/fs.h"
#include "recorder/home/storage_location.h"

namespace plx {
namespace {

// A folder whose sub-folders are being listed, and the next of its entries to look at.
struct Walk {
  std::u16string path;  // ending in a backslash
  int level = 0;        // of the folder's sub-folders below the root folder
  std::vector<FindData> entries;
  std::size_t next = 0;
};

}  // namespace

std::vector<FolderEntry> BuildFolderList(FileSystem& fs, const std::u16string& volumeFolder) {
  std::vector<FolderEntry> folders;
  folders.push_back({volumeFolder, kRootFolderName, kRootFolderName, 0});

  // Depth first without recursion, so a deep tree cannot exhaust the stack.
  std::vector<Walk> stack;
  std::u16string rootPath = folders.front().Path();
  stack.push_back({rootPath, 1, fs.Find(rootPath + u"*.*"), 0});
  while (!stack.empty()) {
    Walk& top = stack.back();
    if (top.next == top.entries.size()) {
      stack.pop_back();
      continue;
    }
    const FindData& entry = top.entries[top.next++];
    if (!(entry.attributes & kAttributeDirectory)) continue;
    FolderEntry folder{top.path, entry.name, std::u16string(top.level, u' ') + entry.name,
                       static_cast<int>(folders.size())};
    std::u16string path = folder.Path();
    int level = top.level + 1;
    folders.push_back(std::move(folder));
    stack.push_back({path, level, fs.Find(path + u"*.*"), 0});  // invalidates top
  }
  return folders;
}

std::vector<std::u16string> FolderBoxItems(const std::vector<FolderEntry>& folders) {
  std::vector<std::u16string> items;
  items.reserve(folders.size() + 3);
  for (const FolderEntry& folder : folders) items.push_back(folder.displayName);
  items.push_back(kFolderBoxSeparator);
  items.push_back(kCreateFolderItem);
  items.push_back(kDeleteFolderItem);
  return items;
}

int FindFolderEntry(const std::vector<FolderEntry>& folders, const std::u16string& path,
                    const std::u16string& name) {
  for (const FolderEntry& folder : folders)
    if (folder.name == name && folder.Path() == path) return folder.index;
  return -1;
}

}  // namespace plx
