// The playback engine: one playback pass on a worker thread plays the open recording in
// chunks read straight from the file, from the start to the end of its audio (the data
// chunk, wherever the file holds it). While it plays, the screen pauses and resumes it,
// asks for skips, seeks and restarts (acted on after the current chunk) and changes the
// volume.
//
// The screen owns the WaveFile, the WaveOutDevice and the TransportState; while a pass
// runs the worker alone uses the file; the screen reaches the device only through
// StopPlaybackPass and SetVolume, which the device takes from any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/context.h"
#include "recorder/core/pass_worker.h"
#include "recorder/core/transport_listener.h"
#include "recorder/core/transport_power.h"
#include "recorder/core/transport_state.h"

namespace plx {

class WaveFile;
class WaveOutDevice;

// Bytes read and sent per chunk: PCM 4096, GSM one second (1625).
inline constexpr std::uint32_t kPcmPlayChunk = 4096;
inline constexpr std::uint32_t kGsmPlayChunk = 1625;

class PlaybackEngine : private PassWorker {
 public:
  // platform must provide fs and messageBoxes. power and listener may be null.
  PlaybackEngine(const Platform& platform, TransportState& state, WaveFile& file,
                 WaveOutDevice& device, PowerControl* power = nullptr,
                 TransportListener* listener = nullptr);
  // Stops a pass that still runs.
  ~PlaybackEngine();

  // User-interface thread. The screen has cleared or set the requests. locationLabel is
  // the recording's storage label: a pass on a file on the card ("SDCard...") ends when
  // the card goes away. False while a pass, of either engine, still runs.
  bool StartPlaybackPass(const std::u16string& locationLabel);
  void PausePlayback();
  void ResumePlayback();
  void RequestFastForward();
  void RequestRewind();
  void RequestRestart();
  void SetSeekTarget(std::uint32_t offset);
  // Ends the pass; hands every queued buffer back so the worker cannot stay blocked. With
  // waitForWorker, waits until the worker is done, looking again at least every waitStep
  // (pass_worker.h).
  void StopPlaybackPass(bool waitForWorker,
                        std::chrono::milliseconds waitStep = std::chrono::milliseconds(300));
  // Applies the 16-bit level to both channels of the open device at once, and to the
  // next pass.
  void SetVolume(std::uint16_t level);

 private:
  void RunPass();
  void PlaybackPass();
  bool OpenDevice();
  // The next chunk's offset after one request, if one was pending; else after the chunk.
  std::int64_t NextOffset(std::int64_t e, std::int64_t length, std::uint32_t chunk);

  const Platform& platform_;
  WaveFile& file_;
  WaveOutDevice& device_;
  PowerControl* power_;
  TransportListener* listener_;
  PowerControl noPower_;
  TransportListener noListener_;
  std::u16string locationLabel_;
};

// What the screen shows of a running pass: the seconds before playPosition (header bytes
// counted, whole seconds) and the marker's place on the 764-pixel track. Both are 0 when
// the rate or the length is unknown.
std::uint32_t ElapsedPlaybackSeconds(const TransportState& state);
std::uint32_t PlaybackMarkerPosition(const TransportState& state);

}  // namespace plx
