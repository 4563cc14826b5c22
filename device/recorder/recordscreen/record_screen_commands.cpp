// The record/playback screen's commands, one for each icon command: record, pause, stop, play,
// wind, append and overwrite, volume, delete, rename and the rest.
#include <algorithm>

#include "platform/shell.h"
#include "platform/text.h"
#include "recorder/core/file_growth.h"
#include "recorder/core/wave_positions.h"
#include "recorder/recordscreen/record_screen_controller.h"
#include "recorder/recordscreen/record_screen_ids.h"
#include "recorder/shell/new_recording_name.h"
#include "recorder/shell/send_recording.h"

namespace plx {

using namespace recordscreen;
using std::chrono::milliseconds;

namespace {

constexpr char16_t kCantPlay[] = u"Can't Play. You must record first";

// A GSM pause waits for the recorder to drop a block, but not for ever.
constexpr int kPauseSeenSteps = 25;

}  // namespace

// Does two jobs: in Record mode it only ends a pause, and in Idle mode it starts a recording.
// Debounced() is asked last, so a press that the mode rejects never reaches it.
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
    // The pass stays paused for this second. Clearing the flag first would let it run on while the
    // beep may still be sounding.
    Sleep(1000);
    transport_.SetPaused(false);
    pauseShown_ = false;
    return;
  }
  if (mode != ScreenMode::Idle || !Debounced()) return;
  // A file that already holds a recording is not added to here: the pass goes into a file with a
  // new name. Adding to the old one is the work of CommandAppend() and CommandOverwrite().
  if (recording_.recPlusState == kRecPlusRecorded) {
    RefreshAlarmStatus();
    recording_.opensExisting = false;
    Beep();
    // Kept for the way back. CurrentPath() is built from currentFileName_, so the old name must be
    // restored before the old file can be opened again.
    const std::u16string recorded = currentFileName_;
    file_.Close();
    currentFileName_ = NewRecordingName(services_.settings->filenameTemplate, *platform_.clock);
    if (!CreateNewRecordingFile()) {
      // Nothing was made: the recording that was open stays open, in Idle mode.
      currentFileName_ = recorded;
      if (!file_.Open(CurrentPath(), isGsm_)) Warn(u"Error", u"File I/OError ");
      return;
    }
    // Mode and state change only once the new file exists, so the failure return above leaves the
    // screen in Idle mode with its recorded state.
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

// Setting the flag is only a request to the running pass. The GSM branch therefore waits for
// PauseSeen(), the sign that the pass has noticed it, while other formats just get the fixed wait
// at the end.
void RecordScreenController::CommandPauseRecording(HardwareButton pressed) {
  if (recording_.mode != ScreenMode::Record || transport_.IsPaused() || !Debounced()) return;
  LedOff();
  transport_.SetPaused(true);
  SetIcon(pressed, kIconRecord);
  view_.Show(kRecordingLabel, false);
  view_.Show(kPauseLabel, true);
  pauseShown_ = true;
  if (isGsm_) {
    // Waits at most 25 times 200 ms, which is 5 seconds. PassRunning() ends the loop early,
    // because a pass that is over can no longer notice the pause.
    for (int i = 0; i < kPauseSeenSteps && !transport_.PauseSeen() && transport_.PassRunning();
         ++i) {
      Sleep(200);
    }
    Sleep(400);
  }
  Sleep(1000);
  // Played after the waits, when the pass has had time to take up the pause; played earlier, the
  // sound could end up in the recording.
  PlaySound(u"PAUSE");
}

// A recording is waited for, because ShowRecordingEnded() then judges and shows the finished file.
// Playback is stopped with wait set to false, and this branch leaves recording_.mode unchanged.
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

// Common end of a recording for Stop and for a pass that ended by itself. It must run after the
// pass is over, since it brings the duration up to date and returns the screen to Idle mode.
void RecordScreenController::ShowRecordingEnded(bool stopped) {
  UpdateDuration();
  recording_.mode = ScreenMode::Idle;
  // Stop leaves a recorded file; a pass that ended by itself may have written nothing,
  // and a file that holds no audio is still new: no time is claimed for it.
  const bool recorded = stopped || listedSize_ > static_cast<std::uint64_t>(HeaderBytes());
  // This decides what the next buttons do: after kRecPlusNewFile, Record goes on with this same
  // file and Play refuses, while after kRecPlusRecorded, Record makes another file.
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

// Plays from whatever mode the screen is in. A running recording is ended and waited for first, so
// that its file is complete before playback starts; in Playback mode the button only ends a pause.
void RecordScreenController::CommandPlay(HardwareButton pressed) {
  if (!Debounced()) return;
  switch (recording_.mode) {
    case ScreenMode::Record:
      LedOff();
      // Skip and restart requests are flags in the transport state shared by both kinds of pass.
      // One left over from earlier could otherwise act on the playback about to start.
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

// Shared by Play and Rewind in Idle mode. Rewind passes replay as true, which keeps the elapsed
// display and is handed on to StartPlayback(). A new or unplayable file is refused before the mode
// or any request is touched.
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
  // The centre button has a play icon of its own. PlayButtonOr() later looks for either icon to
  // find the button that has to change back.
  SetIcon(pressed, pressed == HardwareButton::CenterNavPad ? kIconPlayCentre : kIconPlay);
  view_.Show(kPlayingLabel, false);
  view_.Show(kPauseLabel, true);
  pauseShown_ = true;
  transport_.SetPaused(true);
}

// From Record mode this ends the recording and starts a replay of it at once; during playback it
// only raises a request for the running pass.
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
      // A pause ends first, and its icon is restored on the button that shows play, which need not
      // be the rewind button that was pressed.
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
    // A restart replaces any wind still waiting, which would otherwise move the position again
    // around the restart.
    transport_.ClearSkipRequests();
    transport_.RequestRestart();
  } else {
    transport_.RequestFastForward();
  }
}

// Adds to the end of the open recording, from Playback or Idle mode. In Idle mode a new file is
// passed over without a message, because there is nothing to add to yet.
void RecordScreenController::CommandAppend() {
  if (!Debounced()) return;
  RecordingStart start{RecordingStart::Kind::kAppend, 0};
  if (recording_.mode == ScreenMode::Playback) {
    // Asked while playback still runs, so a refusal leaves the pass and the mode undisturbed.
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
    // A new file has nothing to overwrite, so the pass starts as an append and needs neither the
    // playable nor the growth check.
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
    // A tapped position is aligned and then turned into a start for the format. Zero stands for no
    // tap, and recording then begins right after the header, at HeaderBytes().
    std::uint32_t target = transport_.SeekTarget();
    std::int64_t offset =
        target != 0 ? OverwriteStart(AlignTapPosition(target, isGsm_), isGsm_) : HeaderBytes();
    // The target is used up here, so a later overwrite does not start from the same old tap.
    transport_.SetSeekTarget(0);
    StartRecording({RecordingStart::Kind::kOverwrite, static_cast<std::uint32_t>(offset)});
    OnModeChanged(false);
  } else if (recording_.mode == ScreenMode::Playback) {
    if (!FileMayGrow()) return;
    Beep();
    transport_.ClearSkipRequests();
    // Read before the stop, so the start is the place that was playing at the press, whatever the
    // end of the pass does to PlayPosition().
    std::int64_t offset = OverwriteStart(transport_.PlayPosition(), isGsm_);
    StopPlaybackAndWait();
    recording_.mode = ScreenMode::Record;
    StartRecording({RecordingStart::Kind::kOverwrite, static_cast<std::uint32_t>(offset)});
    OnModeChanged(false);
  }
}

// Reads the layout afresh from the file and checks it against the current format. A file without a
// recording passes too; otherwise the user is told the reason. Callers ask before they change the
// mode or stop a pass, so false needs no undoing.
bool RecordScreenController::FileMayGrow() {
  const WaveLayout layout = ReadWaveLayout(*platform_.fs, CurrentPath());
  const FileGrowth growth = CheckFileGrowth(layout, isGsm_, timing_.rate, timing_.bits);
  if (growth == FileGrowth::kGrows || growth == FileGrowth::kUnrecorded) return true;
  Warn(std::u16string(FileGrowthRefusal(growth)), kFileGrowthRefusalCaption);
  return false;
}

void RecordScreenController::CommandVolume(bool up) {
  if (up) {
    // Steps of 655 reach only 65500 at 100, so the top is set to 65535 directly. Testing from 90
    // also catches slider values such as 95, where another step would give 105 * 655 = 68775 and
    // overflow 16 bits.
    if (volume_ >= 90) {
      volume_ = 100;
      volumeLevel_ = 65535;
    } else {
      volume_ += 10;
      volumeLevel_ = static_cast<std::uint16_t>(volume_ * 655);
    }
  } else {
    // Values of 10 or less go straight to 0, so 7 does not become -3 and wrap to a loud level.
    volume_ = volume_ <= 10 ? 0 : volume_ - 10;
    volumeLevel_ = static_cast<std::uint16_t>(volume_ * 655);
  }
  view_.SetSlider(volume_);
  transport_.SetVolume(volumeLevel_);
}

void RecordScreenController::CommandDelete() {
  // Path and name are copied before Leave(), so the question and the deletion do not depend on
  // what closing does to the members.
  std::u16string path = CurrentPath();
  std::u16string name = currentFileName_;
  // The file is closed with the screen before it is deleted, whichever button asked.
  Leave(kIdOk);
  FindData data;
  // A file that is already gone, or a path that names a folder, ends the command without a
  // question.
  if (!platform_.fs->GetAttributes(path, &data) || (data.attributes & kAttributeDirectory)) return;
  int answer = platform_.messageBoxes->Show(0, u"Delete file \r\n" + name, u"File Management",
                                            kMbOkCancel | kMbIconQuestion);
  // Cancel keeps the file, but the screen has been left either way.
  if (answer == kIdOk) platform_.fs->DeleteFile(path);
}

void RecordScreenController::CommandEmail() {
  if (recording_.mode != ScreenMode::Idle) {
    Warn(u"Cannot send mail during recording or playing back", u"Warning");
    return;
  }
  services_.shell->RaiseInputPanel(false);
  SendRecording(*services_.shell, CurrentPath(), SendKind::kEmail);
}

void RecordScreenController::CommandBeam() {
  if (recording_.mode != ScreenMode::Idle || recording_.recPlusState != kRecPlusRecorded) {
    Warn(u"Cannot beam file during recording or playing back", u"Warning");
    return;
  }
  SendRecording(*services_.shell, CurrentPath(), SendKind::kBeam);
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
  // Opens the file again even when the name did not change, because it was closed above in any
  // case.
  if (!file_.Open(folder + name, isGsm_)) Warn(u"Error", u"File I/OError ");
  // The comparison is exact, so a change of letter case alone is also reported as a rename.
  if (name != oldName && services_.fileRenamed) services_.fileRenamed(folder, oldName, name);
  ShowFileName(name);
}

void RecordScreenController::CommandAudioInfo() {
  if (services_.showFileInformation)
    services_.showFileInformation(recording_.folderPath, currentFileName_);
}

void RecordScreenController::CommandSetAlarm() {
  if (recording_.mode != ScreenMode::Idle || recording_.recPlusState != kRecPlusRecorded) {
    Warn(u"Cannot set Alarm during recording or playing back", u"Warning");
    return;
  }
  FindData found;
  if (!platform_.fs->GetAttributes(CurrentPath(), &found)) return;
  if (found.attributes & kAttributeDirectory) {
    platform_.messageBoxes->Show(0, u"Please Select A File", u"File Management", kMbOk);
    return;
  }
  if (!services_.runAlarmSet) return;
  // The dialog gets the record itself by reference, not a copy, so the same record is then passed
  // on to tellHome.
  AlarmRecord& record = AlarmRecordOfRecording();
  const int result = services_.runAlarmSet(record);
  if (services_.tellHome) {
    // Only results 3 and 2 are reported; after any other result tellHome is not called, though the
    // alarm status is still refreshed.
    if (result == 3) services_.tellHome(kMsgAlarmSet, record);
    if (result == 2) services_.tellHome(kMsgAlarmDeleted, record);
  }
  RefreshAlarmStatus();
}

// Prefers the list's entry when it names this recording, ignoring letter case. Otherwise it uses a
// record owned by the screen, which is kept between calls and replaced once the file or folder
// differs. A reference to the owned record is therefore good only until a later call replaces it.
AlarmRecord& RecordScreenController::AlarmRecordOfRecording() {
  auto isOfRecording = [this](const AlarmRecord* record) {
    return record != nullptr && EqualIgnoringCase(record->fileName, currentFileName_) &&
           EqualIgnoringCase(record->folderPath, recording_.folderPath);
  };
  if (isOfRecording(services_.listEntry)) return *services_.listEntry;
  if (!isOfRecording(ownAlarm_.get())) {
    ownAlarm_ = std::make_unique<AlarmRecord>();
    ownAlarm_->fileName = currentFileName_;
    ownAlarm_->folderPath = recording_.folderPath;
  }
  return *ownAlarm_;
}

void RecordScreenController::ShowFileName(const std::u16string& name) {
  view_.SetText(kNameField, name);
  // Read back from the field rather than copied from name, so both members match the field's text
  // even if the view holds it differently.
  nameShown_ = view_.Text(kNameField);
  currentFileName_ = nameShown_;
}

// Does nothing unless the transport is paused, so callers need no check of their own. The labels
// and icon are put back before the flag is cleared and the pass runs on.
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

// Finds the first button that now carries a play icon, as CommandPausePlayback() leaves one. If
// none does, the pressed button is used.
HardwareButton RecordScreenController::PlayButtonOr(HardwareButton pressed) const {
  for (int b = 0; b < kHardwareButtonCount; ++b) {
    if (icons_[b] == kIconPlayCentre || icons_[b] == kIconPlay) {
      return static_cast<HardwareButton>(b);
    }
  }
  return pressed;
}

}  // namespace plx
