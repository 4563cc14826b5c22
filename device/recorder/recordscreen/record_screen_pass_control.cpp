// Pass control: starting and stopping the recording and playback passes through the transport,
// and leaving the screen, which stops a running pass first.
#include <algorithm>

#include "platform/text.h"
#include "recorder/recordscreen/record_screen_controller.h"
#include "recorder/recordscreen/record_screen_ids.h"

namespace plx {

using namespace recordscreen;
using std::chrono::milliseconds;

// Hides the track and sets recordingShown_, which makes OnTap ignore the track until playback
// clears it. pass_ and the display timer are set only once the transport has started the pass, as
// OnTimer does nothing without a recording pass.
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
  // A pause may have left the time hidden in its dark half.
  view_.Show(kTimeField, true);
  pauseShown_ = false;
  pass_ = Pass::kNone;
}

// UpdateDuration has to come before Configure: the file may have grown since the last call, and
// the scale handed to the transport is worked out there.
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

// Both stop methods set pass_ to kNone, so at most one of the two lines acts, and with no pass
// running neither does.
void RecordScreenController::StopRunningPass() {
  if (pass_ == Pass::kPlayback) StopPlaybackAndWait();
  if (pass_ == Pass::kRecording) StopRecordingAndWait(milliseconds(300));
}

void RecordScreenController::StoreVolume() {
  char text[16];
  // Stores the volume in steps of five, with at least two digits: 35 becomes 07, 73 becomes 14 and
  // 100 becomes 20.
  std::snprintf(text, sizeof text, "%.2d", volume_ / 5);
  services_.settings->playVolume = W(text);
}

// The pass is stopped before CloseScreen closes the file.
void RecordScreenController::Leave(int result) {
  LedOff();
  StopRunningPass();
  StoreVolume();
  CloseScreen(result);
}

void RecordScreenController::CloseScreen(int result) {
  if (closed_) return;
  // Set before the rest, so a second call returns at once and late progress or mode notices are
  // ignored.
  closed_ = true;
  view_.StopTimer(kDisplayTimer);
  view_.StopTimer(kBlinkTimer);
  file_.Close();
  view_.RegisterHotKeys(ScreenMode::Home);
  recording_.mode = ScreenMode::Home;
  view_.Close(result);
}

}  // namespace plx
