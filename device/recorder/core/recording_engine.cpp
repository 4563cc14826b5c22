#include "recorder/core/recording_engine.h"

#include <algorithm>
#include <vector>

#include "common/wave_file.h"
#include "common/wave_header.h"
#include "common/wave_out_device.h"
#include "platform/audio.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "recorder/core/file_growth.h"
#include "recorder/core/recording_size_patcher.h"
#include "recorder/core/wave_in_device.h"
#include "recorder/core/wave_positions.h"

namespace plx {
namespace {

constexpr std::uint32_t kPcmCaptureBuffer = 4096;
constexpr std::uint32_t kCaptureBuffers = 2;
constexpr auto kDevicePoll = std::chrono::milliseconds(10);
constexpr std::size_t kHeldBackBytes = 64 * 1024;

RecordingPassKind KindOf(const TransportState& state) {
  if (state.overwriteOffset != 0) return RecordingPassKind::kOverwrite;
  return state.appendMode ? RecordingPassKind::kAppend : RecordingPassKind::kNew;
}

WaveFormat CaptureFormat(const TransportState& state) {
  if (state.isGsm) return WaveFormat::Gsm610();
  return WaveFormat::Pcm(state.rate, static_cast<std::uint16_t>(state.bits));
}

}  // namespace

RecordingEngine::RecordingEngine(const Platform& platform, TransportState& state, WaveFile& file,
                                 WaveInDevice& device, PowerControl* power,
                                 TransportListener* listener)
    : PassWorker(state),
      platform_(platform),
      file_(file),
      device_(device),
      power_(power ? power : &noPower_),
      listener_(listener ? listener : &noListener_) {}

RecordingEngine::~RecordingEngine() {
  if (HasWorker()) StopRecordingPass(kDevicePoll);
}

bool RecordingEngine::StartRecordingPass(const std::u16string& path) {
  return StartPass(
      [&] {
        path_ = path;
        listener_->OnRecordingPassStarting();
        state_.recording = true;
        state_.paused = false;
      },
      [this] { RecordingPass(); });
}

void RecordingEngine::PauseRecording() { state_.paused = true; }

void RecordingEngine::ResumeRecording() { state_.paused = false; }

void RecordingEngine::StopRecordingPass(std::chrono::milliseconds waitStep) {
  state_.paused = false;
  state_.recording = false;
  WaitForPass(waitStep);
}

void RecordingEngine::RecordingPass() {
  BeginPassPower(*power_, state_);
  if (file_.Reopen(path_, state_.isGsm)) {
    RecordIntoFile();
  } else {
    // Reopen has said why. Nothing can be recorded.
    listener_->OnCaptureLoopEnded();
  }
  power_->StopKeepAwakeTimer();
  state_.overwriteOffset = 0;
  state_.appendMode = false;
  RestoreBacklight(*power_, state_);
  FinishPass();
  // Still set: nobody stopped the pass, it ended by itself.
  if (state_.recording.exchange(false)) listener_->OnRecordingPassEndedByItself();
}

void RecordingEngine::RecordIntoFile() {
  const bool isGsm = state_.isGsm;
  const std::optional<PassStart> pass = PrepareFile(KindOf(state_));
  if (!pass) {
    // The file may not be recorded into and PrepareFile has said why; the pass ends now.
    listener_->OnCaptureLoopEnded();
    return;
  }
  device_.Allocate(isGsm ? kGsmRecordBlock : kPcmCaptureBuffer, kCaptureBuffers);
  state_.recordPosition = static_cast<std::uint32_t>(pass->start);

  if (device_.Open(CaptureFormat(state_), kWaveMapper) == kMmSysErrNoError) device_.Start();
  std::uint64_t written = 0;
  bool cardGone = CaptureLoop(*pass, &written);
  listener_->OnCaptureLoopEnded();
  // The last blocks the stream holds may not fit either, though the pass was stopped.
  if (!cardGone && !file_.Flush() && file_.IsOpen())
    cardGone = EndOnRefusal(*pass, isGsm ? kGsmRecordBlock : kPcmRecordBlock, &written);

  file_.PatchSizes(NewDataSize(pass->kind, pass->dataSize, written, pass->start, isGsm), isGsm);
  device_.Close();
  device_.Free();
  // Ready for playback, unless the card that held it went away.
  if (state_.keepFileClosed || cardGone) {
    file_.Close();
  } else {
    file_.Reopen(path_, isGsm);
  }
}

std::optional<RecordingEngine::PassStart> RecordingEngine::PrepareFile(RecordingPassKind kind) {
  const bool isGsm = state_.isGsm;
  const std::int64_t header = HeaderSize(isGsm);
  const FileGrowth growth = kind == RecordingPassKind::kNew
                                ? FileGrowth::kUnrecorded
                                : CheckFileGrowth(file_.layout(), isGsm, state_.rate, state_.bits);
  if (growth == FileGrowth::kUnrecorded) {
    // WriteHeaderTail leaves the stream at the data start.
    file_.WriteHeaderTail(state_.rate, static_cast<std::uint16_t>(state_.bits), isGsm, 0);
    return PassStart{RecordingPassKind::kNew, 0, header, 0};
  }
  if (growth != FileGrowth::kGrows) {
    platform_.messageBoxes->Show(0, std::u16string(FileGrowthRefusal(growth)),
                                 kFileGrowthRefusalCaption, kMbOk | kMbIconError);
    return std::nullopt;
  }

  // The audio the file holds, its header sizes stale or not, in whole samples or blocks: a
  // partial one at the end (a write cut short) is no audio, and blocks written after it
  // would be out of step.
  const WaveLayout& layout = file_.layout();
  const std::int64_t audio = std::min<std::int64_t>(AudioBytes(layout, isGsm), UINT32_MAX);
  PassStart pass{kind, static_cast<std::uint32_t>(audio), header + audio,
                 layout.dataStart - header};
  // An overwrite starts never inside the header and never past the end of the audio.
  if (kind == RecordingPassKind::kOverwrite)
    pass.start = std::min(OverwriteStart(state_.overwriteOffset, isGsm), header + audio);
  file_.Seek(pass.start + pass.shift, SeekOrigin::kStart);
  return pass;
}

bool RecordingEngine::CaptureLoop(const PassStart& pass, std::uint64_t* written) {
  // The device has said why it did not open; there is nothing to read.
  if (!device_.IsOpen()) return false;
  const bool isGsm = state_.isGsm;
  const std::uint32_t block = isGsm ? kGsmRecordBlock : kPcmRecordBlock;
  std::vector<std::uint8_t> buffer(block);
  // The blocks still go to the file one by one as they arrive; its stream hands them to
  // the storage in larger pieces, which saves a system call per block. The patcher
  // flushes it once a second, so a crash loses no more than before.
  file_.HoldBackWrites(kHeldBackBytes);
  RecordingSizePatcher patcher(*platform_.fs, path_, file_, file_.layout(),
                               std::max(state_.ByteRate(), block));
  std::uint64_t captured = 0;

  while (state_.recording) {
    // No buffer can come any more; the device has said why.
    if (device_.Read(buffer.data(), block) < block) break;
    ++captured;
    if (state_.paused) {
      if (isGsm) state_.pauseSeen = true;
      listener_->OnBlockCaptured(captured, false);
      continue;
    }
    if (isGsm) state_.pauseSeen = false;
    // A held block only seems written: the storage may refuse it, with the blocks held
    // before it, on a later write or on the patcher's flush; either ends the pass as a
    // short write does.
    const std::uint64_t withBlock = *written + block;
    if (file_.Write(buffer.data(), block) < block ||
        !patcher.OnWritten(withBlock,
                           NewDataSize(pass.kind, pass.dataSize, withBlock, pass.start, isGsm))) {
      return EndOnRefusal(pass, block, written);
    }
    *written = withBlock;
    state_.recordPosition = static_cast<std::uint32_t>(pass.start + *written);
    listener_->OnBlockCaptured(captured, true);
  }
  return false;
}

bool RecordingEngine::EndOnRefusal(const PassStart& pass, std::uint32_t block,
                                   std::uint64_t* written) {
  if (CardWentAway()) return true;
  // The storage may have refused blocks held back from earlier writes too: the sizes
  // count only the whole blocks the file really took.
  const std::int64_t took = std::max<std::int64_t>(file_.Position() - pass.start - pass.shift, 0);
  *written = std::min<std::uint64_t>(*written, static_cast<std::uint64_t>(took) / block * block);
  platform_.messageBoxes->Show(0, kVolumeFullMessage, kVolumeFullCaption, kMbOk | kMbIconError);
  return false;
}

bool RecordingEngine::CardWentAway() const {
  // The screen may not have heard of the removal yet; the failed write already tells.
  const ErrorCode error = platform_.fs->LastError();
  return state_.keepFileClosed || error == kErrorNotReady || error == kErrorPathNotFound;
}

std::uint32_t ElapsedRecordingSeconds(const TransportState& state) {
  const std::uint32_t rate = state.ByteRate();
  const std::uint32_t position = state.recordPosition;
  const auto header = static_cast<std::uint32_t>(HeaderSize(state.isGsm));
  if (rate == 0 || position <= header) return 0;
  return (position - header) / rate;
}

std::uint32_t AvailableRecordingSeconds(FileSystem& fs, const std::u16string& folderPath,
                                        const TransportState& state) {
  const std::uint32_t rate = state.ByteRate();
  std::uint64_t freeBytes = 0;
  std::uint64_t totalBytes = 0;
  if (rate == 0 || !fs.DiskFreeSpace(folderPath, &freeBytes, &totalBytes)) return 0;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(freeBytes / rate, UINT32_MAX));
}

}  // namespace plx
