#include "recorder/recordscreen/record_screen_controller.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/wave_header.h"
#include "platform/fs.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "platform/text.h"
#include "recorder/core/file_growth.h"
#include "recorder/core/recording_engine.h"
#include "recorder/core/wave_positions.h"
#include "recorder/recordscreen/mode_display.h"
#include "recorder/recordscreen/record_screen_ids.h"
#include "recorder/recordscreen/record_screen_times.h"
#include "recorder/recordscreen/typed_file_name.h"
#include "recorder/shell/handheld_programs.h"
#include "recorder/shell/key_translation.h"
#include "recorder/shell/new_recording_name.h"

namespace plx {

using namespace recordscreen;
using std::chrono::milliseconds;

namespace {

constexpr std::uint32_t kDebounceMs = 250;
constexpr char16_t kCantPlay[] = u"Can't Play. You must record first";
// A GSM pause waits for the recorder to drop a block, but not for ever.
constexpr int kPauseSeenSteps = 25;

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

// Records the icon a keypad button takes and hands its images to the view.
class ViewKeypadButton : public KeypadButton {
 public:
  ViewKeypadButton(RecordScreenView& view, HardwareButton button, KeypadIcon* shown)
      : view_(view), button_(button), shown_(shown) {}
  void SetImages(const KeypadIconEntry& entry) override {
    *shown_ = entry.code;
    view_.SetKeypadImages(button_, entry);
  }

