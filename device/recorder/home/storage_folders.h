// The home screen's current folder and how it follows the user's choices in the storage
// box and the folder box, the folders opened in the recording list, and storage cards
// removed and inserted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/preferences_record.h"
#include "platform/context.h"
#include "recorder/home/storage_folder_list.h"
#include "recorder/home/storage_location.h"
#include "recorder/home/storage_locator.h"

namespace plx {

enum class BeepSound { kWarning, kInformation };

// What the folder logic asks of the home screen: its two boxes, its recording list and
// the folder operations. Called on the user-interface thread.
class StorageScreen {
 public:
  virtual ~StorageScreen() = default;
  // The storage box (items "Int Mem" and "SDCard", in StorageLocation order).
  virtual int StorageSelection() const = 0;
  virtual void SelectStorage(int item) = 0;
  // The folder box: replaces its items; selects one (without a notification).
  virtual void FillFolderBox(const std::vector<std::u16string>& items) = 0;
  virtual void SelectFolderItem(int item) = 0;
  // The recording list: filled anew for folder (which makes its first row current), or
  // given the focus.
  virtual void FillRecordingList(const std::u16string& folder) = 0;
  virtual void FocusRecordingList() = 0;
  // The Create Folder and Delete Folder operations.
  virtual void CreateFolder() = 0;
  virtual void DeleteFolder() = 0;
  virtual void Beep(BeepSound sound) = 0;
  // Lets a removed card settle before it is looked for again.
  virtual void Pause(unsigned milliseconds) = 0;
};

// The drive events of the shell's change notification (the message 0x8101).
inline constexpr std::uintptr_t kDriveRemovedEvent = 0x80;
inline constexpr std::uintptr_t kDriveAddedEvent = 0x100;

class StorageFolders {
 public:
  // platform gives the file system, the registry, the device's version and the message
  // boxes; preferences holds memoryLocation and currentFolder. All three outlive this.
  StorageFolders(const Platform& platform, PreferencesRecord* preferences, StorageScreen* screen);

  // When the home screen opens: makes the folder trees that are missing on the card and in
  // internal memory. A missing internal tree marks a first start.
  void EnsureRecordingFolders();
  // When the home screen opens, after EnsureRecordingFolders: the current folder from the
  // settings (or the default recording folder), the storage box, the folder list.
  void ChooseInitialFolder();
  // The folder list of the location of the current root, shown in the folder box.
  void BuildFolderList();
  // Selects the box item of the folder with that path and name; none found: no change.
  void SelectCurrentFolderInBox(const std::u16string& path, const std::u16string& name);
  // The user picked item of the storage box.
  void ChangeStorageLocation(int item);
  // The user picked item of the folder box.
  void ChooseFolder(int item);
  // A folder row of the recording list, named name, was opened.
  void EnterFolder(const std::u16string& name);
  // The shell's drive notification: event kDriveRemovedEvent or kDriveAddedEvent. The
  // home screen registers for these once, when it opens, and lets the registration go
  // when it closes; handling an event never registers again.
  void OnDriveChange(std::uintptr_t event);

  const std::u16string& currentFolder() const { return currentFolder_; }
  const std::u16string& root() const { return root_; }
  const std::vector<FolderEntry>& folderList() const { return folders_; }
  bool firstStart() const { return firstStart_; }
  StorageLocator& locator() { return locator_; }

 private:
  // Creates root\Parlivox Pers and root\Parlivox Pers\Record where they are missing.
  void EnsureTree(const std::u16string& volumeFolder);
  void SetLocation(StorageLocation location, const std::u16string& cardName);
  void ShowMessage(const char16_t* text, const char16_t* caption, unsigned flags);

  const Platform& platform_;
  PreferencesRecord* preferences_;
  StorageScreen* screen_;
  StorageLocator locator_;
  std::u16string currentFolder_;
  std::u16string root_;
  std::u16string volume_;  // the folder holding root_: "\" or "\" + card + "\"
  std::vector<FolderEntry> folders_;
  bool firstStart_ = false;
};

}  // namespace plx
