/*
 * Puts the Button Setup screen on a dialog and leaves its decisions to ButtonSetupLogic. Clicks
 * arrive in OnCommand and go to the logic, which answers through the ButtonSetupView methods with
 * names, check marks and pressed tabs. Both work on the caller's records, so OK has only to store
 * them.
 */
#include "recorder/shell/button_setup_dialog.h"

#include <string>

#include "platform/keys.h"
#include "recorder/shell/button_assignments_store.h"
#include "recorder/shell/button_setup_logic.h"
#include "recorder/shell/settings_screen_ids.h"
#include "recorder/shell/settings_screen_layout.h"
#include "recorder/shell/settings_screen_window.h"

namespace plx {
namespace {

using namespace settings;

// Indexed by ScreenMode, so the order has to stay Home, Idle, Record, Playback.
constexpr const char16_t* kTabNames[kScreenModeCount] = {u"Home tab", u"Idle tab", u"Record tab",
                                                         u"Playback tab"};

// The view is a private base, so outside this class only the logic, which is handed *this, reaches
// those methods. The platform, records, device and hooks are held by reference and must outlive
// the dialog.
class ButtonSetupDialog : public Dialog, private ButtonSetupView {
 public:
  // The logic receives *this while the dialog is still under construction. That works because its
  // constructor only stores the reference; the first view call comes from Open in OnInitDialog.
  ButtonSetupDialog(const WindowPlatform& platform, ButtonRecords& records,
                    const DeviceProfile& device, bool hasPhone, const SettingsScreenHooks& hooks)
      : Dialog(*platform.ui, kButtonSetupDialogId),
        platform_(platform),
        records_(records),
        hooks_(hooks),
        layout_(LayoutButtonSetup(platform.ui->screen().screenWidth,
                                  platform.ui->screen().screenHeight)),
        logic_(records, device, hasPhone, *this) {}

 protected:
  bool OnInitDialog() override {
    MakeSettingsScreenFullScreen(platform_, *this);
    const DeviceInfo& screen = ui().screen();
    TakeTemplatePositions(*this,
                          ButtonSetupPositionsTemplate(screen.screenWidth, screen.screenHeight));
    for (int m = 0; m < kScreenModeCount; ++m) {
      // Each mode has two consecutive bitmaps, normal and pressed: Record, mode 2, uses
      // kFirstTabBitmap + 4 and + 5.
      AddImageButton(*this, layout_, TabOfMode(static_cast<ScreenMode>(m)), kFirstTabBitmap + 2 * m,
                     kFirstTabBitmap + 2 * m + 1, kTabNames[m]);
    }
    for (const ButtonSetupRow& row : ButtonSetupRows()) {
      std::u16string name(HardwareButtonLabel(row.button));
      // A label "A:" becomes the name "A menu". The empty test is needed because back() on an
      // empty string is undefined.
      if (!name.empty() && name.back() == u':') name.pop_back();
      AddImageButton(*this, layout_, row.menuButtonId, kMenuArrowBitmap, kMenuArrowPressedBitmap,
                     name + u" menu");
    }
    AddImageButton(*this, layout_, kSystemInfoButton, kSystemInfoBitmap, kSystemInfoBitmap,
                   u"System information");
    AddImageButton(*this, layout_, kTutorialButton, kTutorialBitmap, kTutorialBitmap, u"Help");
    AddImageButton(*this, layout_, kOkButton, kOkBitmap, kOkPressedBitmap, u"OK");
    // Open presses and releases tabs, so it has to follow the creation of the image buttons;
    // PressTab skips a tab it cannot find.
    logic_.Open();
    for (int id : {kDefaultBox, kUserDefinedBox, kSaveBox}) ShowItem(id, true);
    FocusItem(kOkButton);
    return true;
  }

