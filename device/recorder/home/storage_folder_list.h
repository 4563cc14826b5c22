// The recording folders of one storage location as the folder box offers them: the root
// folder "Parlivox Pers" and every folder below it, depth first, each indented by one blank
// per level.
#pragma once

#include <string>
#include <vector>

namespace plx {

class FileSystem;

struct FolderEntry {
  std::u16string parentPath;   // the folder holding this one, ending in a backslash
  std::u16string name;         // the folder's own name
  std::u16string displayName;  // name after one blank per level below the root folder
  int index = 0;               // place in the list and in the folder box; 0 is the root

  // parentPath + name + "\".
  std::u16string Path() const { return parentPath + name + u"\\"; }
};

// The three fixed items after the folders.
inline constexpr char16_t kFolderBoxSeparator[] = u"--------------------------";
inline constexpr char16_t kCreateFolderItem[] = u"Create Folder...";
inline constexpr char16_t kDeleteFolderItem[] = u"Delete Folder...";

// The root folder (in volumeFolder, "\" or "\SD Card\") and every folder below it, found
// by searching each folder with "*.*" and taken in the order the file system returns them;
// a folder's sub-folders follow it before its next sibling.
std::vector<FolderEntry> BuildFolderList(FileSystem& fs, const std::u16string& volumeFolder);

// The folder box's items: the display names in list order, then the three fixed items.
std::vector<std::u16string> FolderBoxItems(const std::vector<FolderEntry>& folders);

// The index of the first entry whose path equals path and whose name equals name (both
// compared exactly), or -1.
int FindFolderEntry(const std::vector<FolderEntry>& folders, const std::u16string& path,
                    const std::u16string& name);

}  // namespace plx
