// The recording engine: one recording pass on a worker thread records the microphone into
// the open recording, as a new file, appended at its end, or overwriting it from an
// offset. Pause and resume happen inside the pass; the driver keeps delivering and the
// paused blocks are dropped, so resuming is immediate.
//
// The screen owns the WaveFile, the WaveInDevice and the TransportState; while a pass runs
// the worker alone uses the file and the device.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/context.h"
#include "recorder/core/pass_worker.h"
#include "recorder/core/transport_listener.h"
#include "recorder/core/transport_power.h"
#include "recorder/core/transport_state.h"
#include "recorder/core/wave_positions.h"

namespace plx {

class WaveFile;
class WaveInDevice;

// Blocks moved per capture read: PCM 1024 bytes, GSM one second (1625 bytes).
inline constexpr std::uint32_t kPcmRecordBlock = 1024;
inline constexpr std::uint32_t kGsmRecordBlock = 1625;

// What the user is told when the volume that holds the recording is full.
inline constexpr char16_t kVolumeFullMessage[] = u"Recording fail due to unsufficient memory space";
inline constexpr char16_t kVolumeFullCaption[] = u"Error!";

class RecordingEngine : private PassWorker {
 public:
  // platform must provide fs and messageBoxes. power and listener may be null.
  RecordingEngine(const Platform& platform, TransportState& state, WaveFile& file,
                  WaveInDevice& device, PowerControl* power = nullptr,
                  TransportListener* listener = nullptr);
  // Stops a pass that still runs.
  ~RecordingEngine();

  // User-interface thread. The screen has set overwriteOffset or appendMode (or neither,
  // for a new recording) and the format fields. path is folderPath + currentFileName.
  // False while a pass, of either engine, still runs.
  bool StartRecordingPass(const std::u16string& path);
  void PauseRecording();
  void ResumeRecording();
  // Ends the pass and waits until the worker is done, looking again at least every
  // waitStep (pass_worker.h).
  void StopRecordingPass(std::chrono::milliseconds waitStep = std::chrono::milliseconds(300));

 private:
  // Where a pass records. Offsets in `start` are those of the fixed layout, as the screen
  // and the sizes count them; the file's own offset is start + shift, shift being how far
  // its data start lies from the fixed one.
  struct PassStart {
    RecordingPassKind kind;  // a file never recorded into is recorded as a new one
    std::uint32_t dataSize;  // the data size the pass starts from
    std::int64_t start;      // the first sample the pass writes
    std::int64_t shift;
  };

  void RecordingPass();
  // The pass on a file that opened: header, capture loop, sizes, device closed.
  void RecordIntoFile();
  // Writes a new recording's header, or checks that an existing file may grow, and
  // positions the file for the samples. None (after saying why, the file untouched) when
  // the file must not be recorded into.
  std::optional<PassStart> PrepareFile(RecordingPassKind kind);
  // True when it ended because the card holding the file went away.
  bool CaptureLoop(const PassStart& pass, std::uint64_t* written);
  // After the file refused a write or a flush: true when the card went away; otherwise
  // cuts *written to the whole blocks the file took and says the volume is full.
  bool EndOnRefusal(const PassStart& pass, std::uint32_t block, std::uint64_t* written);
  // A short write that comes from a removed card rather than a full volume.
  bool CardWentAway() const;

  const Platform& platform_;
  WaveFile& file_;
  WaveInDevice& device_;
  PowerControl* power_;
  TransportListener* listener_;
  PowerControl noPower_;
  TransportListener noListener_;
  std::u16string path_;
};

// Seconds recorded before the capture loop's current position, whole seconds.
std::uint32_t ElapsedRecordingSeconds(const TransportState& state);
// Seconds of recording the free space of the volume holding folderPath takes.
std::uint32_t AvailableRecordingSeconds(FileSystem& fs, const std::u16string& folderPath,
                                        const TransportState& state);

}  // namespace plx
