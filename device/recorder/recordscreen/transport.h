// How the record/playback screen steers the recording and playback engines. The screen
// speaks only to this interface; an adapter over the engines' TransportState implements
// it, and tests use a fake.
//
// Every call is for the user-interface thread. A pass reports its end and its play
// position to the screen by messages (kMsgModeChanged, kMsgPlayProgress, and
// kMsgRecordingEnded for a recording pass that ended before it was stopped), never by a
// call into it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "recorder/core/audio_format.h"

namespace plx {

// The open recording and the player's steps; set while no pass runs.
struct TransportSettings {
  bool isGsm = false;
  AudioTiming timing;
  std::uint32_t ffSeconds = 6;
  std::uint32_t rewSeconds = 6;
  std::uint32_t scaleSeconds = 1;
};

// How a recording pass treats the file.
struct RecordingStart {
  enum class Kind { kNew, kAppend, kOverwrite };
  Kind kind = Kind::kNew;
  std::uint32_t overwriteOffset = 0;  // kOverwrite: the file offset to write from
};

class Transport {
 public:
  virtual ~Transport() = default;

  virtual void Configure(const TransportSettings& settings) = 0;

  // Recording. path is folder + currentFileName. False when a pass still runs.
  virtual bool StartRecordingPass(const std::u16string& path, const RecordingStart& start) = 0;
  // Clears paused and recording and waits, sleeping in steps of waitStep.
  virtual void StopRecordingPass(std::chrono::milliseconds waitStep) = 0;
  // GSM: a block was dropped since the last write.
  virtual bool PauseSeen() const = 0;
  // The file offset the capture loop writes at next.
  virtual std::uint64_t RecordPosition() const = 0;

  // Playback. replay: start with the last rewSeconds. locationLabel ends the pass when
  // the card of an "SDCard" recording goes away.
  virtual bool StartPlaybackPass(const std::u16string& locationLabel, bool replay) = 0;
  // Clears the skip and restart requests and playing, resets the render device, and
  // waits when wait is set.
  virtual void StopPlaybackPass(bool wait, std::chrono::milliseconds waitStep) = 0;

  // Shared by both passes.
  virtual void SetPaused(bool paused) = 0;
  virtual bool IsPaused() const = 0;
  virtual bool PassRunning() const = 0;
  virtual void SetKeepFileClosed(bool keepClosed) = 0;

  // Player requests, acted on after the current chunk.
  virtual void ClearSkipRequests() = 0;  // fast forward, rewind, replay
  virtual void ClearRestartRequest() = 0;
  virtual void RequestFastForward() = 0;
  virtual void RequestRewind() = 0;
  virtual void RequestRestart() = 0;
  virtual void SetSeekTarget(std::uint32_t offset) = 0;
  virtual std::uint32_t SeekTarget() const = 0;
  virtual std::uint32_t PlayPosition() const = 0;
  // The length the last playback pass measured; 0 before one ran.
  virtual std::uint32_t FileLength() const = 0;
  // The 16-bit level of both channels: for the next pass, and at once to a running one.
  virtual void SetVolume(std::uint16_t level) = 0;
};

}  // namespace plx
