#include "recorder/core/recording_engine.h"

#include <algorithm>
#include <vector>

#include "common/wave_file.h"
#include "platform/audio.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "recorder/core/recording_header.h"
#include "recorder/core/recording_size_patcher.h"
#include "recorder/core/wave_in_device.h"

namespace plx {
namespace {

constexpr std::uint32_t kPcmCaptureBuffer = 4096;
constexpr std::uint32_t kCaptureBuffers = 2;
constexpr auto kDevicePoll = std::chrono::milliseconds(10);

WaveFormat CaptureFormat(const TransportState& state) {
  if (state.isGsm) return WaveFormat::Gsm610();
  return WaveFormat::Pcm(state.rate, static_cast<std::uint16_t>(state.bits));
}

}  // namespace

RecordingEngine::RecordingEngine(const Platform& platform, TransportState& state,
                                 WaveFile& file, WaveInDevice& device, PowerControl* power,
                                 TransportListener* listener)
    : platform_(platform),
      state_(state),
      file_(file),
      device_(device),
      power_(power ? power : &noPower_),
      listener_(listener ? listener : &noListener_) {}

RecordingEngine::~RecordingEngine() {
  if (worker_.joinable()) StopRecordingPass(kDevicePoll);
}

bool RecordingEngine::StartRecordingPass(const std::u16string& path) {
  if (worker_.joinable()) {
    if (!state_.passFinished) return false;
    worker_.join();
  }
  path_ = path;
  listener_->OnRecordingPassStarting();
  state_.recording = true;
  state_.paused = false;
  state_.passFinished = false;
  worker_ = std::thread(&RecordingEngine::RecordingPass, this);
  return true;
}

void RecordingEngine::PauseRecording() { state_.paused = true; }

void RecordingEngine::ResumeRecording() { state_.paused = false; }

void RecordingEngine::StopRecordingPass(std::chrono::milliseconds waitStep) {
  state_.paused = false;
  state_.recording = false;
  while (!state_.passFinished) std::this_thread::sleep_for(waitStep);
  if (worker_.joinable()) worker_.join();
}

void RecordingEngine::RecordingPass() {
  BeginPassPower(*power_, state_);
  state_.passFinished = false;
  const bool isGsm = state_.isGsm;
  const std::uint32_t header = HeaderBytes(isGsm);

  if (!file_.Reopen(path_, isGsm)) {
    // Reopen has said why. Nothing can be recorded; the pass ends when the user stops it.
    WaitUntilStopped();
    listener_->OnCaptureLoopEnded();
    power_->StopKeepAwakeTimer();
    state_.overwriteOffset = 0;
    state_.appendMode = false;
    RestoreBacklight(*power_, state_);
    state_.passFinished = true;
    return;
  }

  device_.Allocate(isGsm ? kGsmRecordBlock : kPcmCaptureBuffer, kCaptureBuffers);
  std::uint32_t start = header;
  const std::uint32_t startSize = PrepareFile(&start);
  const std::uint32_t overwriteFrom = state_.overwriteOffset != 0 ? start : 0;
  state_.recordPosition = start;

  if (device_.Open(CaptureFormat(state_), kWaveMapper) == kMmSysErrNoError) device_.Start();

  std::uint64_t written = 0;
  CaptureLoop(startSize, overwriteFrom, &written);
  listener_->OnCaptureLoopEnded();

  PatchSizes(DataSizeAfterPass(startSize, overwriteFrom, header, written));

  power_->StopKeepAwakeTimer();
  state_.overwriteOffset = 0;
  state_.appendMode = false;
  device_.Close();
  device_.Free();
  if (!state_.keepFileClosed) {
    file_.Reopen(path_, isGsm);
  } else {
    file_.Close();
  }
  RestoreBacklight(*power_, state_);
  state_.passFinished = true;
}

std::uint32_t RecordingEngine::PrepareFile(std::uint32_t* start) {
  const bool isGsm = state_.isGsm;
  const std::uint32_t header = HeaderBytes(isGsm);
  const std::uint32_t overwrite = state_.overwriteOffset;
  const bool existing = overwrite != 0 || state_.appendMode;

  std::uint32_t dataSize = 0;
  std::uint32_t length = header;
  if (existing) {
    // The size the header holds, and the bytes the file really holds after it: a file
    // whose last pass never reached its final patch has a smaller size in its header.
    std::uint8_t bytes[4] = {};
    file_.Seek(DataSizeOffset(isGsm), SeekOrigin::kStart);
    if (file_.Read(bytes, 4) == 4) dataSize = GetLe32(bytes);
    length = std::max<std::uint32_t>(file_.Length(isGsm), header);
    dataSize = std::max(dataSize, length - header);
  }

  const std::vector<std::uint8_t> tail =
      isGsm ? GsmHeaderTail(dataSize) : PcmHeaderTail(state_.rate, state_.bits, dataSize);
  file_.Seek(kFormatBlockOffset, SeekOrigin::kStart);
  file_.Write(tail.data(), tail.size());

  if (overwrite != 0) {
    // Never inside the header, never past the end.
    *start = std::clamp(overwrite, header, length);
    file_.Seek(*start, SeekOrigin::kStart);
  } else if (state_.appendMode) {
    file_.Seek(0, SeekOrigin::kEnd);
    *start = file_.DataPosition(isGsm) + header;
  } else {
    *start = header;
  }
  return dataSize;
}

void RecordingEngine::CaptureLoop(std::uint32_t startSize, std::uint32_t overwriteFrom,
                                  std::uint64_t* written) {
  if (!device_.IsOpen()) {
    // The device has said why it did not open; there is nothing to read.
    WaitUntilStopped();
    return;
  }
  const bool isGsm = state_.isGsm;
  const std::uint32_t header = HeaderBytes(isGsm);
  const std::uint32_t block = isGsm ? kGsmRecordBlock : kPcmRecordBlock;
  const std::uint32_t start = state_.recordPosition;
  std::vector<std::uint8_t> buffer(block);
  RecordingSizePatcher patcher(*platform_.fs, path_, isGsm, std::max(state_.ByteRate(), block));
  std::uint64_t captured = 0;

  while (state_.recording) {
    if (device_.Read(buffer.data(), block) < block) {
      // No buffer can come any more; the device has said why.
      WaitUntilStopped();
      break;
    }
    ++captured;
    if (state_.paused) {
      if (isGsm) state_.pauseSeen = true;
      listener_->OnBlockCaptured(captured, false);
      continue;
    }
    if (isGsm) state_.pauseSeen = false;
    if (file_.Write(buffer.data(), block) < block) {
      platform_.messageBoxes->Show(0, u"Recording fail due to unsufficient memory space",
                                   u"Error!", kMbOk | kMbIconError);
      break;
    }
    *written += block;
    state_.recordPosition = static_cast<std::uint32_t>(start + *written);
    patcher.OnWritten(*written, DataSizeAfterPass(startSize, overwriteFrom, header, *written));
    listener_->OnBlockCaptured(captured, true);
  }
}

void RecordingEngine::WaitUntilStopped() {
  while (state_.recording) std::this_thread::sleep_for(kDevicePoll);
}

void RecordingEngine::PatchSizes(std::uint32_t dataSize) {
  const bool isGsm = state_.isGsm;
  std::uint8_t bytes[4];
  PutLe32(bytes, dataSize);
  file_.Seek(DataSizeOffset(isGsm), SeekOrigin::kStart);
  file_.Write(bytes, 4);
  PutLe32(bytes, RiffSizeFor(dataSize, isGsm));
  file_.Seek(kRiffSizeOffset, SeekOrigin::kStart);
  file_.Write(bytes, 4);
}

std::uint32_t DataSizeAfterPass(std::uint32_t oldSize, std::uint32_t overwriteOffset,
                                std::uint32_t headerBytes, std::uint64_t written) {
  std::uint64_t size = oldSize + written;
  if (overwriteOffset != 0) {
    const std::uint64_t from = overwriteOffset > headerBytes ? overwriteOffset - headerBytes : 0;
    size = std::max<std::uint64_t>(oldSize, from + written);
  }
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(size, UINT32_MAX));
}

std::uint32_t ElapsedRecordingSeconds(const TransportState& state) {
  const std::uint32_t rate = state.ByteRate();
  const std::uint32_t position = state.recordPosition;
  const std::uint32_t header = state.HeaderSize();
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
