// What the record/playback screen hears from the engines. Every call has an empty default,
// so a listener overrides only what it shows. The thread of each call is given.
#pragma once

#include <cstdint>

namespace plx {

class TransportListener {
 public:
  virtual ~TransportListener() = default;

  // User-interface thread, in StartRecordingPass before the worker starts: the recording
  // LED goes on and the 500 ms display timer starts.
  virtual void OnRecordingPassStarting() {}
  // Worker: a block came from the microphone and was written (kept) or dropped (paused).
  // blocksCaptured counts every block of this pass so far.
  virtual void OnBlockCaptured(std::uint64_t blocksCaptured, bool kept) {
    (void)blocksCaptured;
    (void)kept;
  }
  // Worker: the capture loop has ended; the display timer stops.
  virtual void OnCaptureLoopEnded() {}
  // Worker, as the last step of a recording pass that ended before it was stopped (the
  // capture device did not open, the file took no more, it could not be opened): the
  // screen, which still shows a recording, shows that it has ended.
  virtual void OnRecordingPassEndedByItself() {}

  // User-interface thread, in StartPlaybackPass before the worker starts: duration and
  // scale of the recording are computed and the volume slider is shown.
  virtual void OnPlaybackPassStarting() {}
  // Worker: the chunk at this file offset is being sent to the device.
  virtual void OnPlayPosition(std::uint32_t offset) { (void)offset; }
  // Worker, after a playback pass: the screen goes to Idle mode with a recorded file.
  virtual void OnPlaybackPassEnded() {}
};

}  // namespace plx
