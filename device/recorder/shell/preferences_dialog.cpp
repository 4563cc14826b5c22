/*
 * Runs the Preferences screen as a modal dialog that turns control events into calls on
 * PreferencesLogic and is itself the view that the logic answers through. On opening, the logic
 * shows the stored values and prepares the working template, after which the dialog fills the
 * edits and boxes and adds its run-time buttons. A menu press goes through OpenMenu, which first
 * tells the logic which setting is meant and then passes on the chosen command. OK reaches the
 * logic too, and the dialog ends with kIdOk only when the logic calls Close. Banner and input
 * panel are the dialog's own state, kept in two flags.
 */
#include "recorder/shell/preferences_dialog.h"

#include "platform/keys.h"
#include "platform/shell.h"
#include "recorder/shell/preferences_logic.h"
#include "recorder/shell/settings_screen_ids.h"
#include "recorder/shell/settings_screen_layout.h"
#include "recorder/shell/settings_screen_window.h"

namespace plx {
namespace {

using namespace settings;

constexpr Color kHeaderText = Rgb(255, 255, 255);
constexpr Color kHeaderBackground = Rgb(0, 0, 255);
constexpr Color kHeaderLine = Rgb(0, 0, 255);
constexpr Color kBandOutline = Rgb(0, 0, 0);

// The labels that take the bold font, with their texts.
struct LabelText {
  int id;
  // Null for a value label: the loop in OnInitDialog then sets only the font and leaves the text
  // that logic_.Open has already shown.
  const char16_t* text;
};
constexpr LabelText kLabels[] = {
    {kVolumeLabel, u"Play Volume :"},
    {kVolumeValue, nullptr},
    {kFastForwardLabel, u"FF Size :"},
    {kFastForwardValue, nullptr},
    {kRewindLabel, u"Rew Size :"},
    {kRewindValue, nullptr},
    {kAudioTypeLabel, u"Audio Type :"},
    {kAudioTypeValue, nullptr},
    {kMicGainLabel, u"MicGain :"},
    {kMicGainValue, nullptr},
    {kTemplateLabel, u"Filename Template :"},
    {kAudioInterfaceLabel, u"Audio Interface File :"},
    {kCellCallFolderLabel, u"File Folder-Cell Calls :/"},
};

class PreferencesDialog : public Dialog, private PreferencesView {
 public:
  // logic_ receives this object as its view while the dialog is still being built. That works
  // because the logic's constructor only stores the reference; the first call back comes from Open
  // in OnInitDialog.
  PreferencesDialog(const WindowPlatform& platform, PreferencesRecord& settings,
                    const SettingsScreenHooks& hooks)
      : Dialog(*platform.ui, kPreferencesDialogId),
        platform_(platform),
        settings_(settings),
        hooks_(hooks),
        layout_(LayoutPreferences(platform.ui->screen().screenWidth,
                                  platform.ui->screen().screenHeight)),
        logic_(settings, *this) {}

 protected:
  bool OnInitDialog() override {
    MakeSettingsScreenFullScreen(platform_, *this);
    const DeviceInfo& screen = ui().screen();
    TakeTemplatePositions(*this,
                          PreferencesPositionsTemplate(screen.screenWidth, screen.screenHeight));

    // Open comes before the edits are filled, since it sets the working template that is read two
    // lines below. It also fills the value labels through ShowValue.
    logic_.Open();
    // The limit matches the cut made in Open, so a stored template of 40 characters appears as its
    // first 30 and typing cannot make it longer.
    if (auto* edit = ItemAs<EditControl>(kTemplateEdit)) edit->SetMaxLength(kTemplateMaxLength);
    SetItemText(kTemplateEdit, logic_.workingTemplate());
    SetItemText(kAudioInterfaceEdit, settings_.audioInterfaceFile);
    SetItemText(kCellCallFolderEdit, settings_.cellCallFolder);
    CheckItem(kBoostBox, settings_.boost);
    CheckItem(kRecordCellCallsBox, settings_.recordCellCalls);
    CheckItem(kBeepOnRecBox, settings_.beepOnRec);

    CreateRunTimeControls();
    for (const LabelText& label : kLabels) {
      if (Control* c = Item(label.id)) {
        c->SetFont(layout_.labelFont);
        if (label.text != nullptr) c->SetText(label.text);
      }
    }
    ShowItem(kBeepOnRecBox, true);
    FocusItem(kTemplateEdit);
    return true;
  }

