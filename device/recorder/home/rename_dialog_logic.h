// The Rename dialog: a new name for a recording of one folder, with ".WAV" added when it
// lacks it. A name that another file has is refused, so no recording is ever replaced.
#pragma once

#include <string>

#include "platform/fs.h"
#include "platform/msgbox.h"
#include "recorder/home/name_dialog_view.h"

namespace plx {

// The edit field takes at most this many characters.
inline constexpr int kRenameMaxLength = 20;

class RenameDialogLogic {
 public:
  // folder ends in a backslash; fs, messageBoxes and view outlive this object.
  RenameDialogLogic(FileSystem* fs, MessageBoxes* messageBoxes, NameDialogView* view,
                    std::u16string folder, std::u16string oldName);

  // When the dialog opens: the edit field is empty.
  void Open();
  void Ok();
  void Cancel();
  void Clear();
  void Help();

  // The name shown as the old name.
  const std::u16string& oldName() const { return oldName_; }
  // The name the recording has after the dialog: the new one after a rename, else the
  // old one.
  const std::u16string& name() const { return name_; }

 private:
  void Warn(const char16_t* text);

  FileSystem* fs_;
  MessageBoxes* messageBoxes_;
  NameDialogView* view_;
  std::u16string folder_;
  std::u16string oldName_;
  std::u16string name_;
};

}  // namespace plx
