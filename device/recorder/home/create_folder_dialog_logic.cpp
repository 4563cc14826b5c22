/*
 * Decides what the Create Folder dialog's buttons do, reaching the screen only through view_ and
 * the disk through fs_. Ok checks the trimmed text and returns early on a refused name, so the
 * dialog stays open for another try; an accepted name goes to CreateDirectory and the dialog ends.
 */
#include "recorder/home/create_folder_dialog_logic.h"

#include "recorder/home/file_messages.h"
#include "recorder/home/file_name_rules.h"

namespace plx {

CreateFolderDialogLogic::CreateFolderDialogLogic(FileSystem* fs, MessageBoxes* messageBoxes,
                                                 NameDialogView* view, std::u16string folder)
    : NameDialogLogic(fs, messageBoxes, view), folder_(std::move(folder)) {}

void CreateFolderDialogLogic::Open() {
  name_.clear();
  NameDialogLogic::Open();
}

void CreateFolderDialogLogic::Ok() {
  // name_ is set before the checks, so it can hold a refused name until the next Ok or Cancel. "
  // Notes " becomes "Notes", and blanks alone count as empty.
  name_ = TrimWhiteSpace(view_->EditText());
  if (name_.empty()) {
    WarnAndFocus(kEnterFolderNameText);
    return;
  }
  // The dot keeps "." and ".." out as well as names that look like files.
  if (HasReservedFolderNameCharacter(name_)) {
    WarnAndFocus(kFolderNameCharactersText);
    return;
  }
  if (!fs_->CreateDirectory(folder_ + name_)) Warn(kFolderNameExistsText);
  view_->End(kIdOk);
}

void CreateFolderDialogLogic::Cancel() {
  name_.clear();
  view_->End(kIdCancel);
}

}  // namespace plx