 private:
  RecordScreenView& view_;
  HardwareButton button_;
  KeypadIcon* shown_;
};

bool StartsWith(const std::u16string& text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool HasRecordingHeader(FileSystem& fs, const std::u16string& path) {
  const WaveLayout layout = ReadWaveLayout(fs, path);
  if (!layout.isRiff || !layout.hasFormat || !layout.hasData) return false;
  const WaveFileFormat& f = layout.format;
  if (f.formatTag == kGsmFormatTag) return f.samplesPerSec == 8000;
  if (f.formatTag != kPcmFormatTag) return false;
  if (f.samplesPerSec < 4000 || f.samplesPerSec > 48000) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  return f.channels == 1 || f.channels == 2;
}

}  // namespace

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
  const DeviceInfo* info = platform_.info;
  int width = info ? info->screenWidth : 240;
  int height = info ? info->screenHeight : 320;
  geometry_ = TrackGeometryFor(width, height);
  sweepCentre_ = SweepCentre(width, height);
  icons_.fill(kNoIcon);
}

std::u16string RecordScreenController::CurrentPath() const {
  return recording_.folderPath + currentFileName_;
}

// ---------------------------------------------------------------------------------------
// Opening

void RecordScreenController::Open() {
  lastActionTime_.reset();
  ClearElapsed();
  pauseShown_ = false;
  transport_.SetPaused(false);
  transport_.ClearSkipRequests();
  transport_.ClearRestartRequest();
  transport_.SetSeekTarget(0);

  ChooseFormat();

  const PreferencesRecord& settings = *services_.settings;
  ffSeconds_ = static_cast<std::uint32_t>(std::max(0, settings.FastForwardSeconds()));
  rewSeconds_ = static_cast<std::uint32_t>(std::max(0, settings.RewindSeconds()));
  volume_ = std::clamp(settings.PlaybackVolume(), 0, 100);
  volumeLevel_ = volume_ == 100 ? 65500 : static_cast<std::uint16_t>(volume_ * 655);
  view_.SetSlider(volume_);
  transport_.SetVolume(volumeLevel_);

  view_.SetText(kLocationLabel, services_.locationLabel);
  view_.SetText(kRecordingLabel, u"Recording:");
  view_.SetText(kPauseLabel, u"Pause:");
  view_.SetText(kReadyLabel, u"Ready:");
  view_.SetText(kRecordedLabel, u"Recorded:");
  view_.SetText(kPlayingLabel, u"Playing:");
  view_.SetText(kNameField,
                recording_.opensExisting ? recording_.existingFileName : recording_.newFileName);
  nameShown_ = view_.Text(kNameField);
  currentFileName_ = nameShown_;

  OpenOrCreateFile();
  UpdateDuration();
  transport_.Configure(
      {isGsm_, timing_, ffSeconds_, rewSeconds_, static_cast<std::uint32_t>(scaleSeconds_)});

  if (recording_.mode == ScreenMode::Record) {
    StartRecording({});
  } else if (recording_.mode == ScreenMode::Playback) {
    if (recording_.opensExisting && playable_) {
      StartPlayback(false);
    } else {
      recording_.mode = ScreenMode::Idle;
      if (recording_.opensExisting) CantPlay();
    }
  } else if (recording_.recPlusState == kRecPlusRecorded) {
    ShowTotalTime();
  }
  RefreshAlarmStatus();
  view_.PostToSelf(kMsgBuildKeypad);
}

void RecordScreenController::ChooseFormat() {
  AudioFormat format = AudioFormatFromId(static_cast<std::uint32_t>(services_.settings->audioType));
  isGsm_ = IsGsm(format);
  timing_ = TimingOf(format);
  if (recording_.opensExisting) {
    std::u16string path = recording_.folderPath + recording_.existingFileName;
    if (file_.Open(path, isGsm_)) {
      const WaveFileFormat& f = file_.format();
      file_.Close();
      isGsm_ = f.formatTag == kGsmFormatTag;
      timing_ = TimingFromHeader(f.formatTag, f.samplesPerSec, f.bitsPerSample);
      playable_ = ExistingFileIsRecording(path);
    }
  }
  std::uint64_t freeBytes = 0;
  std::uint64_t totalBytes = 0;
  std::u16string volumePath = recording_.folderPath;
  if (StartsWith(services_.locationLabel, u"SDCard")) {
    std::vector<std::u16string> cards = platform_.fs->CardRoots();
    if (!cards.empty()) volumePath = cards.front();
  }
  if (!platform_.fs->DiskFreeSpace(volumePath, &freeBytes, &totalBytes)) freeBytes = 0;
  view_.SetText(kAvailableField, FormatHms(AvailableSeconds(freeBytes, timing_, isGsm_)));
}

bool RecordScreenController::ExistingFileIsRecording(const std::u16string& path) {
  return HasRecordingHeader(*platform_.fs, path);
}

void RecordScreenController::OpenOrCreateFile() {
  bool ok = false;
  if (!recording_.opensExisting &&
      (recording_.mode == ScreenMode::Record || recording_.recPlusState == kRecPlusNewFile)) {
    // A new recording: never one that exists by now.
    ok = CreateNewRecordingFile();
    if (!ok) recording_.recPlusState = kRecPlusNewFile;
  } else {
    std::u16string path = CurrentPath();
    FindData data;
    ok = platform_.fs->GetAttributes(path, &data) ? file_.Open(path, isGsm_)
                                                  : file_.Create(path, isGsm_);
    if (!ok) Warn(u"Error", u"File I/OError ");
  }
  if (!ok) recording_.mode = ScreenMode::Idle;
}

bool RecordScreenController::CreateNewRecordingFile() {
  const std::optional<std::u16string> name = CreateNewRecording(
      *platform_.fs, recording_.folderPath, currentFileName_,
      [this](const std::u16string& path) { return file_.Create(path, isGsm_, /*onlyNew=*/true); });
  if (!name) {
    ReportCreateFailure();
    return false;
  }
  currentFileName_ = *name;
  view_.SetText(kNameField, currentFileName_);
  nameShown_ = view_.Text(kNameField);
  return true;
}

void RecordScreenController::ReportCreateFailure() {
  // A full volume is said as such; the stream of a file that took no preamble may have
  // been closed since, so its free space is asked too.
  const bool full = platform_.fs->LastError() == kErrorDiskFull || [this] {
    std::uint64_t freeBytes = 0;
    std::uint64_t totalBytes = 0;
    return platform_.fs->DiskFreeSpace(recording_.folderPath, &freeBytes, &totalBytes) &&
           freeBytes < static_cast<std::uint64_t>(HeaderBytes());
  }();
  if (full) {
    if (platform_.messageBoxes) {
      platform_.messageBoxes->Show(0, kVolumeFullMessage, kVolumeFullCaption, kMbOk | kMbIconError);
    }
  } else {
    Warn(u"Error", u"File I/OError ");
  }
}

void RecordScreenController::OnBuildKeypad() {
  OnModeChanged(false);
  if (recording_.mode == ScreenMode::Idle && recording_.recPlusState != kRecPlusNewFile) {
    view_.FocusNameField();
  } else {
    view_.FocusKeypad();
  }
}

// ---------------------------------------------------------------------------------------
// Display

void RecordScreenController::SetMode(ScreenMode mode) {
  recording_.mode = mode;
  OnModeChanged(false);
}

void RecordScreenController::OnModeChanged(bool fromWorker) {
  if (closed_) return;
  if (fromWorker) {
    // A playback pass ended: back to Idle with a recorded file.
    if (recording_.mode != ScreenMode::Playback || pass_ != Pass::kPlayback) return;
    if (transport_.PassRunning()) return;
    pass_ = Pass::kNone;
    recording_.mode = ScreenMode::Idle;
    recording_.recPlusState = kRecPlusRecorded;
    pauseShown_ = false;
    view_.StopTimer(kBlinkTimer);
    view_.Show(kTimeField, true);
    view_.Show(kElapsedCopyField, trackShown_);
    ClearElapsed();
  }
  ScreenMode mode = recording_.mode;
  ModeDisplay d = ModeDisplayFor(mode, recording_.recPlusState, recordingShown_);
  auto apply = [this](int id, const std::optional<bool>& shown) {
    if (shown) view_.Show(id, *shown);
  };
  apply(kRecordingLabel, d.recording);
  apply(kPauseLabel, d.pause);
  apply(kReadyLabel, d.ready);
  apply(kRecordedLabel, d.recorded);
  apply(kPlayingLabel, d.playing);
  apply(kTotalSuffixField, d.totalSuffix);
  apply(kTimeField, d.time);
  if (d.track) ShowTrackGroup(*d.track);
  view_.ShowRecordingGraphic(mode == ScreenMode::Record || recordingShown_);
  if (mode == ScreenMode::Idle && recording_.recPlusState != kRecPlusNewFile) {
    MarkerHome();
    ShowTotalTime();
  }
  view_.SetNameEditable(mode == ScreenMode::Idle);
  RefreshKeypad();
  view_.RegisterHotKeys(mode);
}

void RecordScreenController::UpdateDuration() {
  // A file from elsewhere is timed by its audio, not by its size.
  const WaveLayout layout = ReadWaveLayout(*platform_.fs, CurrentPath());
  listedSize_ = static_cast<std::uint64_t>(TimedLength(layout, isGsm_));
  durationSeconds_ = DurationSeconds(listedSize_, timing_, isGsm_);
  scaleSeconds_ = ScaleSeconds(durationSeconds_);
  std::u16string total = FormatHms(durationSeconds_);
  view_.SetText(kTrackEndField, total);
  view_.SetText(kTotalSuffixField, u"/" + total);
  view_.SetText(kScaleField, FormatScale(scaleSeconds_));
  view_.SetTicks(durationSeconds_, scaleSeconds_);
}

void RecordScreenController::ShowTotalTime() {
  view_.SetText(kTimeField, FormatHms(durationSeconds_));
  view_.SetText(kElapsedCopyField, FormatHms(0));
}

void RecordScreenController::ClearElapsed() {
  view_.SetText(kTimeField, FormatHms(0));
  view_.SetText(kElapsedCopyField, FormatHms(0));
}

void RecordScreenController::ShowElapsed(std::int64_t seconds) {
  std::u16string text = FormatHms(seconds);
  view_.SetText(kTimeField, text);
  view_.SetText(kElapsedCopyField, text);
}

void RecordScreenController::ShowTrackGroup(bool shown) {
  trackShown_ = shown;
  view_.ShowTrack(shown);
  for (int id : {kVolumeSlider, kVolumeCaption, kScaleField, kScaleCaption, kTrackEndField,
                 kMarkerButton, kElapsedCopyField}) {
    view_.Show(id, shown);
  }
}

void RecordScreenController::ShowSlider() {
  view_.Show(kVolumeSlider, true);
  view_.Show(kVolumeCaption, true);
}

void RecordScreenController::MarkerHome() { view_.MoveMarker(MarkerHomeRect(geometry_)); }

void RecordScreenController::RefreshKeypad() {
  if (services_.buttons == nullptr) return;
  KeypadIconSource source{services_.buttons, services_.icons, recording_.recPlusState};
  for (int b = 0; b < kHardwareButtonCount; ++b) {
    auto button = static_cast<HardwareButton>(b);
    ViewKeypadButton keypadButton(view_, button, &icons_[b]);
    SetKeypadIcon(platform_, source, keypadButton, recording_.mode, button);
    NameKeypadButton(button);
  }
}

void RecordScreenController::SetIcon(HardwareButton button, KeypadIcon code) {
  const KeypadIconEntry* entry = FindKeypadIcon(services_.icons, code);
  icons_[Index(button)] = code;
  if (entry != nullptr) view_.SetKeypadImages(button, *entry);
  NameKeypadButton(button);
}

void RecordScreenController::NameKeypadButton(HardwareButton button) {
  if (services_.buttons == nullptr) return;
  view_.NameKeypadButton(
      button,
      KeypadButtonName(button, FunctionForButton(*services_.buttons, recording_.mode, button),
                       icons_[Index(button)]));
}

void RecordScreenController::RefreshAlarmStatus() {
  std::u16string status = u"Alarm Off";
  if (services_.alarmStatus)
    status = services_.alarmStatus(recording_.folderPath, currentFileName_);
  view_.SetText(kAlarmStatusField, status);
}

std::uint64_t RecordScreenController::FileLengthForTrack() const {
  std::uint32_t measured = transport_.FileLength();
  return measured != 0 ? measured : listedSize_;
}

std::int64_t RecordScreenController::HeaderBytes() const { return HeaderSize(isGsm_); }

void RecordScreenController::OnPlayProgress(std::uint32_t offset) {
  if (closed_ || recording_.mode != ScreenMode::Playback || transport_.IsPaused()) return;
  ShowElapsed(ElapsedSeconds(offset, timing_, isGsm_));
  view_.MoveMarker(MarkerRect(TrackPosition(offset, FileLengthForTrack()), geometry_));
}

void RecordScreenController::OnTimer(int id) {
  if (id == kDisplayTimer) {
    if (pass_ != Pass::kRecording) return;
    std::uint64_t position = transport_.RecordPosition();
    std::uint64_t header = static_cast<std::uint64_t>(HeaderBytes());
    std::int64_t elapsed =
        ElapsedSeconds(position > header ? position - header : 0, timing_, isGsm_);
    if (!transport_.IsPaused()) {
      blinkOn_ = true;
      ShowElapsed(elapsed);
      view_.Show(kTimeField, true);
      view_.SetSweep(SweepAt(elapsed, sweepCentre_));
    } else {
      blinkOn_ = !blinkOn_;
      view_.Show(kTimeField, blinkOn_);
      view_.SetSweep(blinkOn_ ? SweepAt(elapsed, sweepCentre_) : NoSweep(sweepCentre_));
    }
  } else if (id == kBlinkTimer) {
    blinkOn_ = !blinkOn_;
    view_.Show(kTimeField, blinkOn_);
    view_.Show(kElapsedCopyField, blinkOn_ && trackShown_);
  }
}

void RecordScreenController::OnTap(Point point) {
  bool idleRecorded =
      recording_.mode == ScreenMode::Idle && recording_.recPlusState != kRecPlusNewFile;
  if (!idleRecorded && recording_.mode != ScreenMode::Playback) return;
  if (recordingShown_) return;  // the track is not on the screen
  std::optional<int> position = TapTrackPosition(point, geometry_);
  if (!position) return;
  std::uint32_t now = platform_.clock->TimeOfDayMs();
  if (lastActionTime_ && now - *lastActionTime_ <= kDebounceMs) return;
  std::uint64_t length = FileLengthForTrack();
  std::uint32_t target = SeekOffsetForPosition(*position, length);
  transport_.ClearSkipRequests();
  transport_.SetSeekTarget(target);
  if (recording_.mode == ScreenMode::Idle || transport_.IsPaused()) {
    ShowElapsed(ElapsedSeconds(target, timing_, isGsm_));
    view_.MoveMarker(MarkerRect(*position, geometry_));
  }
}

// ---------------------------------------------------------------------------------------
// Keys

bool RecordScreenController::OnKeyDown(int key) {
  bool translated = false;
  if (!keyLatch_ && !session_.homeKeyDown) {
    std::optional<HardwareButton> button = TranslateKeyDown(KeyScreen::RecordPlayback, key);
    if (key == kKeyAction || key == kKeyReturn) button = HardwareButton::CenterNavPad;
    if (button) {
      keyLatch_ = true;
      RunButton(*button);
      translated = true;
    }
  }
  if (translated) return false;
  keyLatch_ = true;
  return recording_.mode == ScreenMode::Idle && recording_.recPlusState != kRecPlusNewFile;
}

void RecordScreenController::OnKeyUp(int key) {
  keyLatch_ = false;
  session_.homeKeyDown = false;
  KeyUpResult result = TranslateKeyUp(KeyScreen::RecordPlayback, key, services_.device);
  if (result.kind == KeyUpResult::Kind::Pressed) RunButton(result.button);
}

void RecordScreenController::OnHotKey(int id, unsigned modifiers) {
  if ((modifiers & kModKeyUp) != 0) {
    keyLatch_ = false;
    return;
  }
  if (keyLatch_ || session_.homeKeyDown) return;
  std::optional<HardwareButton> button = TranslateHotKey(id - 400, services_.device.model);
  if (!button) return;
  keyLatch_ = true;
  RunButton(*button);
}

void RecordScreenController::OnActivate(bool active) {
  if (closed_) return;
  if (active) {
    view_.RegisterHotKeys(recording_.mode);
  } else {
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
    ButtonFunction function =
        services_.buttons ? FunctionForButton(*services_.buttons, recording_.mode, control.button)
                          : ButtonFunction::None;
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
    default:
      // Set Alarm opens a screen of its own.
      break;
  }
}

void RecordScreenController::OnSlider(int position) {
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
  if (!StartsWith(services_.locationLabel, u"SDCard")) return;
  if (!platform_.fs->CardRoots().empty()) return;
  transport_.SetKeepFileClosed(true);
  LedOff();
  StopRunningPass();
  StoreVolume();
  Warn(u"SD card not found.", u"Warning");
  CloseScreen(kIdCancel);
}

void RecordScreenController::OnAlarmPlayerQuery() {
  view_.SendToWindow(u"PlxAlarm", kMsgAlarmPlayerQuery,
                     static_cast<std::intptr_t>(recording_.mode));
  if (recording_.mode == ScreenMode::Idle) return;
  Warn(u"Audio Circuit is in use, cannot play audio alarm", u"PlxAlarm");
  view_.SetText(kAlarmStatusField, u"Alarm Passed");
  LedOff();
}

// ---------------------------------------------------------------------------------------
// Commands

bool RecordScreenController::Debounced() {
  std::uint32_t now = platform_.clock->TimeOfDayMs();
  if (lastActionTime_ && now - *lastActionTime_ <= kDebounceMs) return false;
  lastActionTime_ = now;
  return true;
}

bool RecordScreenController::ApplyTypedName() {
  if (closed_ || recording_.mode != ScreenMode::Idle) return false;
  std::u16string typed = view_.Text(kNameField);
  if (typed == nameShown_) return false;
  TypedFileName check = CheckTypedFileName(typed);
  if (!check.accepted) {
    Warn(check.message, u"Warning");
    view_.SetText(kNameField, currentFileName_);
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
    if (!file_.Open(moved ? to : from, isGsm_)) Warn(u"Error", u"File I/OError ");
    if (moved && services_.fileRenamed)
      services_.fileRenamed(recording_.folderPath, currentFileName_, check.name);
  }
  ShowFileName(moved ? check.name : currentFileName_);
  return moved;
}

void RecordScreenController::RunButton(HardwareButton button) {
  if (closed_) return;
  ApplyTypedName();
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
    case 26:
    case 37:
      CommandVolume(true);
      break;
    case 27:
    case 38:
      CommandVolume(false);
      break;
    case kIconRecorderHome:
    case 42:
      Leave(kIdOk);
      break;
    case kIconDelete:
    case kIconDeleteSoftKey:
      CommandDelete();
      break;
    case 32:
      CommandEmail();
      break;
    case 33:
      CommandBeam();
      break;
    case 51:
    case 52:
      CommandRenameFile();
      break;
    case 40:
    case 43:
      view_.FocusKeypad();
      OnMenuButton();
      break;
    case 41:
      view_.PressKey(kKeyWindows, false);
      break;
    case 44:  // the phone's green and red keys
    case 45:
      StartWindowsProgram(platform_, u"cprog.exe");
      break;
    case 8:
      BringOrStart(platform_, u"Calendar", services_.device.model == kModelPalmTreo800w);
      break;
    case 10:
      BringOrStart(platform_, u"Home", false);
      break;
    case 53:
      OpenMessaging(platform_, services_.device.model);
      break;
    case 34:
      view_.SendKeyDown(kKeyPower);
      break;
    default:
      // Alarm, System and the programs of the handheld open screens and programs
      // of their own; None, Status, File Information and scrolling do nothing here.
      break;
  }
  if (closed_) return;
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
  if (recording_.mode == ScreenMode::Idle && recording_.recPlusState != kRecPlusNewFile) {
    view_.FocusNameField();
  } else {
    view_.FocusKeypad();
  }
}