  void OnCommand(int id, int code) override {
    ScreenMode mode;
    // Tabs and row menu buttons are recognised through the logic's tables, so a new row needs no
    // case in the switch below.
    if (ModeOfTab(id, &mode)) {
      logic_.ShowMode(mode);
      return;
    }
    if (const ButtonSetupRow* row = RowOfMenuButton(id)) {
      OpenMenu(row->button);
      return;
    }
    switch (id) {
      case kDefaultBox:
        // The logic expects the state after the click, so the box is read here and not toggled.
        logic_.DefaultClicked(IsItemChecked(id));
        return;
      case kUserDefinedBox:
        logic_.UserDefinedClicked(IsItemChecked(id));
        return;
      case kSaveBox:
        logic_.SaveClicked();
        return;
      case kSystemInfoButton:
        // A hook may be empty; the button then only refreshes the screen through AfterScreen.
        if (hooks_.showSystemInformation) hooks_.showSystemInformation(*this);
        AfterScreen();
        return;
      case kTutorialButton:
        if (hooks_.showHelp) hooks_.showHelp(*this, kHelpFormHelp);
        AfterScreen();
        return;
      case kOkButton:
        OnOk();
        return;
      default:
        Dialog::OnCommand(id, code);
    }
  }

  void OnOk() override {
    // A failed write has told the user; the screen closes all the same, and the changes
    // stay in force for the run.
    SaveButtonAssignments(platform_, records_);
    EndDialog(kIdOk);
  }

  bool OnKeyDown(int key, bool /*repeated*/) override {
    if (key != kKeyEscape) return false;
    OnCancel();
    return true;
  }

 private:
  // ButtonSetupView.
  void ShowFunctionName(int nameId, std::u16string_view name) override {
    SetItemText(nameId, name);
  }
  void ShowChecks(bool defaultChecked, bool userDefinedChecked, bool saveChecked) override {
    CheckItem(kDefaultBox, defaultChecked);
    CheckItem(kUserDefinedBox, userDefinedChecked);
    CheckItem(kSaveBox, saveChecked);
  }
  void PressTab(ScreenMode mode, bool pressed) override {
    if (auto* tab = ItemAs<ImageButton>(TabOfMode(mode))) tab->SetPressed(pressed);
  }

  // The mode's menu opens below the Right Nav Pad row's menu button, whichever row asked.
  void OpenMenu(HardwareButton row) {
    // PrepareMenu also remembers the row, so it has to run before Choose, which writes to that
    // row.
    const Menu popup =
        logic_.PrepareMenu(row, ui().LoadMenu(FunctionMenuOfMode(logic_.shownMode())).SubMenu(0));
    const Rect below = layout_.RectOf(RowOfButton(HardwareButton::RightNavPad));
    // The layout's rectangle is relative to the dialog, so its lower left corner is converted to
    // screen coordinates. A result of 0 means that nothing was chosen, and the record stays as it
    // was.
    const int command =
        TrackPopupMenu(popup, ClientToScreen(Point{below.left, below.bottom}), kPopupReturnCommand);
    if (command != 0) logic_.Choose(command);
  }

  // Gives 0 for a button without a row; Right Nav Pad, the one asked for above, has one.
  static int RowOfButton(HardwareButton button) {
    for (const ButtonSetupRow& row : ButtonSetupRows()) {
      if (row.button == button) return row.menuButtonId;
    }
    return 0;
  }

  // Back from another screen: full screen again, the shown mode's tab pressed.
  void AfterScreen() {
    MakeSettingsScreenFullScreen(platform_, *this);
    PressTab(logic_.shownMode(), true);
  }

  const WindowPlatform& platform_;
  ButtonRecords& records_;
  const SettingsScreenHooks& hooks_;
  SettingsScreenLayout layout_;
  ButtonSetupLogic logic_;
};

}  // namespace

int ShowButtonSetup(const WindowPlatform& platform, Window* owner, ButtonRecords& records,
                    const DeviceProfile& device, bool hasPhone, const SettingsScreenHooks& hooks) {
  // DoModal returns only when the screen has ended, so the references the dialog keeps to these
  // arguments stay valid while it runs.
  ButtonSetupDialog dialog(platform, records, device, hasPhone, hooks);
  return dialog.DoModal(owner);
}

}  // namespace plx
