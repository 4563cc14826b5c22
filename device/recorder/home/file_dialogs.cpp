/*
 * Connects the file dialogs' controls to the logic classes that make their decisions, and runs
 * each dialog modally. For the three name dialogs, NameDialog handles the window side and forwards
 * buttons to virtual methods; NameDialogWith passes those on to a Logic object, which calls back
 * through NameDialogView to read the field, set focus or end the dialog. File Information has no
 * logic class and fills its labels itself. The context is held by reference throughout, so it must
 * stay alive until the Run function returns.
 */
#include "recorder/home/file_dialogs.h"

#include <utility>

#include "recorder/home/create_folder_dialog_logic.h"
#include "recorder/home/file_dialog_ids.h"
#include "recorder/home/file_dialog_templates.h"
#include "recorder/home/file_information_texts.h"
#include "recorder/home/move_file_dialog_logic.h"
#include "recorder/home/rename_dialog_logic.h"

namespace plx {
namespace {

constexpr Color kStripBackground = Rgb(0, 0, 255);
constexpr Color kStripText = Rgb(255, 255, 255);

Font LabelFont(const Ui& ui, bool strip) {
  Font font;
  font.face = u"Aerial";
  font.bold = true;
  // Square screens use 18 for strip and labels alike; elsewhere the strip gets 16 and the labels
  // 14.
  font.height = IsSquareScreen(ui.screen()) ? 18 : (strip ? 16 : 14);
  return font;
}

// Takes any Window, so the name dialogs and File Information, which share no closer base, can both
// use it. A template without a strip is left alone.
void StyleStrip(Window& window) {
  if (Control* strip = window.Item(kStripControl)) {
    strip->SetFont(LabelFont(window.ui(), true));
    strip->SetColors(kStripText, kStripBackground);
  }
}

// The common part of the three name dialogs: one edit field, OK, Cancel, Clr and help.
class NameDialog : public Dialog, public NameDialogView {
 public:
  NameDialog(Ui& ui, int templateId, int editId, int maxLength, const FileDialogContext& context)
      : Dialog(ui, templateId), editId_(editId), maxLength_(maxLength), context_(context) {}

  // Without a home window the owner handle is 0.
  WindowHandle MessageOwner() const override { return context_.home ? context_.home->handle() : 0; }
  std::u16string EditText() const override { return ItemText(editId_); }
  void SetEditText(const std::u16string& text) override { SetItemText(editId_, text); }
  void FocusEdit() override { FocusItem(editId_); }
  void End(int result) override { EndDialog(result); }
  void ShowHelp() override {
    if (context_.showHelp) context_.showHelp();
  }

 protected:
  // Called once from OnInitDialog, when the controls exist. Each dialog fills its fixed label here
  // and opens its logic; doing so in the constructor would be too early.
  virtual void Opened() = 0;
  virtual void Ok() = 0;
  virtual void Cancel() = 0;
  virtual void Clear() = 0;
  // Optional, unlike the others: a dialog without help of its own does nothing on the help button.
  virtual void Help() {}

  bool OnInitDialog() override {
    StyleStrip(*this);
    // Create Folder has no upper label, hence the test for each item.
    for (int id : {kUpperLabel, kLowerLabel})
      if (Control* label = Item(id)) label->SetFont(LabelFont(ui(), false));
    // The limit is set before Opened, so it is already in force when the logic starts working with
    // the field.
    if (auto* edit = ItemAs<EditControl>(editId_)) edit->SetMaxLength(maxLength_);
    Opened();
    FocusEdit();
    // The input panel is raised after the edit field has the focus; a context without a shell
    // skips this.
    if (context_.shell) context_.shell->RaiseInputPanel(true);
    return true;
  }
  void OnCommand(int id, int code) override {
    switch (id) {
      case kOkButton:
        Ok();
        return;
      case kCancelButton:
        Cancel();
        return;
      case kClearButton:
        Clear();
        return;
      case kHelpButton:
        Help();
        return;
      default:
        Dialog::OnCommand(id, code);
    }
  }
  // The dialog's own OK and Cancel events take the same path as the two buttons, so the logic's
  // checks cannot be bypassed by closing the dialog another way.
  void OnOk() override { Ok(); }
  void OnCancel() override { Cancel(); }

  const FileDialogContext& context() const { return context_; }

 private:
  int editId_;
  int maxLength_;
  const FileDialogContext& context_;
};

// A name dialog whose buttons go to its decisions.
template <typename Logic>
class NameDialogWith : public NameDialog {
 public:
  // The NameDialog base is built before logic_, so the view pointer handed over refers to a
  // constructed base. The trailing arguments are forwarded as they come, usually the folder
  // followed by a file name.
  template <typename... LogicArgs>
  NameDialogWith(Ui& ui, int dialogId, int editId, int maxLength, const FileDialogContext& context,
                 LogicArgs&&... args)
      : NameDialog(ui, dialogId, editId, maxLength, context),
        logic_(context.fs, context.messageBoxes, this, std::forward<LogicArgs>(args)...) {}