void RecordScreenController::CommandRecord(HardwareButton pressed) {
  ScreenMode mode = recording_.mode;
  if (mode == ScreenMode::Record) {
    if (!transport_.IsPaused() || !Debounced()) return;
    LedOn();
    Beep();
    SetIcon(pressed, kIconPauseRecording);
    view_.Show(kRecordingLabel, true);
    view_.Show(kTimeField, true);
    view_.Show(kPauseLabel, false);
    Sleep(1000);
    transport_.SetPaused(false);
    pauseShown_ = false;
    return;
  }
  if (mode != ScreenMode::Idle || !Debounced()) return;
  if (recording_.recPlusState == kRecPlusRecorded) {
    RefreshAlarmStatus();
    recording_.opensExisting = false;
    Beep();
    const std::u16string recorded = currentFileName_;
    file_.Close();
    currentFileName_ = NewRecordingName(services_.settings->filenameTemplate, platform_.clock);
    if (!CreateNewRecordingFile()) {
      // Nothing was made: the recording that was open stays open, in Idle mode.
      currentFileName_ = recorded;
      if (!file_.Open(CurrentPath(), isGsm_)) Warn(u"Error", u"File I/OError ");
      return;
    }
    recording_.mode = ScreenMode::Record;
    recording_.recPlusState = kRecPlusFirstPass;
    StartRecording({});
    OnModeChanged(false);
  } else if (recording_.recPlusState == kRecPlusNewFile) {
    // The new file could not be made when the screen opened: it is made now.
    if (!file_.IsOpen() && !CreateNewRecordingFile()) return;
    Beep();
    recording_.mode = ScreenMode::Record;
    recording_.recPlusState = kRecPlusFirstPass;
    StartRecording({});
    OnModeChanged(false);
  }
}

