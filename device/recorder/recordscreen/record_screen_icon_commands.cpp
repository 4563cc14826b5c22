// The icon-to-command table: a button press runs the command of the icon its button shows, after
// the name typed into the name field has been applied.
#include <algorithm>

#include "platform/keys.h"
#include "recorder/recordscreen/record_screen_controller.h"
#include "recorder/recordscreen/record_screen_ids.h"
#include "recorder/recordscreen/typed_file_name.h"
#include "recorder/shell/handheld_programs.h"

namespace plx {

using namespace recordscreen;

// Lets a command through and stamps its time, or refuses it. A refused press leaves the stamp
// alone, so quick repeated presses do not lengthen the wait; a gap of exactly kDebounceMs is still
// refused.
bool RecordScreenController::Debounced() {
  std::uint32_t now = platform_.clock->TimeOfDayMs();
  if (lastActionTime_ && now - *lastActionTime_ <= kDebounceMs) return false;
  lastActionTime_ = now;
  return true;
}

// Renames the current file to the text in the name field, in Idle only. The text is compared with
// nameShown_, so an untouched field costs nothing. False means that no new name was taken: nothing
// was typed, the name was refused or the move failed.
bool RecordScreenController::ApplyTypedName() {
  if (closed_ || recording_.mode != ScreenMode::Idle) return false;
  std::u16string typed = view_.Text(kNameField);
  if (typed == nameShown_) return false;
  TypedFileName check = CheckTypedFileName(typed);
  if (!check.accepted) {
    Warn(check.message, u"Warning");
    view_.SetText(kNameField, currentFileName_);
    // Read back from the view so that the next comparison is made with the text as the field
    // itself returns it.
    nameShown_ = view_.Text(kNameField);
    if (check.keepFocus) view_.FocusNameField();
    return false;
  }
  std::u16string from = CurrentPath();
  std::u16string to = recording_.folderPath + check.name;
  bool moved = true;
  if (to != from) {
    // The open file is closed while it moves and opened again under its new name.
    file_.Close();
    moved = platform_.fs->Move(from, to);
    // The file is opened again even if the move failed, then under its old path, so a refused move
    // does not leave file_ closed.
    if (!file_.Open(moved ? to : from, isGsm_)) Warn(u"Error", u"File I/OError ");
    // The callback needs both names, so it runs while currentFileName_ still holds the old one,
    // before ShowFileName.
    if (moved && services_.fileRenamed)
      services_.fileRenamed(recording_.folderPath, currentFileName_, check.name);
  }
  ShowFileName(moved ? check.name : currentFileName_);
  return moved;
}

// The typed name is applied first so that the command meets the file under its new name. The
// result is not looked at: a refused name warns, and the command runs all the same.
void RecordScreenController::RunButton(HardwareButton button) {
  if (closed_) return;
  ApplyTypedName();
  // Kept as a copy, because a command may change the mode and with it icons_, while the blink
  // decision below needs the icon that was pressed.
  KeypadIcon code = icons_[Index(button)];
  switch (code) {
    case kIconRecord:
      CommandRecord(button);
      break;
    case kIconPauseRecording:
      CommandPauseRecording(button);
      break;
    case kIconStop:
      CommandStop();
      break;
    case kIconPlayCentre:
    case kIconPlay:
      CommandPlay(button);
      break;
    case kIconPausePlayback:
      CommandPausePlayback(button);
      break;
    case kIconRewind:
      CommandRewind(button);
      break;
    case kIconFastForward:
      CommandSkip(button, false);
      break;
    case kIconSkipToBeginning:
      CommandSkip(button, true);
      break;
    case kIconAppend:
      CommandAppend();
      break;
    case kIconOverwrite:
      CommandOverwrite();
      break;
    case kIconVolumeUpSoftKey:
    case kIconVolumeUp:
      CommandVolume(true);
      break;
    case kIconVolumeDownSoftKey:
    case kIconVolumeDown:
      CommandVolume(false);
      break;
    case kIconRecorderHome:
    case kIconOk:
      Leave(kIdOk);
      break;
    case kIconDelete:
    case kIconDeleteSoftKey:
      CommandDelete();
      break;
    case kIconEmail:
      CommandEmail();
      break;
    case kIconBeam:
      CommandBeam();
      break;
    case kIconRename:
    case kIconRenameSoftKey:
      CommandRenameFile();
      break;
    case kIconAlarmSoftKey:
    case kIconAlarm:
      CommandSetAlarm();
      break;
    case kIconMenu:
    case kIconMenuSoftKey:
      view_.FocusKeypad();
      OnMenuButton();
      break;
    case kIconStart:
      view_.PressKey(kKeyWindows, false);
      break;
    case kIconPhoneOnButton:  // the phone's green and red keys
    case kIconPhone:
      StartWindowsProgram(platform_, u"cprog.exe");
      break;
    case kIconCalendar:
      BringOrStart(platform_, view_, u"Calendar", services_.device.model == kModelPalmTreo800w);
      break;
    case kIconHandheldHome:
      BringOrStart(platform_, view_, u"Home", false);
      break;
    case kIconMessaging:
      OpenMessaging(platform_, view_, services_.device.model);
      break;
    case kIconPower:
      view_.SendKeyDown(kKeyPower);
      break;
    case kIconSystem:
    case kIconSystemSoftKey:
      if (services_.showSystemInformation) services_.showSystemInformation();
      break;
    default:
      // The programs of the handheld open programs of their own; None, Status, File
      // Information and scrolling do nothing here.
      break;
  }
  // The command may have closed the screen, as Leave does; its timers must not be started again
  // after that.
  if (closed_) return;
  // The time blinks only after the pause icon was pressed and the mode is still Playback. Any
  // other button ends the blinking and shows the fields again, except during a recording pass,
  // where OnTimer does its own blinking on the display timer.
  if (code == kIconPausePlayback && recording_.mode == ScreenMode::Playback) {
    blinkOn_ = true;
    view_.StartTimer(kBlinkTimer, kHalfSecond);
  } else {
    view_.StopTimer(kBlinkTimer);
    if (pass_ != Pass::kRecording) {
      view_.Show(kTimeField, true);
      view_.Show(kElapsedCopyField, trackShown_);
    }
  }
  // A recorded file at rest gives the focus to its name, ready for typing; otherwise the keypad
  // takes it.
  if (recording_.mode == ScreenMode::Idle && recording_.recPlusState != kRecPlusNewFile) {
    view_.FocusNameField();
  } else {
    view_.FocusKeypad();
  }
}

}  // namespace plx
