/*
 * Builds the dialog templates and popup menus of the settings screens as plain data. The control
 * tables hold id, kind, text and style but no positions; FromLayout joins a table with a computed
 * layout by control id, so one table serves every size variant of a screen. The menus pair display
 * texts with command numbers, which come from arithmetic, a lookup array or the audio format's
 * info. Variants must keep the same ids, because TakeTemplatePositions moves live controls by
 * matching them.
 */
#include "recorder/shell/settings_screen_templates.h"

#include "recorder/core/audio_format.h"
#include "recorder/shell/button_setup_logic.h"
#include "recorder/shell/hardware_button.h"
#include "recorder/shell/settings_screen_ids.h"
#include "recorder/shell/settings_screen_layout.h"

namespace plx {
namespace {

using namespace settings;
using K = ControlKind;

// One row of a control table: everything about a control except its rect. The text is a bare
// pointer, so what it points to must stay alive at least until the template is built.
struct TemplateControl {
  int id;
  ControlKind kind;
  const char16_t* text;
  unsigned style;
};

// The template's own controls; the header, the banner and the image buttons are made when
// the screen opens.
constexpr TemplateControl kPreferencesControls[] = {
    {kVolumeLabel, K::kLabel, u"Play Volume :", 0},
    {kVolumeValue, K::kLabel, u"", 0},
    {kFastForwardLabel, K::kLabel, u"FF Size :", 0},
    {kFastForwardValue, K::kLabel, u"", 0},
    {kRewindLabel, K::kLabel, u"Rew Size :", 0},
    {kRewindValue, K::kLabel, u"", 0},
    {kAudioTypeLabel, K::kLabel, u"Audio Type :", 0},
    {kAudioTypeValue, K::kLabel, u"", 0},
    {kMicGainLabel, K::kLabel, u"MicGain :", kStyleHidden},
    {kMicGainValue, K::kLabel, u"", kStyleHidden},
    {kTemplateLabel, K::kLabel, u"Filename Template :", 0},
    {kTemplateEdit, K::kEdit, u"", kStyleBorder},
    {kBeepOnRecBox, K::kCheckBox, u"Beep On Rec", kStyleHidden},
    {kBoostBox, K::kCheckBox, u"Boost", kStyleHidden},
    {kAudioInterfaceLabel, K::kLabel, u"Audio Interface File :", 0},
    {kAudioInterfaceEdit, K::kEdit, u"", kStyleBorder | kStyleDisabled},
    {kCellCallFolderLabel, K::kLabel, u"File Folder-Cell Calls :/", kStyleHidden},
    {kCellCallFolderEdit, K::kEdit, u"", kStyleBorder | kStyleHidden | kStyleDisabled},
    {kRecordCellCallsBox, K::kCheckBox, u"Record Cell Calls", kStyleHidden | kStyleDisabled},
};

// Gives each listed control the rect the layout holds for its id. Places without a listed control,
// such as OK and the menu buttons, do not enter the template; a listed control that the layout
// does not place gets an empty rect.
DialogTemplate FromLayout(int id, const char16_t* caption, const SettingsScreenLayout& layout,
                          const std::vector<TemplateControl>& controls) {
  DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.font = layout.dialogFont;
  t.style = kDialogTitleOk;
  for (const TemplateControl& c : controls) {
    t.controls.push_back({c.kind, c.id, c.text, layout.RectOf(c.id), c.style});
  }
  return t;
}

// Gives each hardware button a fixed label and an initially empty name label, then adds the three
// boxes, which start hidden.
std::vector<TemplateControl> ButtonSetupControls() {
  std::vector<TemplateControl> controls;
  for (const ButtonSetupRow& row : ButtonSetupRows()) {
    // Only the pointer is kept and the length is dropped, so the label has to be null-terminated
    // and outlive this call.
    controls.push_back({row.labelId, K::kLabel, HardwareButtonLabel(row.button).data(), 0});
    controls.push_back({row.nameId, K::kLabel, u"", 0});
  }
  controls.push_back({kDefaultBox, K::kCheckBox, u"Parlivox Default", kStyleHidden});
  controls.push_back({kUserDefinedBox, K::kCheckBox, u"User Defined", kStyleHidden});
  controls.push_back({kSaveBox, K::kCheckBox, u"Save", kStyleHidden});
  return controls;
}

// Wraps the items in a single top-level entry that bears the caption and command 0; the usable
// commands are on the items beneath it.
MenuTemplate Popup(int id, const char16_t* caption, std::vector<MenuItem> items) {
  return {id, {{caption, 0, 0, std::move(items)}}};
}

// std::to_string yields plain ASCII characters here, so copying them one by one widens them
// correctly.
std::u16string Number(int n) {
  const std::string text = std::to_string(n);
  return std::u16string(text.begin(), text.end());
}

// "0" to "19" on consecutive commands; "20" was added later under a command of its own.
std::vector<MenuItem> VolumeItems() {
  std::vector<MenuItem> items;
  // 0 maps to 32838 and 19 to 32857; the same sum would give 20 the number 32858, so it is singled
  // out for 32965.
  for (int v = 0; v <= 20; ++v) items.push_back({Number(v), v < 20 ? 32838 + v : 32965, 0, {}});
  return items;
}

std::vector<MenuItem> StepItems() {
  // Matched to the texts by index, because the numbers do not rise with the step: "2 sec" is
  // 32865, "4 sec" 32862, "6 sec" 32863 and "8 sec" 32866. Reordering this array changes which
  // text a command appears under.
  const int commands[] = {32865, 32862, 32863, 32866, 32867, 32868, 32869, 32870, 32871, 32872};
  std::vector<MenuItem> items;
  for (int i = 0; i < 10; ++i) {
    items.push_back({Number(2 * (i + 1)) + u" sec", commands[i], 0, {}});
  }
  return items;
}

// The formats in the menu's order, each under its display text; 44 kHz 16 bit has no item.
std::vector<MenuItem> AudioTypeItems() {
  // Text and command both come from the format's info, so this array decides just the order and
  // which formats are offered.
  const AudioFormat order[] = {AudioFormat::kGsm610,        AudioFormat::kPcm8kHz8Bit,
                               AudioFormat::kPcm8kHz16Bit,  AudioFormat::kPcm11kHz8Bit,
                               AudioFormat::kPcm11kHz16Bit, AudioFormat::kPcm22kHz8Bit,
                               AudioFormat::kPcm22kHz16Bit, AudioFormat::kPcm44kHz8Bit};
  std::vector<MenuItem> items;
  for (AudioFormat format : order) {
    const AudioFormatInfo& info = InfoOf(format);
    items.push_back({std::u16string(info.displayText), static_cast<int>(info.menuCommand), 0, {}});
  }
  return items;
}

std::vector<MenuItem> MicGainItems() {
  std::vector<MenuItem> items;
  // Gains 1 to 10 take commands 32881 to 32890, each item grayed from the start.
  for (int g = 1; g <= 10; ++g) {
    items.push_back({Number(g), 32880 + g, kMenuGrayed, {}});
  }
  return items;
}

}  // namespace

std::vector<DialogTemplate> SettingsScreenTemplates(const DeviceInfo& screen) {
  const int w = screen.screenWidth;
  const int h = screen.screenHeight;
  // Shared by the three Preferences templates, which differ only in id and rects: their dialog
  // font is Tahoma 12 in each shape.
  const std::vector<TemplateControl> preferences(std::begin(kPreferencesControls),
                                                 std::end(kPreferencesControls));
  const std::vector<TemplateControl> buttons = ButtonSetupControls();
  // Every variant is built at the given size, not just the one that size would select: on a 240 x
  // 320 screen the short and square positions are computed for 240 x 320 too.
  return {
      FromLayout(kPreferencesDialogId, u"Preferences", LayoutPreferencesAs(0, w, h), preferences),
      FromLayout(kPreferencesShortLayoutId, u"Preferences",
                 LayoutPreferencesAs(kPreferencesShortLayoutId, w, h), preferences),
      FromLayout(kPreferencesSquareLayoutId, u"Preferences",
                 LayoutPreferencesAs(kPreferencesSquareLayoutId, w, h), preferences),
      FromLayout(kButtonSetupDialogId, u"Button Setup", LayoutButtonSetupAs(0, w, h), buttons),
      FromLayout(kButtonSetupCompactLayoutId, u"Button Setup",
                 LayoutButtonSetupAs(kButtonSetupCompactLayoutId, w, h), buttons),
  };
}

// One step menu, 2 to 20 seconds, is captioned for both directions, while the four screen modes
// each get a function menu of their own.
std::vector<MenuTemplate> SettingsScreenMenus() {
  return {
      Popup(kVolumeMenuId, u"Volume", VolumeItems()),
      Popup(kStepMenuId, u"Fwd/Rew size", StepItems()),
      Popup(kAudioTypeMenuId, u"Audio type", AudioTypeItems()),
      Popup(kMicGainMenuId, u"MicGain", MicGainItems()),
      Popup(kHomeFunctionMenuId, u"Home", FunctionMenuItems(ScreenMode::Home)),
      Popup(kIdleFunctionMenuId, u"Idle", FunctionMenuItems(ScreenMode::Idle)),
      Popup(kRecordFunctionMenuId, u"Record", FunctionMenuItems(ScreenMode::Record)),
      Popup(kPlaybackFunctionMenuId, u"Playback", FunctionMenuItems(ScreenMode::Playback)),
  };
}

}  // namespace plx
