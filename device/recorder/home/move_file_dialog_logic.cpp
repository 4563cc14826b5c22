#include "recorder/home/move_file_dialog_logic.h"

#include "recorder/home/file_messages.h"

namespace plx {

MoveFileDialogLogic::MoveFileDialogLogic(FileSystem* fs, MessageBoxes* messageBoxes,
                                         NameDialogView* view, std::u16string sourceFolder,
                                         std::u16string fileName)
    : NameDialogLogic(fs, messageBoxes, view),
      sourceFolder_(std::move(sourceFolder)),
      fileName_(std::move(fileName)) {}

void MoveFileDialogLogic::Ok() {
  std::u16string destination = view_->EditText();
  if (!destination.empty() && destination.back() != u'\\') destination += u'\\';
  if (destination.empty()) {
    Warn(kEnterValidPathText);
    return;
  }
  // The platform confines the path to the device and refuses to replace a file; between
  // volumes it copies and deletes the source only once the copy is complete.
  if (!fs_->Move(sourceFolder_ + fileName_, destination + fileName_)) {
    Warn(kEnterValidPathText);
    return;
  }
  destination_ = destination;
  view_->End(kIdOk);
}

void MoveFileDialogLogic::Cancel() { view_->End(kIdCancel); }

}  // namespace plx
