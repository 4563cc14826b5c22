#include "recorder/home/create_folder_dialog_logic.h"

#include "recorder/home/file_messages.h"
#include "recorder/home/file_name_rules.h"

namespace plx {

CreateFolderDialogLogic::CreateFolderDialogLogic(FileSystem* fs, MessageBoxes* messageBoxes,
                                                 NameDialogView* view, std::u16string folder)
    : fs_(fs), messageBoxes_(messageBoxes), view_(view), folder_(std::move(folder)) {}

void CreateFolderDialogLogic::Open() {
  name_.clear();
  view_->SetEditText(u"");
}

void CreateFolderDialogLogic::Ok() {
  name_ = TrimWhiteSpace(view_->EditText());
  if (name_.empty()) {
    Warn(kEnterFolderNameText);
    view_->FocusEdit();
    return;
  }
  // The dot keeps "." and ".." out as well as names that look like files.
  if (HasReservedFolderNameCharacter(name_)) {
    Warn(kFolderNameCharactersText);
    view_->FocusEdit();
    return;
  }
  if (!fs_->CreateDirectory(folder_ + name_)) Warn(kFolderNameExistsText);
  view_->End(kIdOk);
}

void CreateFolderDialogLogic::Cancel() {
  name_.clear();
  view_->End(kIdCancel);
}

void CreateFolderDialogLogic::Clear() { view_->SetEditText(u""); }

void CreateFolderDialogLogic::Warn(const char16_t* text) {
  messageBoxes_->Show(view_->MessageOwner(), text, kWarningCaption, kMbOk | kMbIconWarning);
}

}  // namespace plx
