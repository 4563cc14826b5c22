/*
 * Carries out the home screen's file and folder commands through the FileOperationsScreen
 * interface, so it touches no control itself. A command reads the selected row, checks the path
 * behind it, asks or runs a dialog, and then changes the file system or lets the dialog do so.
 * Alarms are addressed by row index, so they are dropped or moved before the list is filled anew;
 * afterwards the same index may stand for another recording.
 */
#include "recorder/home/file_operations.h"

#include <algorithm>
#include <vector>

#include "recorder/home/file_messages.h"
#include "recorder/home/file_name_rules.h"
#include "recorder/home/recording_files.h"

namespace plx {

FileOperations::FileOperations(const Platform& platform, FileOperationsScreen* screen,
                               RecordingAlarms* alarms)
    : fs_(&platform.fs.get()),
      messageBoxes_(&platform.messageBoxes.get()),
      screen_(screen),
      alarms_(alarms) {}

std::u16string FileOperations::SelectedName() const {
  const int row = screen_->SelectedRow();
  return row < 0 ? std::u16string() : screen_->RowText(row);
}

std::u16string FileOperations::SelectedPath() const {
  if (screen_->SelectedRow() < 0) return {};
  return screen_->CurrentFolder() + SelectedName();
}

int FileOperations::Ask(const std::u16string& text) {
  return messageBoxes_->Show(screen_->HomeWindow(), text, kFileManagementCaption,
                             kMbOkCancel | kMbIconQuestion);
}

void FileOperations::Tell(const char16_t* text, const char16_t* caption, unsigned icon) {
  messageBoxes_->Show(screen_->HomeWindow(), text, caption, kMbOk | icon);
}

// With five rows, deleting the one at index 4 leaves four, and min(4, 3) makes index 3 current. An
// emptied list passes -1, which stands for no row.
void FileOperations::FillKeepingRow(int row) {
  screen_->FillRecordingList();
  // Measured on the refreshed list: when the delete was refused the row is still there.
  screen_->SetCurrentRow(std::min(row, screen_->RowCount() - 1));
}

void FileOperations::DeleteRecordingOfRow(int row, const std::u16string& path) {
  // The alarm goes only when the file really went, and before the refill, while row still means
  // the deleted recording.
  if (fs_->DeleteFile(path)) alarms_->DropAlarm(row);
  FillKeepingRow(row);
  alarms_->Reschedule();
}

// Takes files only: a folder row gets the same message as no selection, whereas DeleteSelected
// passes it on to DeleteFolderCommand.
void FileOperations::DeleteFileCommand() {
  const int row = screen_->SelectedRow();
  const std::u16string path = SelectedPath();
  if (row < 0 || !IsExistingFile(*fs_, path)) {
    Tell(kFirstSelectFileText, kFileManagementCaption);
  } else if (Ask(kDeleteFileQuestion + SelectedName()) == kIdOk) {
    DeleteRecordingOfRow(row, path);
  }
  screen_->SendTap();
  screen_->FocusList();
}

void FileOperations::DeleteSelected() {
  const int row = screen_->SelectedRow();
  if (row < 0) {
    Tell(kSelectFileText, kFileManagementCaption);
  } else if (const std::u16string path = SelectedPath(); IsExistingFolder(*fs_, path)) {
    // DeleteFolderCommand checks the row again, asks its own question and ends with the tap and
    // the focus, hence the early return.
    DeleteFolderCommand();
    return;
  } else if (IsExistingFile(*fs_, path)) {
    if (Ask(kDeleteFileQuestion + SelectedName() + u"?") == kIdOk) DeleteRecordingOfRow(row, path);
  }
  screen_->FocusList();
}

void FileOperations::DeleteAllFiles() {
  if (screen_->RowCount() == 0) {
    Tell(kNoFilesText, kFileManagementCaption);
  } else if (Ask(kDeleteAllQuestion) == kIdOk) {
    const std::u16string folder = screen_->CurrentFolder();
    // Gives the names that were really deleted. They are matched against the row texts of the list
    // as it still stands, so the refill has to wait until the loop is done.
    const std::vector<std::u16string> deleted = DeleteAllRecordingsIn(*fs_, folder);
    // Only the rows whose recordings were deleted here lose their alarms; a card that went
    // away meanwhile takes none with it.
    for (int row = 0; row < screen_->RowCount(); ++row) {
      if (std::find(deleted.begin(), deleted.end(), screen_->RowText(row)) != deleted.end())
        alarms_->DropAlarm(row);
    }
    screen_->FillRecordingList();
    alarms_->Reschedule();
  }
  screen_->SendTap();
  screen_->FocusList();
}

void FileOperations::RenameFile() {
  const int row = screen_->SelectedRow();
  if (row < 0 || !IsExistingFile(*fs_, SelectedPath())) {
    Tell(kRenameFirstSelectFileText, kFileManagementCaption);
  } else {
    const std::u16string oldName = SelectedName();
    screen_->SetActiveFolder(screen_->CurrentFolder());
    // Preset to the old name, so a dialog that leaves the name alone hands FollowRename an
    // unchanged one.
    std::u16string name = oldName;
    const int result = screen_->RunRenameDialog(oldName, &name);
    screen_->MakeFullScreen();
    // Called whatever the dialog returned, since name holds what the recording is called
    // afterwards. It comes before the refill, which may sort the renamed file to another row.
    alarms_->FollowRename(row, name);
    if (result == kIdOk) screen_->FillRecordingList();
  }
  screen_->SendTap();
  screen_->FocusList();
}

void FileOperations::MoveFile() {
  const int row = screen_->SelectedRow();
  if (row < 0 || !IsExistingFile(*fs_, SelectedPath())) {
    Tell(kMoveFirstSelectFileText, kWarningCaption, kMbIconWarning);
  } else {
    screen_->SetActiveFolder(screen_->CurrentFolder());
    std::u16string destination;
    if (screen_->RunMoveFileDialog(SelectedName(), &destination) == kIdOk) {
      // The row still stands for the moved recording here; after the refill it no longer does.
      alarms_->FollowMove(row, destination);
      screen_->FillRecordingList();
      screen_->SetCurrentRow(row);
    }
  }
  screen_->SendTap();
}

void FileOperations::RebuildFolderBox() {
  // Read before BuildFolderList replaces the items. The box indents its items with blanks, so they
  // are stripped before the name is used to find the item again.
  const std::u16string selected = screen_->FolderBoxSelection();
  screen_->BuildFolderList();
  screen_->SelectCurrentFolderInBox(screen_->CurrentFolder(), WithoutLeadingBlanks(selected));
}

void FileOperations::CreateFolderCommand() {
  screen_->SetActiveFolder(screen_->CurrentFolder());
  const int result = screen_->RunCreateFolderDialog();
  screen_->SendTap();
  if (result == kIdOk) {
    RebuildFolderBox();
    screen_->FillRecordingList();
  }
  screen_->FocusList();
}

// The order of the checks decides the message: a Record folder with something in it is reported as
// not empty, and only an empty one reaches the protection check. RemoveDirectory is thus called
// only for a folder found empty, not protected and confirmed by the user.
void FileOperations::DeleteFolderCommand() {
  const int row = screen_->SelectedRow();
  const std::u16string path = SelectedPath();
  const std::u16string name = SelectedName();
  if (row < 0 || !IsExistingFolder(*fs_, path)) {
    Tell(kFirstSelectFolderText, kFileManagementCaption);
  } else if (!IsEmptyFolder(*fs_, path)) {
    Tell(kFolderNotEmptyText, kWarningCaption, kMbIconWarning);
  } else if (IsProtectedRecordFolder(screen_->CurrentFolder(), name)) {
    Tell(kRecordFolderProtectedText, kFileManagementCaption, kMbIconWarning);
  } else if (Ask(kDeleteFolderQuestion + name + u"?") == kIdOk) {
    // The result is not needed: FillKeepingRow counts the rows of the refreshed list, so a refused
    // removal simply leaves the row current.
    fs_->RemoveDirectory(path);
    RebuildFolderBox();
    FillKeepingRow(row);
  }
  screen_->SendTap();
  screen_->FocusList();
}

}  // namespace plx