  void OnCommand(int id, int code) override {
    switch (id) {
      case kVolumeMenuButton:
        OpenMenu(id, PreferencesSetting::kVolume);
        return;
      case kFastForwardMenuButton:
        OpenMenu(id, PreferencesSetting::kFastForward);
        return;
      case kRewindMenuButton:
        OpenMenu(id, PreferencesSetting::kRewind);
        return;
      case kAudioTypeMenuButton:
        OpenMenu(id, PreferencesSetting::kAudioType);
        return;
      case kBeepOnRecBox:
        logic_.SetBeepOnRec(IsItemChecked(id));
        return;
      case kBoostBox:
        logic_.SetBoost(IsItemChecked(id));
        return;
      case kRecordCellCallsBox:
        logic_.SetRecordCellCalls(IsItemChecked(id));
        return;
      case kTemplateEdit:
        // Only the working copy changes here, so leaving by cancel keeps the stored template. The
        // two edits below write to the settings record with each change, and cancel does not take
        // that back.
        if (code == kNotifyEditChange) logic_.SetWorkingTemplate(ItemText(id));
        return;
      case kAudioInterfaceEdit:
        if (code == kNotifyEditChange) logic_.SetAudioInterfaceFile(ItemText(id));
        return;
      case kCellCallFolderEdit:
        if (code == kNotifyEditChange) logic_.SetCellCallFolder(ItemText(id));
        return;
      case kHeader:
        ShowBanner(true);
        return;
      case kBanner:
        ShowBanner(false);
        return;
      case kKeyboardButton:
        ToggleKeyboard();
        return;
      case kSystemInfoButton:
        if (hooks_.showSystemInformation) hooks_.showSystemInformation(*this);
        // Runs even when the hook is empty, which then merely sets full screen again and clears
        // the keyboard flag.
        AfterScreen();
        return;
      case kTutorialButton:
        if (hooks_.showHelp) hooks_.showHelp(*this, kHelpFormHelp);
        AfterScreen();
        return;
      case kTemplateHelpButton:
        if (hooks_.showHelp) hooks_.showHelp(*this, kHelpFormFilenameTemplate);
        AfterScreen();
        return;
      // The image button has its own number, so its command is passed to OnOk by hand.
      case kOkButton:
        OnOk();
        return;
      default:
        // What is not listed, the platform's cancel command included, keeps the base class's
        // handling.
        Dialog::OnCommand(id, code);
    }
  }

  // Does not end the dialog itself: a refused template leaves the screen open, and an accepted one
  // comes back through Close.
  void OnOk() override { logic_.Ok(); }

  // Escape is the one key handled here; false leaves the others unhandled.
  bool OnKeyDown(int key, bool /*repeated*/) override {
    if (key != kKeyEscape) return false;
    OnCancel();
    return true;
  }

  // A press on the dialog's own surface puts the header back, as a press on the banner does.
  void OnLButtonDown(Point) override {
    if (bannerShown_) ShowBanner(false);
  }

  // Draws what surrounds the header strip, chosen by bannerShown_. With a header bottom of 20, the
  // line runs at y = 21 across the full width, while the banner's frame spans y = 0 to 22.
  void OnPaint(Painter& painter) override {
    const Rect header = layout_.RectOf(kHeader);
    const int width = ClientRect().right;
    if (bannerShown_) {
      painter.FrameRect(Rect{0, 0, width, header.bottom + 2}, kBandOutline);
    } else {
      painter.Line(Point{0, header.bottom + 1}, Point{width, header.bottom + 1}, kHeaderLine);
    }
  }

 private:
  // PreferencesView.
  void ShowValue(int controlId, const std::u16string& text) override {
    SetItemText(controlId, text);
  }
  void Warn(const std::u16string& text) override { ShowWarning(platform_, *this, text); }
  // kIdOk becomes the result of DoModal and so of ShowPreferences.
  void Close() override { EndDialog(kIdOk); }