void RecordScreenController::CommandPauseRecording(HardwareButton pressed) {
  if (recording_.mode != ScreenMode::Record || transport_.IsPaused() || !Debounced()) return;
  LedOff();
  transport_.SetPaused(true);
  SetIcon(pressed, kIconRecord);
  view_.Show(kRecordingLabel, false);
  view_.Show(kPauseLabel, true);
  pauseShown_ = true;
  if (isGsm_) {
    for (int i = 0; i < kPauseSeenSteps && !transport_.PauseSeen() && transport_.PassRunning();
         ++i) {
      Sleep(200);
    }
    Sleep(400);
  }
  Sleep(1000);
  PlaySound(u"PAUSE");
}

void RecordScreenController::CommandStop() {
  if (!Debounced()) return;
  if (recording_.mode == ScreenMode::Record) {
    StopRecordingAndWait(milliseconds(300));
    PlaySound(u"STOP");
    ShowRecordingEnded(true);
  } else if (recording_.mode == ScreenMode::Playback) {
    transport_.StopPlaybackPass(false, milliseconds(300));
    ShowTotalTime();
    MarkerHome();
    ClearElapsed();
    ShowSlider();
  }
}

void RecordScreenController::ShowRecordingEnded(bool stopped) {
  UpdateDuration();
  recording_.mode = ScreenMode::Idle;
  // Stop leaves a recorded file; a pass that ended by itself may have written nothing,
  // and a file that holds no audio is still new: no time is claimed for it.
  const bool recorded = stopped || listedSize_ > static_cast<std::uint64_t>(HeaderBytes());
  recording_.recPlusState = recorded ? kRecPlusRecorded : kRecPlusNewFile;
  if (recorded) {
    ShowTotalTime();
  } else {
    ClearElapsed();
  }
  ShowSlider();
  OnModeChanged(false);
}

