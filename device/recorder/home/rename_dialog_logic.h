// The Rename dialog: a new name for a recording of one folder, with ".WAV" added when it
// lacks it. A name that another file has is refused, so no recording is ever replaced.
#pragma once

#include <string>

#include "recorder/home/name_dialog_logic.h"

namespace plx {

// The edit field takes at most this many characters.
inline constexpr int kRenameMaxLength = 20;

class RenameDialogLogic : public NameDialogLogic {
 public:
  // folder ends in a backslash; fs, messageBoxes and view outlive this object.
  RenameDialogLogic(FileSystem* fs, MessageBoxes* messageBoxes, NameDialogView* view,
                    std::u16string folder, std::u16string oldName);

  void Ok();
  void Cancel();
  using NameDialogLogic::Help;

  // The name shown as the old name.
  const std::u16string& oldName() const { return oldName_; }
  // The name the recording has after the dialog: the new one after a rename, else the
  // old one.
  const std::u16string& name() const { return name_; }

 private:
  std::u16string folder_;
  std::u16string oldName_;
  std::u16string name_;
};

}  // namespace plx
