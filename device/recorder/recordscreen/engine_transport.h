// Transport over the recording and playback engines: the screen's one TransportState, its
// two device wrappers and the two engines. The engines' worker reports reach the screen
// as posted messages.
#pragma once

#include <functional>
#include <memory>

#include "common/wave_out_device.h"
#include "platform/audio.h"
#include "recorder/core/playback_engine.h"
#include "recorder/core/recording_engine.h"
#include "recorder/core/transport_listener.h"
#include "recorder/core/transport_power.h"
#include "recorder/core/transport_state.h"
#include "recorder/core/wave_in_device.h"
#include "recorder/recordscreen/transport.h"

namespace plx {

class WaveFile;

class EngineTransport : public Transport, private TransportListener {
 public:
  // post queues a message to the screen from any thread. power may be null. observer, when
  // given, hears the engines too (tests use it to act at a chosen block).
  EngineTransport(Platform& platform, WaveFile& file,
                  std::function<void(unsigned, std::uintptr_t, std::intptr_t)> post,
                  PowerControl* power = nullptr, TransportListener* observer = nullptr);
  // Stops a pass that still runs.
  ~EngineTransport() override;

  void Configure(const TransportSettings& settings) override;
  bool StartRecordingPass(const std::u16string& path, const RecordingStart& start) override;
  void StopRecordingPass(std::chrono::milliseconds waitStep) override;
  bool PauseSeen() const override { return state_.pauseSeen; }
  std::uint64_t RecordPosition() const override { return state_.recordPosition; }
  bool StartPlaybackPass(const std::u16string& locationLabel, bool replay) override;
  void StopPlaybackPass(bool wait, std::chrono::milliseconds waitStep) override;
  void SetPaused(bool paused) override { state_.paused = paused; }
  bool IsPaused() const override { return state_.paused; }
  bool PassRunning() const override { return !state_.passFinished; }
  void SetKeepFileClosed(bool keepClosed) override { state_.keepFileClosed = keepClosed; }
  void ClearSkipRequests() override;
  void ClearRestartRequest() override { state_.restartRequest = false; }
  void RequestFastForward() override { state_.fastForwardRequest = true; }
  void RequestRewind() override { state_.rewindRequest = true; }
  void RequestRestart() override { state_.restartRequest = true; }
  void SetSeekTarget(std::uint32_t offset) override { state_.seekTarget = offset; }
  std::uint32_t SeekTarget() const override { return state_.seekTarget; }
  std::uint32_t PlayPosition() const override { return state_.playPosition; }
  std::uint32_t FileLength() const override { return state_.fileLength; }
  void SetVolume(std::uint16_t level) override { player_.SetVolume(level); }

  TransportState& state() { return state_; }

 private:
  // Worker reports.
  void OnBlockCaptured(std::uint64_t blocksCaptured, bool kept) override;
  void OnRecordingPassEndedByItself() override;
  void OnPlayPosition(std::uint32_t offset) override;
  void OnPlaybackPassEnded() override;

  TransportState state_;
  WaveInDevice input_;
  WaveOutDevice output_;
  std::function<void(unsigned, std::uintptr_t, std::intptr_t)> post_;
  TransportListener* observer_;
  RecordingEngine recorder_;
  PlaybackEngine player_;
};

}  // namespace plx