void RecordScreenController::OnRecordingEnded() {
  // Only the pass this screen shows running, and only once it is over: Stop, Play or
  // Rewind may have ended it first.
  if (closed_ || pass_ != Pass::kRecording || transport_.PassRunning()) return;
  StopRecordingAndWait(milliseconds(300));
  ShowRecordingEnded(false);
}

void RecordScreenController::CantPlay() { Warn(kCantPlay, u""); }

void RecordScreenController::CommandPlay(HardwareButton pressed) {
  if (!Debounced()) return;
  switch (recording_.mode) {
    case ScreenMode::Record:
      LedOff();
      transport_.ClearSkipRequests();
      transport_.ClearRestartRequest();
      StopRecordingAndWait(milliseconds(100));
      recording_.recPlusState = kRecPlusRecorded;
      recording_.mode = ScreenMode::Playback;
      ClearElapsed();
      StartPlayback(false);
      OnModeChanged(false);
      break;
    case ScreenMode::Playback:
      ResumeFromPause(pressed);
      break;
    case ScreenMode::Idle:
      PlayFromIdle(false);
      break;
    case ScreenMode::Home:
      break;
  }
}

void RecordScreenController::PlayFromIdle(bool replay) {
  if (recording_.recPlusState == kRecPlusNewFile || !playable_) {
    CantPlay();
    return;
  }
  transport_.ClearSkipRequests();
  transport_.ClearRestartRequest();
  if (!replay) ClearElapsed();
  recording_.mode = ScreenMode::Playback;
  StartPlayback(replay);
  OnModeChanged(false);
}

