// The Create Folder dialog: a new folder in the current folder.
#pragma once

#include <string>

#include "recorder/home/name_dialog_logic.h"

namespace plx {

// The edit field takes at most this many characters.
inline constexpr int kFolderNameMaxLength = 20;

class CreateFolderDialogLogic : public NameDialogLogic {
 public:
  // folder ends in a backslash; fs, messageBoxes and view outlive this object.
  CreateFolderDialogLogic(FileSystem* fs, MessageBoxes* messageBoxes, NameDialogView* view,
                          std::u16string folder);

  // Also forgets a name asked for before.
  void Open();
  void Ok();
  void Cancel();

  // The name the folder was asked for (trimmed); empty after Cancel.
  const std::u16string& name() const { return name_; }

 private:
  std::u16string folder_;
  std::u16string name_;
};

}  // namespace plx
