/*
 * Decides which icon a keypad button shows and puts its images on the button. SetKeypadIcon runs
 * the whole path: the button's function comes from the assignment records, ChooseKeypadIcon turns
 * it into an icon code with a message, and FindKeypadIcon looks the code up in the icon table. The
 * message travels with the code so that it can be shown when the table has no such entry. Choosing
 * depends on its arguments alone and changes nothing on the screen.
 */
#include "recorder/shell/keypad_icons.h"

#include <algorithm>
#include <string>

#include "platform/context.h"
#include "platform/text.h"

namespace plx {
namespace {

using F = ButtonFunction;
using B = HardwareButton;

// Serves functions whose two icons share one message; where the message differs too, the cases
// below test IsSoftKey themselves.
KeypadIconChoice SoftKeyOr(HardwareButton button, KeypadIcon softKeyIcon, KeypadIcon otherIcon,
                           std::u16string_view message) {
  return {IsSoftKey(button) ? softKeyIcon : otherIcon, message};
}

}  // namespace

// No value means that the function has no icon in this situation, and SetKeypadIcon then leaves
// the button alone. mode matters only to PauseResume and Status, recPlusState only to RecRecPlus.
// The message is fixed text, so the screen it names need not be the one that asked.
std::optional<KeypadIconChoice> ChooseKeypadIcon(ButtonFunction function, ScreenMode mode,
                                                 HardwareButton button, std::int32_t recPlusState) {
  switch (function) {
    case F::GoToRecordScreen:
      return KeypadIconChoice{kIconGoToRecordScreen, u"GOTO Record Image error in home"};
    case F::GoToRecPlusScreen:
      return KeypadIconChoice{kIconGoToRecPlusScreen, u"Go to Record+ Image error in home"};
    // Both functions share the icons; only the pad's centre gets the special one.
    case F::PlaySelected:
    case F::Play:
      if (button == B::CenterNavPad)
        return KeypadIconChoice{kIconPlayCentre, u"PPC Play error in record"};
      return KeypadIconChoice{kIconPlay, u"PPC Play ICON error in record"};
    case F::ScrollUp:
      return KeypadIconChoice{kIconScrollUp, u"Scroll up Image error in home"};
    case F::ScrollDown:
      return KeypadIconChoice{kIconScrollDown, u"Scroll Down Image error in home"};
    case F::Record:
      return KeypadIconChoice{kIconRecord, u"Record Image error in Home "};
    case F::Delete:
      return SoftKeyOr(button, kIconDeleteSoftKey, kIconDelete, u"DELETE Image error in home");
    case F::Alarm:
      if (IsSoftKey(button))
        return KeypadIconChoice{kIconAlarmSoftKey, u"Alarm Image error in home"};
      return KeypadIconChoice{kIconAlarm, u"Alarm Icon Image error in home"};
    case F::Email:
      return KeypadIconChoice{kIconEmail, u"EMAIL Image error in home"};
    case F::Beam:
      return KeypadIconChoice{kIconBeam, u"BEAM Image error in home"};
    case F::System:
      if (IsSoftKey(button))
        return KeypadIconChoice{kIconSystemSoftKey, u"System Image error in home"};
      return KeypadIconChoice{kIconSystem, u"System Icon Image error in home"};
    case F::FileInformation:
      return KeypadIconChoice{kIconFileInformation, u"Alarm Image error in home"};
    case F::Menu:
      if (IsSoftKey(button))
        return KeypadIconChoice{kIconMenuSoftKey, u"MENU_BUTTON Image error in home"};
      return KeypadIconChoice{kIconMenu, u"MENU Icon Image error in home"};
    case F::PpcHome:
      // The same function shows the handheld's home icon on buttons 1 to 4 and, on the others, the
      // recorder's home icon that ParlivoxHome shows too.
      if (IsApplicationButton(button))
        return KeypadIconChoice{kIconHandheldHome, u"PPC Home Image error in home"};
      return KeypadIconChoice{kIconRecorderHome, u"PARLIVOX Home Image error in home"};
    case F::PpcPrefsPhoneGreen:
      if (IsApplicationButton(button) || IsSoftKey(button)) {
        return KeypadIconChoice{kIconPhoneOnButton, u"Phone Image error in home"};
      }
      return KeypadIconChoice{kIconPhone, u"Phone Image error in home"};
    case F::PpcPrefsPhoneRed:
      return KeypadIconChoice{kIconPower, u"Power Image error in home"};
    case F::PpcPreferences:
      // The icon is the button's own number, so only Button1 to Button4 have one; the other
      // buttons get no value.
      switch (button) {
        case B::Button1:
          return KeypadIconChoice{kIconButton1, u"One Image error in home"};
        case B::Button2:
          return KeypadIconChoice{kIconButton2, u"Two Image error in home"};
        case B::Button3:
          return KeypadIconChoice{kIconButton3, u"Three Image error in home"};
        case B::Button4:
          return KeypadIconChoice{kIconButton4, u"Four Image error in home"};
        default:
          return std::nullopt;
      }
    // This function has an icon of its own, unlike the cases without a value: the button's images
    // are replaced, not left.
    case F::None:
      return KeypadIconChoice{kIconNoFunction, u"None image error in home"};
    case F::Start:
      return KeypadIconChoice{kIconStart, u"START Image error in home"};
    case F::Ok:
      return KeypadIconChoice{kIconOk, u"OK Image error in home"};
    case F::Rewind:
      return KeypadIconChoice{kIconRewind, u"PPC Rewind Image error in record"};
    case F::RecRecPlus:
      // Any state but 0 shows Append: 0 gives icon 5, 1 gives icon 19.
      return KeypadIconChoice{recPlusState != 0 ? kIconAppend : kIconRecord,
                              u"Record Image error in RecordIdle"};
    case F::ParlivoxHome:
      return KeypadIconChoice{kIconRecorderHome, u"Parlivox Home Image error in idle"};
    case F::Overwrite:
      return KeypadIconChoice{kIconOverwrite, u"Overwrite Image error in idle"};
    case F::PauseResume:
      // Pausing has one icon for recording and one for playback; in other modes there is nothing
      // to show.
      if (mode == ScreenMode::Record)
        return KeypadIconChoice{kIconPauseRecording, u"PPC Pause Image error in record"};
      if (mode == ScreenMode::Playback) {
        return KeypadIconChoice{kIconPausePlayback, u"Pause Image error in playback"};
      }
      return std::nullopt;
    case F::Stop:
      return KeypadIconChoice{kIconStop, u"PPC Stop Image error in record"};
    case F::Status:
      // Mode and kind of button together choose among four icons: in Record a soft key gives 28
      // and another button 29, in Playback 30 and 31.
      if (mode == ScreenMode::Record) {
        if (IsSoftKey(button))
          return KeypadIconChoice{kIconRecordStatusSoftKey, u"Record Status Image error in record"};
        return KeypadIconChoice{kIconRecordStatus, u"Record Status Icon Image error in record"};
      }
      if (mode == ScreenMode::Playback) {
        if (IsSoftKey(button)) {
          return KeypadIconChoice{kIconPlaybackStatusSoftKey,
                                  u"Playback status Image error in playback"};
        }
        return KeypadIconChoice{kIconPlaybackStatus,
                                u"Playback status ICON Image error in playback"};
      }
      return std::nullopt;
    case F::FastForward:
      return KeypadIconChoice{kIconFastForward, u"Fwd Image error in playback"};
    case F::SkipToBeginning:
      return KeypadIconChoice{kIconSkipToBeginning, u"SkiptoBeginning Image error in playabck"};
    case F::Append:
      return KeypadIconChoice{kIconAppend, u"Record Image error in RecordIdle"};
    case F::VolumeUp:
      return SoftKeyOr(button, kIconVolumeUpSoftKey, kIconVolumeUp,
                       u"VolumeUp Image error in playback");
    case F::VolumeDown:
      // Its message names Volume Up, as the up button's does.
      return SoftKeyOr(button, kIconVolumeDownSoftKey, kIconVolumeDown,
                       u"VolumeUp Image error in playback");
    case F::RenameFile:
      return SoftKeyOr(button, kIconRenameSoftKey, kIconRename, u"RENAME Image error in home");
    case F::PpcPrefsCalendar:
      return KeypadIconChoice{kIconCalendar, u"Calendar Image error in home"};
    case F::PpcPrefsMessaging:
      return KeypadIconChoice{kIconMessaging, u"Calendar Image error in home"};
  }
  // Reached only by a value that no case names, since each case returns.
  return std::nullopt;
}

const KeypadIconEntry* FindKeypadIcon(std::span<const KeypadIconEntry> table, KeypadIcon code) {
  auto it = std::find_if(table.begin(), table.end(),
                         [code](const KeypadIconEntry& entry) { return entry.code == code; });
  // The result points into the caller's table and is good only while that storage lasts; of two
  // entries with one code the first is found.
  return it == table.end() ? nullptr : &*it;
}

std::u16string KeypadButtonName(HardwareButton button, ButtonFunction function, KeypadIcon icon) {
  const std::u16string_view name = ButtonFunctionName(function);
  // The label brings its own colon: Button1 with an unnamed function and kNoIcon reads "Button 1:
  // no function, no icon".
  std::u16string text = std::u16string(HardwareButtonLabel(button)) + u" " +
                        (name.empty() ? std::u16string(u"no function") : std::u16string(name));
  return text +
         (icon == kNoIcon ? u", no icon" : u", icon " + W(std::to_string(static_cast<int>(icon))));
}

bool SetKeypadIcon(const Platform& platform, const KeypadIconSource& source,
                   KeypadButton& keypadButton, ScreenMode mode, HardwareButton hardwareButton) {
  // Tested first because the next step dereferences the records.
  if (source.records == nullptr) return false;
  ButtonFunction function = FunctionForButton(*source.records, mode, hardwareButton);
  std::optional<KeypadIconChoice> choice =
      ChooseKeypadIcon(function, mode, hardwareButton, source.recPlusState);
  // Nothing is reported here, and the button keeps the images it had.
  if (!choice) return false;
  const KeypadIconEntry* entry = FindKeypadIcon(source.icons, choice->icon);
  // A missing table entry is the one failure that the user is told about; SetImages is not
  // reached, so the old images remain.
  if (entry == nullptr) {
    platform.messageBoxes->Show(0, std::u16string(choice->missingMessage), u"", kMbOk);
    return false;
  }
  keypadButton.SetImages(*entry);
  return true;
}

}  // namespace plx