void RecordScreenController::CommandPausePlayback(HardwareButton pressed) {
  if (recording_.mode != ScreenMode::Playback || transport_.IsPaused() || !Debounced()) return;
  SetIcon(pressed, pressed == HardwareButton::CenterNavPad ? kIconPlayCentre : kIconPlay);
  view_.Show(kPlayingLabel, false);
  view_.Show(kPauseLabel, true);
  pauseShown_ = true;
  transport_.SetPaused(true);
}

void RecordScreenController::CommandRewind(HardwareButton pressed) {
  if (!Debounced()) return;
  switch (recording_.mode) {
    case ScreenMode::Record:
      StopRecordingAndWait(milliseconds(300));
      recording_.recPlusState = kRecPlusRecorded;
      UpdateDuration();
      ShowTotalTime();
      recording_.mode = ScreenMode::Playback;
      StartPlayback(true);
      OnModeChanged(false);
      break;
    case ScreenMode::Playback:
      ResumeFromPause(PlayButtonOr(pressed));
      transport_.RequestRewind();
      break;
    case ScreenMode::Idle:
      PlayFromIdle(true);
      break;
    case ScreenMode::Home:
      break;
  }
}

void RecordScreenController::CommandSkip(HardwareButton pressed, bool restart) {
  if (!Debounced() || recording_.mode != ScreenMode::Playback) return;
  ResumeFromPause(PlayButtonOr(pressed));
  if (restart) {
    transport_.ClearSkipRequests();
    transport_.RequestRestart();
  } else {
    transport_.RequestFastForward();
  }
}

