// The record/playback screen's state and its entry points: keys, taps on its keypad graphic and
// buttons, the platform's and the alarm player's messages, and the few platform calls.
#include "recorder/recordscreen/record_screen_controller.h"

#include "platform/keys.h"
#include "platform/shell.h"
#include "recorder/recordscreen/record_screen_ids.h"
#include "recorder/shell/key_translation.h"

namespace plx {

using namespace recordscreen;
using std::chrono::milliseconds;

namespace {

// Control ids of the keypad graphic and their buttons.
struct KeypadControl {
  int id;
  HardwareButton button;
};
constexpr KeypadControl kKeypadControls[] = {
    {kKeypadCenter, HardwareButton::CenterNavPad},   {kKeypadUp, HardwareButton::UpNavPad},
    {kKeypadDown, HardwareButton::DownNavPad},       {kKeypadRight, HardwareButton::RightNavPad},
    {kKeypadLeft, HardwareButton::LeftNavPad},       {kKeypadButton1, HardwareButton::Button1},
    {kKeypadButton2, HardwareButton::Button2},       {kKeypadButton3, HardwareButton::Button3},
    {kKeypadButton4, HardwareButton::Button4},       {kKeypadUpperLeft, HardwareButton::UpperLeft},
    {kKeypadUpperRight, HardwareButton::UpperRight},
};

}  // namespace

// platform_ is read from the member services_, as the parameter has already been moved from, so
// services_ must be declared before it. The platform pointer must not be null. Track geometry and
// sweep centre are worked out once, from the screen size at this moment.
RecordScreenController::RecordScreenController(RecordScreenServices services,
                                               RecorderSession& session, RecordScreenView& view,
                                               Transport& transport, WaveFile& file)
    : services_(std::move(services)),
      platform_(*services_.platform),
      session_(session),
      recording_(session.activeRecording),
      view_(view),
      transport_(transport),
      file_(file) {
  const int width = platform_.info->screenWidth;
  const int height = platform_.info->screenHeight;
  geometry_ = TrackGeometryFor(width, height);
  sweepCentre_ = SweepCentre(width, height);
  icons_.fill(kNoIcon);
}

// The two parts are simply joined, so folderPath must already end in its separator.
std::u16string RecordScreenController::CurrentPath() const {
  return recording_.folderPath + currentFileName_;
}

// ---------------------------------------------------------------------------------------
// Keys

bool RecordScreenController::OnKeyDown(int key) {
  bool translated = false;
  // The latch lets one press run one button: repeats from a held key find it set and run nothing
  // until OnKeyUp() clears it. A home key still held from before blocks keys in the same way.
  if (!keyLatch_ && !session_.homeKeyDown) {
    std::optional<HardwareButton> button = TranslateKeyDown(KeyScreen::RecordPlayback, key);
    // Action and Return count as the centre button whatever the translation gave.
    if (key == kKeyAction || key == kKeyReturn) button = HardwareButton::CenterNavPad;
    if (button) {
      keyLatch_ = true;
      RunButton(*button);
      translated = true;
    }
  }
  if (translated) return false;
  // Keys without a button set the latch too, so a second key pressed meanwhile is ignored.
  keyLatch_ = true;
  return recording_.mode == ScreenMode::Idle && recording_.recPlusState != kRecPlusNewFile;
}

// Releasing any key frees both latches. Some keys act on release instead of on press, and those
// run their button here.
void RecordScreenController::OnKeyUp(int key) {
  keyLatch_ = false;
  session_.homeKeyDown = false;
  KeyUpResult result = TranslateKeyUp(KeyScreen::RecordPlayback, key, services_.device);
  if (result.kind == KeyUpResult::Kind::Pressed) RunButton(result.button);
}

void RecordScreenController::OnHotKey(int id, unsigned modifiers) {
  // The release of a hot key arrives as a hot key as well, and it only frees the latch.
  if ((modifiers & kModKeyUp) != 0) {
    keyLatch_ = false;
    return;
  }
  if (keyLatch_ || session_.homeKeyDown) return;
  std::optional<HardwareButton> button = TranslateHotKey(id - 400, services_.device.model);
  // An id without a button leaves the latch open, unlike an unknown key in OnKeyDown().
  if (!button) return;
  keyLatch_ = true;
  RunButton(*button);
}

void RecordScreenController::OnActivate(bool active) {
  if (closed_) return;
  if (active) {
    view_.RegisterHotKeys(recording_.mode);
  } else {
    // The release of a key held now may go to another window. Without this reset the latch would
    // stay set and the next key here would be ignored.
    keyLatch_ = false;
    view_.RegisterHotKeys(ScreenMode::Home);
  }
}

// ---------------------------------------------------------------------------------------
// Taps and the screen's buttons

void RecordScreenController::OnKeypadTap(int controlId) {
  for (const KeypadControl& control : kKeypadControls) {
    if (control.id != controlId) continue;
    bool treo = services_.device.isPalmTreo;
    // Without a button table the function is None, so the tap goes straight to RunButton().
    ButtonFunction function =
        services_.buttons ? FunctionForButton(*services_.buttons, recording_.mode, control.button)
                          : ButtonFunction::None;
    // With isPalmTreo set, buttons 1 and 4 skip the key press below and run directly. Buttons 2
    // and 3 then stand for the first and second application keys, one lower than on other devices.
    bool alwaysRun = treo && (controlId == kKeypadButton1 || controlId == kKeypadButton4);
    if (function == ButtonFunction::PpcPreferences && !alwaysRun) {
      int key = 0;
      switch (controlId) {
        case kKeypadButton1:
          key = kKeyApp1;
          break;
        case kKeypadButton2:
          key = treo ? kKeyApp1 : kKeyApp2;
          break;
        case kKeypadButton3:
          key = treo ? kKeyApp2 : kKeyApp3;
          break;
        case kKeypadButton4:
          key = kKeyApp4;
          break;
        default:
          break;
      }
      // Controls without an application key, such as the navigation pad, keep 0 and fall through
      // to RunButton().
      if (key != 0) {
        view_.PressKey(key, true);
        return;
      }
    }
    RunButton(control.button);
    return;
  }
}

void RecordScreenController::OnOk() {
  ApplyTypedName();
  // While a key is down the screen stays open, so a Return that OnKeyDown() ran as the centre
  // button cannot also close it as OK.
  if (!keyLatch_) Leave(kIdOk);
}

void RecordScreenController::OnMenuButton() {
  int command = view_.TrackScreenMenu(recording_.mode == ScreenMode::Idle);
  if (command != 0) OnMenuCommand(command);
}

void RecordScreenController::OnMenuCommand(int command) {
  switch (command) {
    case kMenuEmail:
      CommandEmail();
      break;
    case kMenuBeam:
      CommandBeam();
      break;
    case kMenuRenameFile:
      CommandRenameFile();
      break;
    case kMenuAudioInfo:
      CommandAudioInfo();
      break;
    case kMenuSetAlarm:
      CommandSetAlarm();
      break;
    default:
      break;
  }
}

void RecordScreenController::OnAlarmButton() {
  if (closed_) return;
  // The typed name is applied first, since CommandSetAlarm() looks up the file and its alarm
  // record by currentFileName_.
  ApplyTypedName();
  CommandSetAlarm();
}

void RecordScreenController::OnSlider(int position) {
  // The clamp keeps the product within 16 bits: 99 gives 64845, and 100 is mapped to the full
  // 65535 instead of 65500.
  volume_ = std::clamp(position, 0, 100);
  volumeLevel_ = volume_ == 100 ? 65535 : static_cast<std::uint16_t>(volume_ * 655);
  transport_.SetVolume(volumeLevel_);
}

// ---------------------------------------------------------------------------------------
// Messages

void RecordScreenController::OnStorageCard(bool removed) {
  if (closed_) return;
  if (!removed) {
    if (services_.sounds) services_.sounds->WarningBeep();
    transport_.SetKeepFileClosed(false);
    return;
  }
  if (services_.sounds) services_.sounds->InformationBeep();
  // A recording that is not on a card goes on undisturbed, and so does one on a card while any
  // card root is still present.
  if (!OnCard()) return;
  if (!platform_.fs->CardRoots().empty()) return;
  // Set before the pass is stopped, so the flag is already in force while the pass ends. A card
  // put back in clears it above.
  transport_.SetKeepFileClosed(true);
  LedOff();
  StopRunningPass();
  StoreVolume();
  Warn(u"SD card not found.", u"Warning");
  CloseScreen(kIdCancel);
}

void RecordScreenController::OnAlarmPlayerQuery() {
  // The reply carries the mode as a number and is sent in Idle mode too. It goes out before the
  // warning, whose box waits for the user.
  view_.SendToWindow(u"PlxAlarm", kMsgAlarmPlayerQuery,
                     static_cast<std::intptr_t>(recording_.mode));
  if (recording_.mode == ScreenMode::Idle) return;
  Warn(u"Audio Circuit is in use, cannot play audio alarm", u"PlxAlarm");
  view_.SetText(kAlarmStatusField, u"Alarm Passed");
  LedOff();
}

// ---------------------------------------------------------------------------------------
// Platform bits

// The recording LED: LED 1 on a handheld that has its own for it, else LED 0, which
// blinks on one model.
int RecordScreenController::RecordingLed() const {
  return platform_.info->oemInfo == u"Palm Treo 800w" ? 1 : 0;
}

void RecordScreenController::LedOn() {
  const bool blinks = platform_.info->oemInfo == u"TOSHIBA e750";
  services_.shell->SetLed(blinks ? 0 : RecordingLed(), blinks ? LedMode::kBlink : LedMode::kOn);
}

// Needs no case for the blinking model: RecordingLed() gives 0 there, the same LED that LedOn()
// set blinking.
void RecordScreenController::LedOff() { services_.shell->SetLed(RecordingLed(), LedMode::kOff); }

void RecordScreenController::Beep() {
  if (services_.settings->beepOnRec && services_.sounds) services_.sounds->WarningBeep();
}

// Follows the same setting as Beep(), so turning beepOnRec off silences the STOP and PAUSE sounds
// too. The storage card sounds do not depend on it.
void RecordScreenController::PlaySound(std::u16string_view name) {
  if (services_.settings->beepOnRec && services_.sounds) services_.sounds->Play(name);
}

// Without a sleep service this returns at once, so a waiting loop such as the one in
// CommandPauseRecording() runs through its steps without delay.
void RecordScreenController::Sleep(int ms) {
  if (services_.sleep) services_.sleep(milliseconds(ms));
}

void RecordScreenController::Warn(const std::u16string& text, const std::u16string& caption) {
  platform_.messageBoxes->Show(0, text, caption, kMbOk | kMbIconWarning);
}

}  // namespace plx
