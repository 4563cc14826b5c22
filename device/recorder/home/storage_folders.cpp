/*
 * Keeps the storage box, the folder box, the stored location and the recording list in step as the
 * user changes folder or a card comes and goes. SetLocation sets the volume and its root,
 * BuildFolderList rescans that volume into folders_, and the current folder is then looked up
 * there to select its item. EnsureRecordingFolders belongs before ChooseInitialFolder, which reads
 * the firstStart_ it sets and scans the tree it creates.
 */
#include "recorder/home/storage_folders.h"

#include "common/app_name.h"
#include "platform/msgbox.h"
#include "platform/text.h"

namespace plx {
namespace {

constexpr char16_t kCardMissingAtStart[] = u"SdCard not present!";
constexpr char16_t kInsertCard[] = u"Please Insert SD Card";
constexpr char16_t kCardNotFound[] = u"SD card not found.";
constexpr char16_t kWarningCaption[] = u"Warning";
constexpr unsigned kCardSettleMs = 1000;

// path lies in the folder (both compared ignoring case, as the file system does).
bool IsInside(const std::u16string& path, const std::u16string& folder) {
  // A plain prefix test, so both paths need their closing backslash: without it "\Music2" would
  // count as inside "\Music". A folder counts as inside itself.
  return path.size() >= folder.size() &&
         EqualIgnoringCase(std::u16string_view(path).substr(0, folder.size()), folder);
}

}  // namespace

StorageFolders::StorageFolders(const Platform& platform, PreferencesRecord* preferences,
                               StorageScreen* screen)
    : platform_(platform),
      preferences_(preferences),
      screen_(screen),
      locator_(platform),
      root_(RootFolder(StorageLocation::InternalMemory, {})),
      volume_(VolumeFolder(StorageLocation::InternalMemory, {})) {}

// The root folder comes first because the default folder is created within it. Folders already
// there are left alone, so repeated calls do no harm.
void StorageFolders::EnsureTree(const std::u16string& volumeFolder) {
  std::u16string rootPath = volumeFolder + kRootFolderName;
  std::u16string recordPath = rootPath + u"\\" + kDefaultFolderName;
  // Failures (a write-protected or full card) are left to show as an empty list.
  if (!locator_.IsDirectory(rootPath)) locator_.CreateFolder(rootPath);
  if (!locator_.IsDirectory(recordPath)) locator_.CreateFolder(recordPath);
}

void StorageFolders::EnsureRecordingFolders() {
  std::u16string card = locator_.FindStorageCard();
  if (!card.empty()) EnsureTree(VolumeFolder(StorageLocation::StorageCard, card));
  // Must be read before the next call creates this folder; afterwards a first start would look
  // like any other.
  firstStart_ = !locator_.IsDirectory(std::u16string(u"\\") + kRootFolderName);
  EnsureTree(VolumeFolder(StorageLocation::InternalMemory, {}));
}

// Changes the location only: currentFolder_ and folders_ still describe the old volume until the
// caller renews them.
void StorageFolders::SetLocation(StorageLocation location, const std::u16string& cardName) {
  preferences_->memoryLocation = static_cast<std::int32_t>(location);
  volume_ = VolumeFolder(location, cardName);
  root_ = RootFolder(location, cardName);
}

void StorageFolders::ChooseInitialFolder() {
  std::u16string card = locator_.FindStorageCard();
  bool wantsCard =
      preferences_->memoryLocation == static_cast<std::int32_t>(StorageLocation::StorageCard);
  if (wantsCard && !card.empty()) {
    screen_->SelectStorage(static_cast<int>(StorageLocation::StorageCard));
    SetLocation(StorageLocation::StorageCard, card);
  } else {
    // On a first start the switch to internal memory happens without a message.
    if (wantsCard && !firstStart_) ShowMessage(kCardMissingAtStart, kRecorderName, kMbOk);
    screen_->SelectStorage(static_cast<int>(StorageLocation::InternalMemory));
    SetLocation(StorageLocation::InternalMemory, {});
  }

  // The stored folder is kept while it exists and lies in the tree the storage box shows;
  // a folder elsewhere would list one volume while the box names the other.
  std::u16string stored = WithoutTrailingBackslashes(preferences_->currentFolder);
  if (!stored.empty() && locator_.IsDirectory(stored) && IsInside(stored + u"\\", root_))
    currentFolder_ = stored + u"\\";
  else
    currentFolder_ = root_ + kDefaultFolderName + u"\\";

  BuildFolderList();
  SelectCurrentFolderInBox(currentFolder_, LastPathComponent(currentFolder_));
}

void StorageFolders::BuildFolderList() {
  // The qualifier is needed because the member function of the same name hides the free one. Box
  // items are made from the same list, so an item number below the folder count is also an index
  // into folders_.
  folders_ = plx::BuildFolderList(*platform_.fs, volume_);
  screen_->FillFolderBox(FolderBoxItems(folders_));
}

void StorageFolders::SelectCurrentFolderInBox(const std::u16string& path,
                                              const std::u16string& name) {
  int index = FindFolderEntry(folders_, path, name);
  // A folder missing from the list leaves the box's selection as it was.
  if (index >= 0) screen_->SelectFolderItem(index);
}

void StorageFolders::ChangeStorageLocation(int item) {
  if (item == static_cast<int>(StorageLocation::InternalMemory)) {
    screen_->Beep(BeepSound::kWarning);
    SetLocation(StorageLocation::InternalMemory, {});
  } else if (item == static_cast<int>(StorageLocation::StorageCard)) {
    std::u16string card = locator_.FindStorageCard();
    if (card.empty()) {
      ShowMessage(kInsertCard, kWarningCaption, kMbOk | kMbIconWarning);
      screen_->SelectStorage(static_cast<int>(StorageLocation::InternalMemory));
      return;
    }
    screen_->Beep(BeepSound::kWarning);
    SetLocation(StorageLocation::StorageCard, card);
    // A card put in after the program started has not been through EnsureRecordingFolders, so its
    // folders are created here, before the scan that lists them.
    EnsureTree(volume_);
  } else {
    return;
  }
  currentFolder_ = root_ + kDefaultFolderName + u"\\";
  BuildFolderList();
  SelectCurrentFolderInBox(currentFolder_, kDefaultFolderName);
  screen_->FillRecordingList(currentFolder_);
}

// The box holds the folders, then a separator, "Create Folder..." and "Delete Folder...". With 4
// folders, items 0 to 3 are folders, 4 is the separator, 5 creates and 6 deletes.
void StorageFolders::ChooseFolder(int item) {
  int folderCount = static_cast<int>(folders_.size());
  if (item >= 0 && item < folderCount) {
    currentFolder_ = folders_[item].Path();
    screen_->SelectFolderItem(item);
    screen_->FillRecordingList(currentFolder_);
    return;
  }
  if (item == folderCount + 1) {
    screen_->CreateFolder();
  } else if (item == folderCount + 2) {
    screen_->DeleteFolder();
  } else if (item != folderCount) {
    return;  // not an item of the box
  }
  // The separator and the two commands are not folders, so the box is set back to the current
  // folder, which is read only after the command has returned.
  SelectCurrentFolderInBox(currentFolder_, LastPathComponent(currentFolder_));
  screen_->FocusRecordingList();
}

// Expects the name of a direct sub-folder of the current folder. The folder list is not rescanned,
// so a folder created since the last scan is listed but not selected in the box.
void StorageFolders::EnterFolder(const std::u16string& name) {
  currentFolder_ += name + u"\\";
  SelectCurrentFolderInBox(currentFolder_, name);
  screen_->FillRecordingList(currentFolder_);
}

// An added card only sounds a beep and the location stays. A removed one matters only while the
// storage box shows the card.
void StorageFolders::OnDriveChange(std::uintptr_t event) {
  if (event == kDriveAddedEvent) {
    screen_->Beep(BeepSound::kWarning);
    return;
  }
  if (event != kDriveRemovedEvent) return;
  screen_->Beep(BeepSound::kInformation);
  // The wait comes before the search for a card, so that the search does not run at the very
  // moment of the event.
  screen_->Pause(kCardSettleMs);
  if (screen_->StorageSelection() != static_cast<int>(StorageLocation::StorageCard)) return;
  // The card shown is gone when no card is left, or when the first card is now another one.
  std::u16string card = locator_.FindStorageCard();
  // The same root still being found means that the card shown is still there, and nothing changes.
  if (!card.empty() && EqualIgnoringCase(RootFolder(StorageLocation::StorageCard, card), root_))
    return;
  ShowMessage(kCardNotFound, kWarningCaption, kMbOk);
  screen_->SelectStorage(static_cast<int>(StorageLocation::InternalMemory));
  // ChangeStorageLocation does not move the storage box when given internal memory, hence the
  // separate selection before it. It then resets the current folder to the default one and refills
  // the list.
  ChangeStorageLocation(static_cast<int>(StorageLocation::InternalMemory));
}

void StorageFolders::ShowMessage(const char16_t* text, const char16_t* caption, unsigned flags) {
  platform_.messageBoxes->Show(0, text, caption, flags);
}

}  // namespace plx