void RecordScreenController::CommandAppend() {
  if (!Debounced()) return;
  RecordingStart start{RecordingStart::Kind::kAppend, 0};
  if (recording_.mode == ScreenMode::Playback) {
    if (!FileMayGrow()) return;
    StopPlaybackAndWait();
    recording_.mode = ScreenMode::Record;
    Sleep(1000);
    StartRecording(start);
    OnModeChanged(false);
  } else if (recording_.mode == ScreenMode::Idle && recording_.recPlusState != kRecPlusNewFile) {
    if (!playable_) {
      CantPlay();
      return;
    }
    if (!FileMayGrow()) return;
    Beep();
    recording_.mode = ScreenMode::Record;
    Sleep(300);
    StartRecording(start);
    OnModeChanged(false);
  }
}

void RecordScreenController::CommandOverwrite() {
  if (!Debounced()) return;
  if (recording_.mode == ScreenMode::Idle) {
    if (recording_.recPlusState == kRecPlusNewFile) {
      Beep();
      recording_.mode = ScreenMode::Record;
      StartRecording({RecordingStart::Kind::kAppend, 0});
      OnModeChanged(false);
      return;
    }
    if (!playable_) {
      CantPlay();
      return;
    }
    if (!FileMayGrow()) return;
    Beep();
    recording_.mode = ScreenMode::Record;
    ClearElapsed();
    std::uint32_t target = transport_.SeekTarget();
    std::int64_t offset =
        target != 0 ? OverwriteStart(AlignTapPosition(target, isGsm_), isGsm_) : HeaderBytes();
    transport_.SetSeekTarget(0);
    StartRecording({RecordingStart::Kind::kOverwrite, static_cast<std::uint32_t>(offset)});
    OnModeChanged(false);
  } else if (recording_.mode == ScreenMode::Playback) {
    if (!FileMayGrow()) return;
    Beep();
    transport_.ClearSkipRequests();
    std::int64_t offset = OverwriteStart(transport_.PlayPosition(), isGsm_);
    StopPlaybackAndWait();
    recording_.mode = ScreenMode::Record;
    StartRecording({RecordingStart::Kind::kOverwrite, static_cast<std::uint32_t>(offset)});
    OnModeChanged(false);
  }
}

bool RecordScreenController::FileMayGrow() {
  const WaveLayout layout = ReadWaveLayout(*platform_.fs, CurrentPath());
  const FileGrowth growth = CheckFileGrowth(layout, isGsm_, timing_.rate, timing_.bits);
  if (growth == FileGrowth::kGrows || growth == FileGrowth::kUnrecorded) return true;
  Warn(std::u16string(FileGrowthRefusal(growth)), kFileGrowthRefusalCaption);
  return false;
}

void RecordScreenController::CommandVolume(bool up) {
  if (up) {
    if (volume_ >= 90) {
      volume_ = 100;
      volumeLevel_ = 65535;
    } else {
      volume_ += 10;
      volumeLevel_ = static_cast<std::uint16_t>(volume_ * 655);
    }
  } else {
    volume_ = volume_ <= 10 ? 0 : volume_ - 10;
    volumeLevel_ = static_cast<std::uint16_t>(volume_ * 655);
  }
  view_.SetSlider(volume_);
  transport_.SetVolume(volumeLevel_);
}

void RecordScreenController::CommandDelete() {
  std::u16string path = CurrentPath();
  std::u16string name = currentFileName_;
  // The file is closed with the screen before it is deleted, whichever button asked.
  Leave(kIdOk);
  FindData data;
  if (!platform_.fs->GetAttributes(path, &data) || (data.attributes & kAttributeDirectory)) return;
  int answer = platform_.messageBoxes->Show(0, u"Delete file \r\n" + name, u"File Management",
                                            kMbOkCancel | kMbIconQuestion);
  if (answer == kIdOk) platform_.fs->DeleteFile(path);
}

void RecordScreenController::CommandEmail() {
  if (recording_.mode != ScreenMode::Idle) {
    Warn(u"Cannot send mail during recording or playing back", u"Warning");
  }
  // In Idle mode the recording goes to the e-mail hand-over, a screen of its own.
}

void RecordScreenController::CommandBeam() {
  if (recording_.mode != ScreenMode::Idle || recording_.recPlusState != kRecPlusRecorded) {
    Warn(u"Cannot beam file during recording or playing back", u"Warning");
  }
}

void RecordScreenController::CommandRenameFile() {
  // Only in Idle mode: no pass writes or reads the file while it moves.
  if (recording_.mode != ScreenMode::Idle || !services_.renameFile) return;
  const std::u16string folder = recording_.folderPath;
  const std::u16string oldName = currentFileName_;
  // The open file is closed while the dialog moves it and opened again under the name it
  // has afterwards.
  file_.Close();
  const std::u16string name = services_.renameFile(folder, oldName);
  if (!file_.Open(folder + name, isGsm_)) Warn(u"Error", u"File I/OError ");
  if (name != oldName && services_.fileRenamed) services_.fileRenamed(folder, oldName, name);
  ShowFileName(name);
}

void RecordScreenController::CommandAudioInfo() {
  if (services_.showFileInformation)
    services_.showFileInformation(recording_.folderPath, currentFileName_);
}

