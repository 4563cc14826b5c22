/*
 * Provides the edit field, warning and help steps shared by the name dialogs, passing each on to
 * the view or the message boxes.
 */
#include "recorder/home/name_dialog_logic.h"

#include "recorder/home/file_messages.h"

namespace plx {

NameDialogLogic::NameDialogLogic(FileSystem* fs, MessageBoxes* messageBoxes, NameDialogView* view)
    : fs_(fs), messageBoxes_(messageBoxes), view_(view) {}

void NameDialogLogic::Open() { view_->SetEditText(u""); }

void NameDialogLogic::Clear() { view_->SetEditText(u""); }

void NameDialogLogic::Help() { view_->ShowHelp(); }

void NameDialogLogic::Warn(const char16_t* text) {
  messageBoxes_->Show(view_->MessageOwner(), text, kWarningCaption, kMbOk | kMbIconWarning);
}

void NameDialogLogic::WarnAndFocus(const char16_t* text) {
  Warn(text);
  // Comes after the warning has been shown, so the focus ends in the edit field.
  view_->FocusEdit();
}

}  // namespace plx
