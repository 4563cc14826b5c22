// What each button function does on the home screen, and opening the record/playback
// screen.
#include "platform/keys.h"
#include "recorder/alarms/alarm_editing.h"
#include "recorder/home/file_information.h"
#include "recorder/home/home_screen.h"
#include "recorder/home/home_screen_ids.h"
#include "recorder/shell/handheld_programs.h"
#include "recorder/shell/new_recording_name.h"
#include "recorder/shell/recorder_run.h"

namespace plx {

using namespace home;
using F = ButtonFunction;

// The function comes from the button records, so a button does something else once its record
// changes. leaveMenu starts true: a case has to clear it to keep menu mode, otherwise the call
// below the switch ends it. Without an application there are no button records and nothing runs.
void HomeScreen::RunHomeFunction(HardwareButton button) {
  if (app_ == nullptr) return;
  const ButtonFunction function = FunctionForButton(app_->buttons(), ScreenMode::Home, button);
  UiProgramWindows programs(*platform_.ui);
  bool leaveMenu = true;
  switch (function) {
    case F::GoToRecordScreen:
      recording_.recPlusState = kRecPlusNewFile;
      recording_.mode = ScreenMode::Idle;
      NameNewRecording();
      recording_.opensExisting = false;
      OpenRecordScreen(false, false);
      break;
    case F::Record:
      recording_.mode = ScreenMode::Record;
      NameNewRecording();
      recording_.opensExisting = false;
      if (settings_->beepOnRec) ui().MessageBeep();
      // A taken name gives way to the next free number when the record screen creates
      // the file (new_recording_name.h).
      OpenRecordScreen(false, false);
      break;
    case F::GoToRecPlusScreen: {
      std::u16string name;
      if (!SelectedFileExists(&name)) {
        Message(kSelectFileMessage, kFileManagementCaption);
        break;
      }
      // Only the name and the existing-file flag are set here; OpenRecordScreen fills in the mode,
      // recPlusState and folder because listedFile is true.
      recording_.existingFileName = name;
      recording_.opensExisting = true;
      OpenRecordScreen(true, false);
      break;
    }
    case F::PlaySelected:
    case F::Play:
      PlaySelected();
      break;
    case F::ScrollUp:
      list_->MoveCurrentRowUp();
      break;
    case F::ScrollDown:
      list_->MoveCurrentRowDown();
      break;
    case F::Delete:
      fileOperations_->DeleteSelected();
      FocusList();
      leaveMenu = false;
      break;
    case F::Alarm:
      RunAlarm();
      break;
    case F::Email:
      EmailRecording();
      break;
    case F::Beam:
      BeamRecording();
      break;
    case F::System:
      RunSystemInformation();
      FocusList();
      break;
    case F::FileInformation:
      ShowFileInformation(platform_, *this);
      break;
    case F::Menu:
      if (menuMode_) {
        LeaveMenuMode();
      } else {
        EnterMenuMode();
      }
      // Without this the LeaveMenuMode call after the switch would undo the EnterMenuMode just
      // made.
      leaveMenu = false;
      break;
    case F::PpcHome:
      if (IsApplicationButton(button)) BringOrStart(platform_, programs, u"Home", false);
      break;
    case F::PpcPrefsPhoneGreen:
      StartWindowsProgram(platform_, u"cprog.exe");
      break;
    case F::PpcPrefsPhoneRed:
      // The handheld's power key: down only, as the handheld's own button sends it.
      platform_.keyboard->SendKey(kKeyPower, false);
      leaveMenu = false;
      break;
    case F::Start:
      PressKey(kKeyWindows);
      FocusList();
      break;
    case F::Ok:
      CloseHomeScreen();
      break;
    case F::RenameFile:
      fileOperations_->RenameFile();
      FocusList();
      break;
    case F::PpcPrefsCalendar:
      BringOrStart(platform_, programs, u"Calendar", app_->device().model == kModelPalmTreo800w);
      break;
    case F::PpcPrefsMessaging:
      OpenMessaging(platform_, programs, app_->device().model);
      break;
    default:
      // PPC Preferences, None and the functions of the record/playback modes.
      leaveMenu = false;
      break;
  }
  if (leaveMenu) LeaveMenuMode();
}

void HomeScreen::NameNewRecording() {
  recording_.newFileName = NewRecordingName(settings_->filenameTemplate, *platform_.clock);
  recording_.folderPath = folders_->currentFolder();
}

// True only when a row is marked and selected, lies inside the list's rows and names an existing
// file. name is filled before the file test, so after a false result it may hold a folder's name
// and must not be used.
bool HomeScreen::SelectedFileExists(std::u16string* name) {
  auto* listView = ItemAs<ListView>(kList);
  if (listView == nullptr) return false;
  const int row = listView->SelectionMark();
  if (row < 0 || listView->Selection() < 0 || row >= static_cast<int>(list_->rows().size())) {
    return false;
  }
  *name = list_->rows()[row].name;
  // The two strings are joined directly, so this relies on the current folder ending in a
  // backslash.
  return folders_->locator().IsFile(folders_->currentFolder() + *name);
}

void HomeScreen::PlaySelected() {
  std::u16string name;
  if (!SelectedFileExists(&name)) {
    if (actionKeyDown_) {
      // While the action key is down the message waits; OnKeyUp shows it once the key is released.
      deferred_ = Deferred{kSelectFileDeferredMessage, kFileManagementCaption};
    } else {
      Message(kSelectFileMessage, kFileManagementCaption);
    }
    return;
  }
  // OpenRecordScreen sets the folder and mode only for listedFile, which is false here, so both
  // are set before the call.
  recording_.folderPath = folders_->currentFolder();
  recording_.existingFileName = name;
  recording_.opensExisting = true;
  recording_.mode = ScreenMode::Playback;
  OpenRecordScreen(false, true);
}

// listedFile opens the selected recording as an idle, already recorded file; samePlayRow keeps the
// values PlaySelected has set; with both false a new recording is opened and no entry is passed.
// Once the hook returns, the list, mode and drive registration are restored.
void HomeScreen::OpenRecordScreen(bool listedFile, bool samePlayRow) {
  const std::u16string title = LocationTitle();
  // Drive changes stay unregistered while the other screen runs; RegisterDriveChanges below pairs
  // with this for every result.
  DeregisterDriveChanges();
  AlarmRecord* entry = nullptr;
  int rememberedRow = 0;
  if (listedFile) {
    recording_.mode = ScreenMode::Idle;
    recording_.recPlusState = kRecPlusRecorded;
    recording_.folderPath = folders_->currentFolder();
    entry = list_->CurrentEntry();
    if (auto* listView = ItemAs<ListView>(kList)) rememberedRow = listView->SelectionMark();
  } else if (samePlayRow) {
    entry = list_->CurrentEntry();
    rememberedRow = list_->currentRow();
  }
  recordScreenOpen_ = true;
  const int result = hooks.runRecordScreen ? hooks.runRecordScreen(*this, title, entry) : 0;
  recordScreenOpen_ = false;
  if (result == 2) {
    // Result 2 moves the home screen to internal memory. The storage box and the folders are set
    // separately, and the remembered row is dropped because it belongs to the old list.
    SelectStorage(static_cast<int>(StorageLocation::InternalMemory));
    folders_->ChangeStorageLocation(static_cast<int>(StorageLocation::InternalMemory));
  } else {
    list_->FillRecordingList(folders_->currentFolder());
    // The list has just been refilled, so the position is put back by number: playing row 4
    // returns to row 4, while a new recording ends on row 0.
    list_->SetCurrentRow(listedFile || samePlayRow ? rememberedRow : 0);
  }
  recording_.mode = ScreenMode::Home;
  RegisterDriveChanges();
  MakeFullScreen();
}

void HomeScreen::RunAlarm() {
  AlarmRecord* entry = list_->CurrentEntry();
  auto* listView = ItemAs<ListView>(kList);
  if (entry == nullptr || entry->isFolder || listView == nullptr || listView->Selection() < 0) {
    Message(kPleaseSelectFileMessage, kFileManagementCaption);
    return;
  }
  if (!hooks.runAlarmSet) return;
  switch (hooks.runAlarmSet(*this, *entry)) {
    case 3:
      StoreAlarm(platform_, list_->entries(), entry, alarms_, *settings_);
      break;
    case 2:
      DeleteAlarm(platform_, list_->entries(), entry, alarms_, *settings_);
      break;
    case 0:
      Message(kCantSetAlarmMessage, u"");
      break;
    default:
      break;
  }
  // Runs after every dialog result, also when no alarm was stored or deleted.
  RedrawAll();
}

void HomeScreen::TapAreaPressed(int id) {
  HardwareButton button;
  if (!ButtonOfTapArea(id, &button) || app_ == nullptr) return;
  // RunHomeFunction does nothing for PpcPreferences, so the press is passed on here instead.
  if (IsApplicationButton(button) &&
      FunctionForButton(app_->buttons(), ScreenMode::Home, button) == F::PpcPreferences) {
    HandToHandheld(button);
    return;
  }
  RunHomeFunction(button);
}

// An application button left to the handheld: its press goes on as Windows key plus
// the button's application key.
void HomeScreen::HandToHandheld(HardwareButton button) {
  // On a Palm Treo the application keys sit one button later: Button2 sends kKeyApp1 where other
  // models send kKeyApp2, and Button1 and Button4 give 0, which sends nothing.
  const bool treo = app_->isPalmTreo();
  int key = 0;
  switch (button) {
    case HardwareButton::Button1:
      key = treo ? 0 : kKeyApp1;
      break;
    case HardwareButton::Button2:
      key = treo ? kKeyApp1 : kKeyApp2;
      break;
    case HardwareButton::Button3:
      key = treo ? kKeyApp2 : kKeyApp3;
      break;
    case HardwareButton::Button4:
      key = treo ? 0 : kKeyApp4;
      break;
    default:
      break;
  }
  if (key == 0) return;
  // The second argument is true for a release. The Windows key goes down first and up last, so the
  // application key arrives while it is held.
  platform_.keyboard->SendKey(kKeyWindows, false);
  platform_.keyboard->SendKey(key, false);
  platform_.keyboard->SendKey(key, true);
  platform_.keyboard->SendKey(kKeyWindows, true);
}

void HomeScreen::PressKey(int key) {
  platform_.keyboard->SendKey(key, false);
  platform_.keyboard->SendKey(key, true);
}

}  // namespace plx