void RecordScreenController::ShowFileName(const std::u16string& name) {
  view_.SetText(kNameField, name);
  nameShown_ = view_.Text(kNameField);
  currentFileName_ = nameShown_;
}

void RecordScreenController::ResumeFromPause(HardwareButton button) {
  if (!transport_.IsPaused()) return;
  SetIcon(button, kIconPausePlayback);
  ShowSlider();
  view_.Show(kTimeField, true);
  view_.Show(kElapsedCopyField, trackShown_);
  view_.Show(kPlayingLabel, true);
  view_.Show(kPauseLabel, false);
  transport_.SetPaused(false);
  pauseShown_ = false;
}

HardwareButton RecordScreenController::PlayButtonOr(HardwareButton pressed) const {
  for (int b = 0; b < kHardwareButtonCount; ++b) {
    if (icons_[b] == kIconPlayCentre || icons_[b] == kIconPlay) {
      return static_cast<HardwareButton>(b);
    }
  }
  return pressed;
}

// ---------------------------------------------------------------------------------------
// Passes

void RecordScreenController::StartRecording(const RecordingStart& start) {
  recordingShown_ = true;
  ShowTrackGroup(false);
  view_.ShowRecordingGraphic(true);
  view_.SetSweep(NoSweep(sweepCentre_));
  transport_.Configure(
      {isGsm_, timing_, ffSeconds_, rewSeconds_, static_cast<std::uint32_t>(scaleSeconds_)});
  LedOn();
  if (transport_.StartRecordingPass(CurrentPath(), start)) {
    pass_ = Pass::kRecording;
    view_.StartTimer(kDisplayTimer, kHalfSecond);
  }
}

void RecordScreenController::StopRecordingAndWait(milliseconds step) {
  LedOff();
  transport_.StopRecordingPass(step);
  view_.StopTimer(kDisplayTimer);
  view_.SetSweep(NoSweep(sweepCentre_));
  view_.Show(kTimeField, true);
  pauseShown_ = false;
  pass_ = Pass::kNone;
}

void RecordScreenController::StartPlayback(bool replay) {
  recordingShown_ = false;
  view_.ShowRecordingGraphic(false);
  UpdateDuration();
  ShowSlider();
  transport_.Configure(
      {isGsm_, timing_, ffSeconds_, rewSeconds_, static_cast<std::uint32_t>(scaleSeconds_)});
  transport_.SetVolume(volumeLevel_);
  if (services_.sounds) services_.sounds->Silence();
  if (transport_.StartPlaybackPass(services_.locationLabel, replay)) pass_ = Pass::kPlayback;
}

void RecordScreenController::StopPlaybackAndWait() {
  transport_.StopPlaybackPass(true, milliseconds(300));
  pass_ = Pass::kNone;
}

void RecordScreenController::StopRunningPass() {
  if (pass_ == Pass::kPlayback) StopPlaybackAndWait();
  if (pass_ == Pass::kRecording) StopRecordingAndWait(milliseconds(300));
}

void RecordScreenController::StoreVolume() {
  char text[16];
  std::snprintf(text, sizeof text, "%.2d", volume_ / 5);
  services_.settings->playVolume = W(text);
}

void RecordScreenController::Leave(int result) {
  LedOff();
  StopRunningPass();
  StoreVolume();
  CloseScreen(result);
}

void RecordScreenController::CloseScreen(int result) {
  if (closed_) return;
  closed_ = true;
  view_.StopTimer(kDisplayTimer);
  view_.StopTimer(kBlinkTimer);
  file_.Close();
  view_.RegisterHotKeys(ScreenMode::Home);
  recording_.mode = ScreenMode::Home;
  view_.Close(result);
}

// ---------------------------------------------------------------------------------------
// Platform bits

void RecordScreenController::LedOn() {
  if (platform_.shell == nullptr) return;
  bool blinks = platform_.info && platform_.info->oemInfo == u"TOSHIBA e750";
  platform_.shell->SetLed(blinks ? LedMode::kBlink : LedMode::kOn);
}

void RecordScreenController::LedOff() {
  if (platform_.shell) platform_.shell->SetLed(LedMode::kOff);
}

void RecordScreenController::Beep() {
  if (services_.settings->beepOnRec && services_.sounds) services_.sounds->WarningBeep();
}

void RecordScreenController::PlaySound(std::u16string_view name) {
  if (services_.settings->beepOnRec && services_.sounds) services_.sounds->Play(name);
}

void RecordScreenController::Sleep(int ms) {
  if (services_.sleep) services_.sleep(milliseconds(ms));
}

void RecordScreenController::Warn(const std::u16string& text, const std::u16string& caption) {
  if (platform_.messageBoxes) {
    platform_.messageBoxes->Show(0, text, caption, kMbOk | kMbIconWarning);
  }
}

}  // namespace plx
