#include "recorder/shell/keypad_icons.h"

#include <algorithm>
#include <string>

#include "platform/context.h"
#include "platform/text.h"

namespace plx {
namespace {

using F = ButtonFunction;
using B = HardwareButton;

KeypadIconChoice SoftKeyOr(HardwareButton button, KeypadIcon softKeyIcon, KeypadIcon otherIcon,
                           std::u16string_view message) {
  return {IsSoftKey(button) ? softKeyIcon : otherIcon, message};
}

}  // namespace

std::optional<KeypadIconChoice> ChooseKeypadIcon(ButtonFunction function, ScreenMode mode,
                                                 HardwareButton button, std::int32_t recPlusState) {
  switch (function) {
    case F::GoToRecordScreen:
      return KeypadIconChoice{6, u"GOTO Record Image error in home"};
    case F::GoToRecPlusScreen:
      return KeypadIconChoice{7, u"Go to Record+ Image error in home"};
    case F::PlaySelected:
    case F::Play:
      if (button == B::CenterNavPad) return KeypadIconChoice{13, u"PPC Play error in record"};
      return KeypadIconChoice{14, u"PPC Play ICON error in record"};
    case F::ScrollUp:
      return KeypadIconChoice{3, u"Scroll up Image error in home"};
    case F::ScrollDown:
      return KeypadIconChoice{4, u"Scroll Down Image error in home"};
    case F::Record:
      return KeypadIconChoice{5, u"Record Image error in Home "};
    case F::Delete:
      return SoftKeyOr(button, 46, 15, u"DELETE Image error in home");
    case F::Alarm:
      if (IsSoftKey(button)) return KeypadIconChoice{1, u"Alarm Image error in home"};
      return KeypadIconChoice{35, u"Alarm Icon Image error in home"};
    case F::Email:
      return KeypadIconChoice{32, u"EMAIL Image error in home"};
    case F::Beam:
      return KeypadIconChoice{33, u"BEAM Image error in home"};
    case F::System:
      if (IsSoftKey(button)) return KeypadIconChoice{2, u"System Image error in home"};
      return KeypadIconChoice{36, u"System Icon Image error in home"};
    case F::FileInformation:
      return KeypadIconChoice{16, u"Alarm Image error in home"};
    case F::Menu:
      if (IsSoftKey(button)) return KeypadIconChoice{43, u"MENU_BUTTON Image error in home"};
      return KeypadIconChoice{40, u"MENU Icon Image error in home"};
    case F::PpcHome:
      if (IsApplicationButton(button)) return KeypadIconChoice{10, u"PPC Home Image error in home"};
      return KeypadIconChoice{20, u"PARLIVOX Home Image error in home"};
    case F::PpcPrefsPhoneGreen:
      if (IsApplicationButton(button) || IsSoftKey(button)) {
        return KeypadIconChoice{44, u"Phone Image error in home"};
      }
      return KeypadIconChoice{45, u"Phone Image error in home"};
    case F::PpcPrefsPhoneRed:
      return KeypadIconChoice{34, u"Power Image error in home"};
    case F::PpcPreferences:
      switch (button) {
        case B::Button1:
          return KeypadIconChoice{47, u"One Image error in home"};
        case B::Button2:
          return KeypadIconChoice{48, u"Two Image error in home"};
        case B::Button3:
          return KeypadIconChoice{49, u"Three Image error in home"};
        case B::Button4:
          return KeypadIconChoice{50, u"Four Image error in home"};
        default:
          return std::nullopt;
      }
    case F::None:
      return KeypadIconChoice{12, u"None image error in home"};
    case F::Start:
      return KeypadIconChoice{41, u"START Image error in home"};
    case F::Ok:
      return KeypadIconChoice{42, u"OK Image error in home"};
    case F::Rewind:
      return KeypadIconChoice{17, u"PPC Rewind Image error in record"};
    case F::RecRecPlus:
      return KeypadIconChoice{recPlusState != 0 ? 19 : 5, u"Record Image error in RecordIdle"};
    case F::ParlivoxHome:
      return KeypadIconChoice{20, u"Parlivox Home Image error in idle"};
    case F::Overwrite:
      return KeypadIconChoice{21, u"Overwrite Image error in idle"};
    case F::PauseResume:
      if (mode == ScreenMode::Record)
        return KeypadIconChoice{22, u"PPC Pause Image error in record"};
      if (mode == ScreenMode::Playback) {
        return KeypadIconChoice{23, u"Pause Image error in playback"};
      }
      return std::nullopt;
    case F::Stop:
      return KeypadIconChoice{24, u"PPC Stop Image error in record"};
    case F::Status:
      if (mode == ScreenMode::Record) {
        if (IsSoftKey(button)) return KeypadIconChoice{28, u"Record Status Image error in record"};
        return KeypadIconChoice{29, u"Record Status Icon Image error in record"};
      }
      if (mode == ScreenMode::Playback) {
        if (IsSoftKey(button)) {
          return KeypadIconChoice{30, u"Playback status Image error in playback"};
        }
        return KeypadIconChoice{31, u"Playback status ICON Image error in playback"};
      }
      return std::nullopt;
    case F::FastForward:
      return KeypadIconChoice{18, u"Fwd Image error in playback"};
    case F::SkipToBeginning:
      return KeypadIconChoice{25, u"SkiptoBeginning Image error in playabck"};
    case F::Append:
      return KeypadIconChoice{19, u"Record Image error in RecordIdle"};
    case F::VolumeUp:
      return SoftKeyOr(button, 26, 37, u"VolumeUp Image error in playback");
    case F::VolumeDown:
      // Its message names Volume Up, as the up button's does.
      return SoftKeyOr(button, 27, 38, u"VolumeUp Image error in playback");
    case F::RenameFile:
      return SoftKeyOr(button, 52, 51, u"RENAME Image error in home");
    case F::PpcPrefsCalendar:
      return KeypadIconChoice{8, u"Calendar Image error in home"};
    case F::PpcPrefsMessaging:
      return KeypadIconChoice{53, u"Calendar Image error in home"};
  }
  return std::nullopt;
}

const KeypadIconEntry* FindKeypadIcon(std::span<const KeypadIconEntry> table, KeypadIcon code) {
  auto it = std::find_if(table.begin(), table.end(),
                         [code](const KeypadIconEntry& entry) { return entry.code == code; });
  return it == table.end() ? nullptr : &*it;
}

std::u16string KeypadButtonName(HardwareButton button, ButtonFunction function, KeypadIcon icon) {
  const std::u16string_view name = ButtonFunctionName(function);
  std::u16string text = std::u16string(HardwareButtonLabel(button)) + u" " +
                        (name.empty() ? std::u16string(u"no function") : std::u16string(name));
  return text + (icon == 0 ? u", no icon" : u", icon " + W(std::to_string(icon)));
}

bool SetKeypadIcon(const Platform& platform, const KeypadIconSource& source,
                   KeypadButton& keypadButton, ScreenMode mode, HardwareButton hardwareButton) {
  if (source.records == nullptr) return false;
  ButtonFunction function = FunctionForButton(*source.records, mode, hardwareButton);
  std::optional<KeypadIconChoice> choice =
      ChooseKeypadIcon(function, mode, hardwareButton, source.recPlusState);
  if (!choice) return false;
  const KeypadIconEntry* entry = FindKeypadIcon(source.icons, choice->icon);
  if (entry == nullptr) {
    if (platform.messageBoxes != nullptr) {
      platform.messageBoxes->Show(0, std::u16string(choice->missingMessage), u"", kMbOk);
    }
    return false;
  }
  keypadButton.SetImages(*entry);
  return true;
}

}  // namespace plx