 protected:
  void Ok() override { logic_.Ok(); }
  void Cancel() override { logic_.Cancel(); }
  void Clear() override { logic_.Clear(); }
  void Help() override {
    // Resolved at compile time: a Logic that has no Help() still compiles, and its help button
    // then does nothing.
    if constexpr (requires { logic_.Help(); }) logic_.Help();
  }

  Logic logic_;
};

class RenameDialog : public NameDialogWith<RenameDialogLogic> {
 public:
  RenameDialog(Ui& ui, const FileDialogContext& context, const std::u16string& folder,
               const std::u16string& oldName)
      : NameDialogWith(ui, kRenameDialogId, kNameEdit, kRenameMaxLength, context, folder, oldName) {
  }
  const std::u16string& name() const { return logic_.name(); }

 protected:
  void Opened() override {
    // The upper name label shows the old name, while the edit field is left to the logic.
    SetItemText(kNameControl, logic_.oldName());
    logic_.Open();
  }
};

class MoveFileDialog : public NameDialogWith<MoveFileDialogLogic> {
 public:
  MoveFileDialog(Ui& ui, const FileDialogContext& context, const std::u16string& folder,
                 const std::u16string& fileName)
      : NameDialogWith(ui, kMoveFileDialogId, kNameEdit, kMoveDestinationMaxLength, context, folder,
                       fileName) {}
  const std::u16string& destination() const { return logic_.destination(); }

 protected:
  void Opened() override {
    // The same label shows the folder the file comes from in this dialog.
    SetItemText(kNameControl, logic_.sourceFolder());
    logic_.Open();
  }
};

class CreateFolderDialog : public NameDialogWith<CreateFolderDialogLogic> {
 public:
  CreateFolderDialog(Ui& ui, const FileDialogContext& context, const std::u16string& folder)
      : NameDialogWith(ui, kCreateFolderDialogId, kFolderNameEdit, kFolderNameMaxLength, context,
                       folder) {}

 protected:
  void Opened() override { logic_.Open(); }
};

// Read-only dialog: the texts are worked out once at opening and OK is the one button it creates.
class FileInformationDialog : public Dialog {
 public:
  FileInformationDialog(Ui& ui, const FileDialogContext& context, std::u16string folder,
                        std::u16string fileName)
      : Dialog(ui, kFileInformationDialogId),
        context_(context),
        folder_(std::move(folder)),
        fileName_(std::move(fileName)) {}

 protected:
  bool OnInitDialog() override {
    StyleStrip(*this);
    if (Control* name = Item(kNameControl)) name->SetFont(LabelFont(ui(), false));
    SetItemText(kNameControl, fileName_);
    // The file system is dereferenced without a test, so context.fs must be set. The folder and
    // name are joined as they are, which requires folder_ to end in a separator.
    const FileInformationLines lines = FileInformationTexts(*context_.fs, folder_ + fileName_);
    SetItemText(kSizeLineControl, lines.sizeLine);
    SetItemText(kFormatLineControl, lines.formatLine);
    ShowMenuBar(false);

    // 31 pixels plus the keypad graphic above the bottom of the screen.
    const int top =
        ScreenToClient(Point{0, ui().screen().screenHeight}).y - 31 - context_.keypadHeight;
    CreateItem({ControlKind::kButton, kOkButton, u"OK", Rect::At(5, top, 50, 24), 0});
    // The button is not in the template, so it can take the focus only after CreateItem.
    FocusItem(kOkButton);
    return true;
  }
  void OnCommand(int id, int code) override {
    if (id == kOkButton) {
      EndDialog(kIdOk);
      return;
    }
    Dialog::OnCommand(id, code);
  }

 private:
  const FileDialogContext& context_;
  std::u16string folder_;
  std::u16string fileName_;
};

}  // namespace

// The name is copied out on every result, Cancel included, so callers should look at the returned
// code before using it. The copy is needed because name() refers to a string inside the dialog,
// which is gone after the return.
int RunRenameDialog(Ui& ui, const FileDialogContext& context, const std::u16string& folder,
                    const std::u16string& oldName, std::u16string* name) {
  RenameDialog dialog(ui, context, folder, oldName);
  const int result = dialog.DoModal(context.home);
  *name = dialog.name();
  return result;
}

// Works like RunRenameDialog: destination is written whatever the result and must not be null.
int RunMoveFileDialog(Ui& ui, const FileDialogContext& context, const std::u16string& folder,
                      const std::u16string& fileName, std::u16string* destination) {
  MoveFileDialog dialog(ui, context, folder, fileName);
  const int result = dialog.DoModal(context.home);
  *destination = dialog.destination();
  return result;
}

// Returns only the dialog's result; the logic has already asked for the folder to be created by
// the time this returns kIdOk.
int RunCreateFolderDialog(Ui& ui, const FileDialogContext& context, const std::u16string& folder) {
  CreateFolderDialog dialog(ui, context, folder);
  return dialog.DoModal(context.home);
}

void RunFileInformationDialog(Ui& ui, const FileDialogContext& context,
                              const std::u16string& folder, const std::u16string& fileName) {
  FileInformationDialog dialog(ui, context, folder, fileName);
  dialog.DoModal(context.home);
}

}  // namespace plx
