// What the Rename, Move File and Create Folder dialogs' logic has in common: the platform
// services it works with, its one edit field, its warnings and its help. Each dialog adds
// its own OK and Cancel, with its own rules and messages.
#pragma once

#include <string>

#include "platform/fs.h"
#include "platform/msgbox.h"
#include "recorder/home/name_dialog_view.h"

namespace plx {

class NameDialogLogic {
 public:
  // When the dialog opens: the edit field is empty.
  void Open();
  // Empties the edit field.
  void Clear();

 protected:
  // fs, messageBoxes and view outlive this object.
  NameDialogLogic(FileSystem* fs, MessageBoxes* messageBoxes, NameDialogView* view);
  ~NameDialogLogic() = default;

  // The help screen; a dialog that has a Help button makes it public.
  void Help();
  // A warning box over the dialog, captioned "Warning".
  void Warn(const char16_t* text);
  // A warning, then the edit field has the focus again for the user to correct it.
  void WarnAndFocus(const char16_t* text);

  FileSystem* fs_;
  MessageBoxes* messageBoxes_;
  NameDialogView* view_;
};

}  // namespace plx