  // Called once from OnInitDialog. Header and banner take kStyleNotify because a press on either
  // one arrives in OnCommand and swaps them.
  void CreateRunTimeControls() {
    CreateItem(
        {ControlKind::kLabel, kHeader, u"Preferences", layout_.RectOf(kHeader), kStyleNotify});
    if (Control* header = Item(kHeader)) {
      header->SetFont(layout_.headerFont);
      header->SetColors(kHeaderText, kHeaderBackground);
    }
    // Created hidden, in step with bannerShown_ starting as false.
    CreateItem({ControlKind::kPicture, kBanner, u"", layout_.RectOf(kBanner),
                kStyleNotify | kStyleHidden});
    if (auto* banner = ItemAs<Picture>(kBanner)) banner->SetImage(ui().LoadBitmap(kBannerBitmap));
    AddImageButton(*this, layout_, kVolumeMenuButton, kMenuArrowBitmap, kMenuArrowPressedBitmap,
                   u"Volume menu");
    AddImageButton(*this, layout_, kFastForwardMenuButton, kMenuArrowBitmap,
                   kMenuArrowPressedBitmap, u"FF Size menu");
    AddImageButton(*this, layout_, kRewindMenuButton, kMenuArrowBitmap, kMenuArrowPressedBitmap,
                   u"Rew Size menu");
    AddImageButton(*this, layout_, kAudioTypeMenuButton, kMenuArrowBitmap, kMenuArrowPressedBitmap,
                   u"Audio Type menu");
    // The same bitmap serves both states here and for the next three buttons, so they look no
    // different while pressed.
    AddImageButton(*this, layout_, kTemplateHelpButton, kTemplateHelpBitmap, kTemplateHelpBitmap,
                   u"Filename template help");
    AddImageButton(*this, layout_, kKeyboardButton, kKeyboardBitmap, kKeyboardBitmap,
                   u"Input panel");
    AddImageButton(*this, layout_, kSystemInfoButton, kSystemInfoBitmap, kSystemInfoBitmap,
                   u"System information");
    AddImageButton(*this, layout_, kTutorialButton, kTutorialBitmap, kTutorialBitmap, u"Help");
    AddImageButton(*this, layout_, kOkButton, kOkBitmap, kOkPressedBitmap, u"OK");
  }

  // MenuButton must run before Choose: it records the setting as well as naming the menu. Fast
  // forward and rewind share one menu, so a command such as 32862 ("4 sec") does not by itself say
  // which of them to change.
  void OpenMenu(int buttonId, PreferencesSetting setting) {
    const Menu menu = ui().LoadMenu(logic_.MenuButton(setting)).SubMenu(0);
    const Rect rect = Item(buttonId)->GetRect();
    // The menu opens at the button's lower left corner, converted because popup positions are in
    // screen coordinates. kPopupReturnCommand makes the choice the return value instead of a
    // command sent to OnCommand.
    const int command =
        TrackPopupMenu(menu, ClientToScreen(Point{rect.left, rect.bottom}), kPopupReturnCommand);
    // Zero means the menu was closed without a choice, and the setting stays as it was.
    if (command != 0) logic_.Choose(command);
  }

  // The header and the two buttons beside it give way to the banner, and back.
  void ShowBanner(bool shown) {
    bannerShown_ = shown;
    ShowItem(kBanner, shown);
    for (int id : {kHeader, kTutorialButton, kSystemInfoButton}) ShowItem(id, !shown);
    // OnPaint picks the frame or the line by bannerShown_, so the surface has to be drawn again
    // after each swap.
    Invalidate();
  }

  // The first press brings up the menu bar and the input panel, the next goes back to full
  // screen without them.
  void ToggleKeyboard() {
    keyboardUp_ = !keyboardUp_;
    if (keyboardUp_) {
      platform_.shell->FullScreen(handle(), kFullScreenShowInputButton);
      platform_.shell->ShowInputButton(true);
      platform_.shell->RaiseInputPanel(true);
      // The focus moves from the button to an edit, so that input from the panel has somewhere to
      // go.
      FocusItem(kTemplateEdit);
    } else {
      platform_.shell->RaiseInputPanel(false);
      MakeSettingsScreenFullScreen(platform_, *this);
    }
  }

  // Another screen may have changed the full-screen state, so it is set again. With the flag
  // cleared, the next keyboard press raises the panel instead of lowering it.
  void AfterScreen() {
    MakeSettingsScreenFullScreen(platform_, *this);
    keyboardUp_ = false;
  }

  // The three references belong to the caller of ShowPreferences and must stay valid until DoModal
  // returns.
  const WindowPlatform& platform_;
  PreferencesRecord& settings_;
  const SettingsScreenHooks& hooks_;
  SettingsScreenLayout layout_;
  PreferencesLogic logic_;
  bool bannerShown_ = false;
  // What this dialog last asked for; the shell is not queried, so a panel opened or closed by
  // other means does not change it.
  bool keyboardUp_ = false;
};

}  // namespace

int ShowPreferences(const WindowPlatform& platform, Window* owner, PreferencesRecord& settings,
                    const SettingsScreenHooks& hooks) {
  // The dialog lives only for this call. What outlasts it is the settings record, which the logic
  // has been writing to directly.
  PreferencesDialog dialog(platform, settings, hooks);
  return dialog.DoModal(owner);
}

}  // namespace plx
