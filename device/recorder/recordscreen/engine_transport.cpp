/*
 * Puts one recorder and one player behind a single transport, both working on the same shared
 * state. A start call writes its options into that state before handing over to the engine, and is
 * refused while a pass is unfinished. Events come back from the engines through the listener
 * methods, which tell the optional observer and, for most events, also post a message.
 */
#include "recorder/recordscreen/engine_transport.h"

#include "common/wave_file.h"
#include "recorder/recordscreen/record_screen_ids.h"

namespace plx {

EngineTransport::EngineTransport(Platform& platform, WaveFile& file,
                                 std::function<void(unsigned, std::uintptr_t, std::intptr_t)> post,
                                 PowerControl* power, TransportListener* observer)
    : input_(platform),
      output_(platform),
      post_(std::move(post)),
      observer_(observer),
      recorder_(platform, state_, file, input_, power, this),
      player_(platform, state_, file, output_, power, this) {}

EngineTransport::~EngineTransport() {
  if (state_.recording) recorder_.StopRecordingPass(std::chrono::milliseconds(10));
  // The second test catches a pass that is no longer marked as playing but has not finished; the
  // stop is asked to wait for it.
  if (state_.playing || !state_.passFinished) {
    player_.StopPlaybackPass(true, std::chrono::milliseconds(10));
  }
}

void EngineTransport::Configure(const TransportSettings& settings) {
  state_.isGsm = settings.isGsm;
  state_.rate = settings.timing.rate;
  state_.bits = settings.timing.bits;
  state_.ffSeconds = settings.ffSeconds;
  state_.rewSeconds = settings.rewSeconds;
  state_.scaleSeconds = settings.scaleSeconds;
}

bool EngineTransport::StartRecordingPass(const std::u16string& path, const RecordingStart& start) {
  // Checked before any option is written, so a refused start leaves the state of the unfinished
  // pass untouched.
  if (!state_.passFinished) return false;
  state_.appendMode = start.kind == RecordingStart::Kind::kAppend;
  // Reset to 0 for the other kinds, so the offset of an earlier overwrite is not carried over.
  state_.overwriteOffset =
      start.kind == RecordingStart::Kind::kOverwrite ? start.overwriteOffset : 0;
  return recorder_.StartRecordingPass(path);
}

void EngineTransport::StopRecordingPass(std::chrono::milliseconds waitStep) {
  recorder_.StopRecordingPass(waitStep);
}

bool EngineTransport::StartPlaybackPass(const std::u16string& locationLabel, bool replay) {
  if (!state_.passFinished) return false;
  // Must come before replayRequest is set below, because it clears that flag too.
  ClearSkipRequests();
  state_.restartRequest = false;
  state_.replayRequest = replay;
  return player_.StartPlaybackPass(locationLabel);
}

void EngineTransport::StopPlaybackPass(bool wait, std::chrono::milliseconds waitStep) {
  // Pending requests are withdrawn before the player is told to stop.
  ClearSkipRequests();
  state_.restartRequest = false;
  player_.StopPlaybackPass(wait, waitStep);
}

void EngineTransport::ClearSkipRequests() {
  state_.fastForwardRequest = false;
  state_.rewindRequest = false;
  state_.replayRequest = false;
}

void EngineTransport::OnBlockCaptured(std::uint64_t blocksCaptured, bool kept) {
  // Captured blocks reach the observer only; no message is posted for them.
  if (observer_) observer_->OnBlockCaptured(blocksCaptured, kept);
}

void EngineTransport::OnRecordingPassEndedByItself() {
  if (observer_) observer_->OnRecordingPassEndedByItself();
  post_(recordscreen::kMsgRecordingEnded, 0, 0);
}

void EngineTransport::OnPlayPosition(std::uint32_t offset) {
  // The observer is called directly, before the message is posted.
  if (observer_) observer_->OnPlayPosition(offset);
  post_(recordscreen::kMsgPlayProgress, offset, 0);
}

void EngineTransport::OnPlaybackPassEnded() {
  if (observer_) observer_->OnPlaybackPassEnded();
  post_(recordscreen::kMsgModeChanged, 1, 0);
}

}  // namespace plx
