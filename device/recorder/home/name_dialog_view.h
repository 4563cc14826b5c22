// What the Rename, Move File and Create Folder dialogs' logic asks of the dialog: its one
// edit field, its end, the help screen. The dialogs implement it with their controls;
// tests with a recorder. User-interface thread.
#pragma once

#include <string>

#include "platform/msgbox.h"

namespace plx {

class NameDialogView {
 public:
  virtual ~NameDialogView() = default;
  // The owner of the dialog's message boxes (the home window).
  virtual WindowHandle MessageOwner() const = 0;
  virtual std::u16string EditText() const = 0;
  virtual void SetEditText(const std::u16string& text) = 0;
  virtual void FocusEdit() = 0;
  // Ends the modal dialog with kIdOk or kIdCancel.
  virtual void End(int result) = 0;
  // The help and tutorial screen in its help form.
  virtual void ShowHelp() = 0;
};

}  // namespace plx
