/*
 * Plays one recording on a worker thread, chunk by chunk, while the screen steers it through the
 * shared TransportState. StartPlaybackPass sets the flags and starts the worker, which opens the
 * device, loops over read, write and NextOffset, then releases the device and marks the pass
 * finished. Skips, seeks and restarts are left in the state for the worker to take after a chunk,
 * so the screen's calls do not touch the file. Stopping clears playing and resets the device,
 * which frees a worker blocked in a write.
 */
#include "recorder/core/playback_engine.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "common/device_open_error.h"
#include "common/wave_file.h"
#include "common/wave_header.h"
#include "common/wave_out_device.h"
#include "platform/audio.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "recorder/core/playback_volume.h"
#include "recorder/core/wave_in_device.h"
#include "recorder/core/wave_positions.h"

namespace plx {
namespace {

constexpr std::uint32_t kRenderBuffers = 2;
constexpr auto kPausePoll = std::chrono::milliseconds(10);
constexpr std::size_t kReadAheadBytes = 64 * 1024;

bool OnCard(const std::u16string& label) { return label.rfind(u"SDCard", 0) == 0; }

// The render format of a PCM recording: its header's own fields.
WaveFormat RenderFormat(const WaveFileFormat& header) {
  WaveFormat format;
  format.formatTag = header.formatTag;
  format.channels = header.channels;
  format.samplesPerSec = header.samplesPerSec;
  format.avgBytesPerSec = header.avgBytesPerSec;
  format.blockAlign = header.blockAlign;
  format.bitsPerSample = header.bitsPerSample;
  format.extraSize = 0;
  return format;
}

}  // namespace

// A null power or listener is replaced by the engine's own default object, so the calls need no
// null checks.
PlaybackEngine::PlaybackEngine(const Platform& platform, TransportState& state, WaveFile& file,
                               WaveOutDevice& device, PowerControl* power,
                               TransportListener* listener)
    : PassWorker(state),
      platform_(platform),
      file_(file),
      device_(device),
      power_(power ? power : &noPower_),
      listener_(listener ? listener : &noListener_) {}

PlaybackEngine::~PlaybackEngine() {
  // The stop has to happen here: the base destructor only joins, and by then the members the
  // worker uses would be gone.
  if (HasWorker()) StopPlaybackPass(true, kPausePoll);
}

bool PlaybackEngine::StartPlaybackPass(const std::u16string& locationLabel) {
  return StartPass(
      [&] {
        // StartPass has already joined this engine's last worker, so that worker cannot read the
        // label while it changes, and its late playing = false cannot undo the flag set below.
        locationLabel_ = locationLabel;
        listener_->OnPlaybackPassStarting();
        state_.playing = true;
        state_.paused = false;
      },
      [this] { RunPass(); });
}

void PlaybackEngine::PausePlayback() { state_.paused = true; }
void PlaybackEngine::ResumePlayback() { state_.paused = false; }
void PlaybackEngine::RequestFastForward() { state_.fastForwardRequest = true; }
void PlaybackEngine::RequestRewind() { state_.rewindRequest = true; }
void PlaybackEngine::RequestRestart() { state_.restartRequest = true; }
void PlaybackEngine::SetSeekTarget(std::uint32_t offset) { state_.seekTarget = offset; }

void PlaybackEngine::StopPlaybackPass(bool waitForWorker, std::chrono::milliseconds waitStep) {
  // Cleared before the reset, so a worker whose write is released finds the pass stopped and
  // leaves the loop.
  state_.playing = false;
  device_.Reset();
  if (waitForWorker) WaitForPass(waitStep);
}

void PlaybackEngine::SetVolume(std::uint16_t level) {
  state_.volumeLevel = level;
  device_.SetVolume(DeviceVolume(level));
}

void PlaybackEngine::RunPass() {
  PlaybackPass();
  state_.playing = false;
  listener_->OnPlaybackPassEnded();
}

bool PlaybackEngine::OpenDevice() {
  bool open = false;
  if (state_.isGsm) {
    device_.Allocate(kGsmPlayChunk, kRenderBuffers);
    open = device_.Open(WaveFormat::Gsm610(), kWaveMapper) == kMmSysErrNoError;
  } else {
    device_.Allocate(kPcmPlayChunk, kRenderBuffers);
    // The first device that accepts the file's own format is used; with no devices, open stays
    // false.
    const WaveFormat format = RenderFormat(file_.format());
    const std::uint32_t count = device_.DeviceCount();
    for (std::uint32_t id = 0; id < count && !open; ++id)
      open = device_.Open(format, id) == kMmSysErrNoError;
  }
  if (!open) device_.Free();
  return open;
}

void PlaybackEngine::PlaybackPass() {
  BeginPassPower(*power_, state_);
  const bool isGsm = state_.isGsm;
  const std::int64_t header = HeaderSize(isGsm);
  file_.Length(isGsm);  // also reads the layout again
  // The pass counts in the fixed layout's offsets (wave_positions.h), from the header to
  // the end of the audio; shift takes them to the file's own.
  const std::int64_t length = FixedLayoutLength(file_.layout(), isGsm);
  // Audio that starts 36 bytes later than in the fixed layout gives shift 36, so offset e is read
  // at e + 36.
  const std::int64_t shift = file_.DataStart(isGsm) - header;
  state_.fileLength = static_cast<std::uint32_t>(std::min<std::int64_t>(length, UINT32_MAX));

  if (!OpenDevice()) {
    power_->StopKeepAwakeTimer();
    RestoreBacklight(*power_, state_);
    // Finished before the message, so a screen waiting for the pass is not held by it.
    FinishPass();
    platform_.messageBoxes->Show(0, DeviceOpenErrorMessage(device_.openError()), u"",
                                 kMbOk | kMbIconError);
    return;
  }
  SetVolume(static_cast<std::uint16_t>(state_.volumeLevel.load()));

  const std::uint32_t chunk = isGsm ? kGsmPlayChunk : kPcmPlayChunk;
  std::vector<std::uint8_t> buffer(chunk);
  // The chunks are still read one by one; the stream fetches several at a time.
  file_.ReadAhead(kReadAheadBytes);
  std::int64_t e = header;
  std::int64_t at = header + shift;  // where the file's stream stands
  file_.Seek(at, SeekOrigin::kStart);
  bool endOfFile = false;
  // Offsets stay within [0, length], so a short or damaged file ends the loop at once.
  while (e < length) {
    if (OnCard(locationLabel_) && platform_.fs->CardRoots().empty()) break;
    // A paused pass still notices a lost card and a stop. Requests wait: after resuming, one chunk
    // plays before NextOffset acts on them.
    if (state_.paused) {
      if (!state_.playing) break;
      std::this_thread::sleep_for(kPausePoll);
      continue;
    }
    // With length 10000 and e at 8236, a PCM pass reads the last 1764 bytes; the next offset,
    // 12332, then ends the loop.
    const auto want = static_cast<std::uint32_t>(std::min<std::int64_t>(chunk, length - e));
    const std::size_t got = file_.Read(buffer.data(), want);
    at += static_cast<std::int64_t>(got);
    state_.playPosition = static_cast<std::uint32_t>(e);
    listener_->OnPlayPosition(static_cast<std::uint32_t>(e));
    if (got > 0) device_.Write(buffer.data(), static_cast<std::uint32_t>(got));
    if (!state_.playing) break;
    if (got == 0) {
      endOfFile = true;  // the file ended before its measured length
      break;
    }
    e = NextOffset(e, length, chunk);
    // Offsets before the header of a file whose audio starts early read from its start.
    const std::int64_t nextAt = std::max<std::int64_t>(e + shift, 0);
    // Plain progress needs no seek, as reading has already moved the stream; a jump or a short
    // read does.
    if (nextAt != at) {
      file_.Seek(nextAt, SeekOrigin::kStart);
      at = nextAt;
    }
    if (e >= length) endOfFile = true;
  }
  // The tail of the file that did not fill a whole buffer is played too.
  if (endOfFile && state_.playing) device_.Flush();

  device_.Close();
  device_.Free();
  power_->StopKeepAwakeTimer();
  RestoreBacklight(*power_, state_);
  // Comes last, when the worker is done with file and device, because another pass may be accepted
  // from here on.
  FinishPass();
}

// Takes at most one request per chunk, in the order tested; the others stay pending for later
// chunks. Each exchange reads and clears in one step, so a request made at that moment is not
// lost.
std::int64_t PlaybackEngine::NextOffset(std::int64_t e, std::int64_t length, std::uint32_t chunk) {
  const bool isGsm = state_.isGsm;
  const std::int64_t header = HeaderSize(isGsm);
  const std::int64_t byteRate = state_.ByteRate();
  const auto within = [&](std::int64_t offset) {
    return std::clamp<std::int64_t>(offset, 0, length);
  };

  if (state_.fastForwardRequest.exchange(false)) {
    // At 16000 bytes a second, 5 seconds are 80000 bytes: from 100000 of 500000 the pass goes on
    // at 180000.
    const std::int64_t m = state_.ffSeconds * byteRate;
    if (e + m < length) return e + m;
    // Past the end: one scale tick before it.
    const std::int64_t tick = length - static_cast<std::int64_t>(state_.scaleSeconds) * byteRate;
    return within(AlignTapPosition(std::max(tick, header), isGsm));
  }
  if (state_.rewindRequest.exchange(false)) {
    const std::int64_t m = state_.rewSeconds * byteRate;
    // e - m can be positive and still lie inside the header, so it is raised to the header's end.
    return e > m ? std::max(e - m, header) : header;
  }
  if (state_.replayRequest.exchange(false)) {
    const std::int64_t m = state_.rewSeconds * byteRate;
    return m < length ? std::max(length - m, header) : header;
  }
  // 0 means no target, so offset 0 itself cannot be asked for this way.
  if (const std::uint32_t target = state_.seekTarget.exchange(0); target != 0) {
    return within(AlignTapPosition(target, isGsm));
  }
  if (state_.restartRequest.exchange(false)) return header;
  return e + chunk;
}

std::uint32_t ElapsedPlaybackSeconds(const TransportState& state) {
  const std::uint32_t rate = state.ByteRate();
  return rate == 0 ? 0 : state.playPosition / rate;
}

std::uint32_t PlaybackMarkerPosition(const TransportState& state) {
  constexpr std::uint64_t kTrackPixels = 764;
  // Widened to 64 bits, since position * 764 outgrows 32 bits from about 5.6 million bytes on.
  // Halfway gives 382, and a position past the length stays at 764.
  const std::uint64_t length = state.fileLength;
  if (length == 0) return 0;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(state.playPosition, length) *
                                    kTrackPixels / length);
}

}  // namespace plx
