#include "recorder/home/rename_dialog_logic.h"

#include "recorder/home/file_messages.h"
#include "recorder/home/file_name_rules.h"

namespace plx {

RenameDialogLogic::RenameDialogLogic(FileSystem* fs, MessageBoxes* messageBoxes,
                                     NameDialogView* view, std::u16string folder,
                                     std::u16string oldName)
    : NameDialogLogic(fs, messageBoxes, view),
      folder_(std::move(folder)),
      oldName_(std::move(oldName)),
      name_(oldName_) {}

void RenameDialogLogic::Ok() {
  const std::u16string typed = view_->EditText();
  if (typed.empty()) {
    Warn(kEnterNewFileNameText);
    return;
  }
  if (HasReservedFileNameCharacter(typed)) {
    WarnAndFocus(kFileNameCharactersText);
    return;
  }
  const std::u16string newName = WithWavExtension(typed);
  // The platform's move never replaces a file, so a taken name fails here and both
  // recordings keep their names and contents.
  if (fs_->Move(folder_ + oldName_, folder_ + newName)) {
    name_ = newName;
  } else {
    Warn(kFileNameExistsText);
    name_ = oldName_;
  }
  view_->End(kIdOk);
}

void RenameDialogLogic::Cancel() {
  name_ = oldName_;
  view_->End(kIdCancel);
}

}  // namespace plx
