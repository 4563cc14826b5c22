// What the record/playback screen shows: its mode, times, track, marker and keypad icons, its
// timers, and a tap on the track that seeks.
#include <algorithm>

#include "recorder/core/wave_positions.h"
#include "recorder/recordscreen/mode_display.h"
#include "recorder/recordscreen/record_screen_controller.h"
#include "recorder/recordscreen/record_screen_ids.h"
#include "recorder/recordscreen/record_screen_times.h"

namespace plx {

using namespace recordscreen;

namespace {

// Records the icon a keypad button takes and hands its images to the view.
class ViewKeypadButton : public KeypadButton {
 public:
  // The view and the icon slot are borrowed, not owned. RefreshKeypad makes one of these on its
  // stack for each button, with shown pointing at that button's entry in icons_.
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

}  // namespace

// The mode is stored before the refresh because OnModeChanged reads it back from recording_.mode.
// Passing false says that no finished pass has to be wound up first.
void RecordScreenController::SetMode(ScreenMode mode) {
  recording_.mode = mode;
  OnModeChanged(false);
}

// Redraws what depends on the mode. With fromWorker true it first turns a finished playback pass
// into Idle with a recorded file and then falls through to the same refresh; in any other state a
// worker's notice changes nothing.
void RecordScreenController::OnModeChanged(bool fromWorker) {
  if (closed_) return;
  if (fromWorker) {
    // A playback pass ended: back to Idle with a recorded file.
    if (recording_.mode != ScreenMode::Playback || pass_ != Pass::kPlayback) return;
    // While a pass still runs, the notice cannot mean that playback is over, so mode and pass stay
    // as they are.
    if (transport_.PassRunning()) return;
    pass_ = Pass::kNone;
    recording_.mode = ScreenMode::Idle;
    recording_.recPlusState = kRecPlusRecorded;
    pauseShown_ = false;
    // The blink timer may have stopped in its dark half, with both time fields hidden, so they are
    // shown again here. The elapsed copy comes back only if the track group is up.
    view_.StopTimer(kBlinkTimer);
    view_.Show(kTimeField, true);
    view_.Show(kElapsedCopyField, trackShown_);
    ClearElapsed();
  }
  ScreenMode mode = recording_.mode;
  ModeDisplay d = ModeDisplayFor(mode, recording_.recPlusState, recordingShown_);
  // An empty optional leaves its control as it stands; only a set value shows or hides it.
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
  // recordingShown_ outlasts the Record mode: the graphic stays until StartPlayback clears the
  // flag.
  view_.ShowRecordingGraphic(mode == ScreenMode::Record || recordingShown_);
  // With a recorded file at rest the marker returns to the start and the time field shows the
  // total, replacing the zero that ClearElapsed may have just written.
  if (mode == ScreenMode::Idle && recording_.recPlusState != kRecPlusNewFile) {
    MarkerHome();
    ShowTotalTime();
  }
  view_.SetNameEditable(mode == ScreenMode::Idle);
  RefreshKeypad();
  view_.RegisterHotKeys(mode);
}

// Derives the total, the scale and the ticks from the current file. Callers that pass
// scaleSeconds_ to the transport's Configure must run this first. For a file of 100 seconds the
// total reads 00:01:40 and the scale is (100 + 13) / 14 = 8 seconds a tick, shown as 00:08.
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

// The state is kept in trackShown_ so that the blinking and the end of a pass do not bring back
// the elapsed copy while the track is hidden.
void RecordScreenController::ShowTrackGroup(bool shown) {
  trackShown_ = shown;
  view_.ShowTrack(shown);
  for (int id : {kVolumeSlider, kVolumeCaption, kScaleField, kScaleCaption, kTrackEndField,
                 kMarkerButton, kElapsedCopyField}) {
    view_.Show(id, shown);
  }
}

// Shows just the volume controls of the track group and leaves trackShown_ alone.
void RecordScreenController::ShowSlider() {
  view_.Show(kVolumeSlider, true);
  view_.Show(kVolumeCaption, true);
}

void RecordScreenController::MarkerHome() { view_.MoveMarker(MarkerHomeRect(geometry_)); }

// SetImages of the temporary button writes icons_[b], and the button's name is built from that
// entry, so naming has to follow SetKeypadIcon. RunButton later picks its command from the same
// entry.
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

// The code is stored even if the icon table has no entry for it. The button then keeps its old
// images, while its name and the command RunButton chooses follow the new code.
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

// A measured length of 0 counts as not known and gives way to the length UpdateDuration stored.
// The marker and the tap both use this value, so a tapped position and the marker drawn for it
// agree.
std::uint64_t RecordScreenController::FileLengthForTrack() const {
  std::uint32_t measured = transport_.FileLength();
  return measured != 0 ? measured : listedSize_;
}

std::int64_t RecordScreenController::HeaderBytes() const { return HeaderSize(isGsm_); }

// Progress that arrives during a pause is dropped; otherwise it could overwrite the time and
// marker that OnTap sets while paused.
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
    // The header does not count as recorded time. Both values are unsigned, so a position still
    // inside the header is taken as 0 instead of wrapping round to a huge number.
    std::int64_t elapsed =
        ElapsedSeconds(position > header ? position - header : 0, timing_, isGsm_);
    if (!transport_.IsPaused()) {
      // Starting from the lit state means that the first tick after a pause hides the time, and
      // showing the field undoes a dark half left by an earlier pause.
      blinkOn_ = true;
      ShowElapsed(elapsed);
      view_.Show(kTimeField, true);
      view_.SetSweep(SweepAt(elapsed, sweepCentre_));
    } else {
      // While recording is paused, each tick flips the time field and the sweep together.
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

// Turns a tap on the track into a seek target for the transport. It works during playback and on a
// recorded file at rest, where the target is set although no pass is started here.
void RecordScreenController::OnTap(Point point) {
  bool idleRecorded =
      recording_.mode == ScreenMode::Idle && recording_.recPlusState != kRecPlusNewFile;
  if (!idleRecorded && recording_.mode != ScreenMode::Playback) return;
  if (recordingShown_) return;  // the track is not on the screen
  std::optional<int> position = TapTrackPosition(point, geometry_);
  if (!position) return;
  std::uint32_t now = platform_.clock->TimeOfDayMs();
  // A tap too soon after the last accepted command is ignored. Unlike Debounced, this does not
  // store the time of the tap, so one tap does not hold back the next.
  if (lastActionTime_ && now - *lastActionTime_ <= kDebounceMs) return;
  std::uint64_t length = FileLengthForTrack();
  std::uint32_t target = SeekOffsetForPosition(*position, length);
  transport_.ClearSkipRequests();
  transport_.SetSeekTarget(target);
  // During running playback OnPlayProgress moves the time and the marker. At rest or paused it
  // ignores progress, so the new place is drawn here at once.
  if (recording_.mode == ScreenMode::Idle || transport_.IsPaused()) {
    ShowElapsed(ElapsedSeconds(target, timing_, isGsm_));
    view_.MoveMarker(MarkerRect(*position, geometry_));
  }
}

}  // namespace plx
