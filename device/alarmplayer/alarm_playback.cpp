/*
 * Plays the recording of a due alarm and stores what became of that alarm. Open picks the alarm,
 * checks its file and asks the recorder for its mode; then a play thread reads the file buffer by
 * buffer into the device. The window thread steers it through atomics: playing_ ends the loop,
 * paused_ holds it, seekRequest_ hands over one new position. A pass number tells the end of the
 * current thread from that of an earlier one. Once an alarm is chosen, leaving goes through Leave,
 * which joins the thread before it writes the store.
 */
#include "alarmplayer/alarm_playback.h"

#include <chrono>
#include <vector>

#include "alarmplayer/alarm_player_ids.h"
#include "alarmplayer/alarm_texts.h"
#include "common/alarm_notification.h"
#include "common/device_open_error.h"
#include "common/wave_file.h"
#include "common/wave_layout.h"
#include "platform/fs.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "platform/notify.h"
#include "platform/shell.h"

namespace plx {
namespace {

constexpr std::uint32_t kPcmBuffer = 4096;
// GSM 06.10 in WAVE files comes in blocks of 65 bytes; 1625 is 25 of them, so a full buffer ends
// on a block boundary.
constexpr std::uint32_t kGsmBuffer = 1625;
constexpr std::uint32_t kBufferCount = 2;
constexpr std::int64_t kPcmSeekStep = 1024;
constexpr int kTries = 3;
constexpr int kTryPauseMs = 200;
constexpr std::uint32_t kSeekIntervalMs = 1500;
constexpr std::uint32_t kVolumeIntervalMs = 200;
constexpr auto kPausePoll = std::chrono::milliseconds(10);

// A recording the device can be given: a RIFF WAVE file with its format and audio, GSM
// 06.10 or PCM of 8 or 16 bits, one or two channels, a rate and a frame size that fit.
// Anything else (a damaged header, bytes that are no WAV file) would only play noise.
bool Playable(const WaveLayout& layout) {
  if (!layout.isRiff || !layout.hasFormat || !layout.hasData) return false;
  const WaveFileFormat& f = layout.format;
  // GSM is accepted on its tag alone; the checks below are for PCM.
  if (f.formatTag == kWaveFormatGsm610) return true;
  if (f.formatTag != kWaveFormatPcm) return false;
  if (f.channels < 1 || f.channels > 2) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  if (f.samplesPerSec < 1000 || f.samplesPerSec > 192000) return false;
  // 16 bit stereo needs 2 * 16 / 8 = 4 bytes a frame; a header that says otherwise is refused.
  return f.blockAlign == f.channels * f.bitsPerSample / 8;
}

WaveFormat PcmFormat(const WaveFileFormat& f) {
  return WaveFormat::Pcm(f.samplesPerSec, f.bitsPerSample, f.channels);
}

}  // namespace

std::int64_t AlignedSeekPosition(bool isGsm, std::int64_t requested, std::int64_t dataStart,
                                 std::uint16_t blockAlign) {
  if (requested < 0) requested = 0;
  // The block is counted from the requested value itself: 5000 / 1625 gives block 3, and with the
  // data at 60 the result is 3 * 1625 + 60 = 4935.
  if (isGsm) return requested / kGsmBuffer * kGsmBuffer + dataStart;
  std::int64_t position = requested / kPcmSeekStep * kPcmSeekStep;
  if (position < dataStart) return dataStart;
  // Steps back to a whole frame counted from the data start. With requested 5000, data at 46 and
  // frames of 4 bytes: 4096 - 46 = 4050, remainder 2, so 4094. A blockAlign of 0 never reaches the
  // division.
  if (blockAlign > 1) position -= (position - dataStart) % blockAlign;
  return position;
}

// On the track from 30 to 170 a pixel is worth 65535 / 140 = 468, so x 100 gives 70 * 468 = 32760
// and the right end 65520. A track without length gives the top level, which also avoids dividing
// by zero.
std::uint32_t VolumeLevel(int x, int trackLeft, int trackRight) {
  const int length = trackRight - trackLeft;
  if (length <= 0) return 65535;
  const std::int64_t v = static_cast<std::int64_t>(x - trackLeft) * (65535 / length);
  if (v <= 0) return 20;
  if (v >= 65535) return 65535;
  return static_cast<std::uint32_t>(v);
}

AlarmPlayback::AlarmPlayback(Platform& platform, Shell& shell, Keyboard& keyboard,
                             const AlarmWindowHooks& hooks, PlaybackView& view,
                             std::function<void(int ms)> sleep)
    : platform_(platform),
      shell_(shell),
      keyboard_(keyboard),
      hooks_(hooks),
      view_(view),
      sleep_(std::move(sleep)),
      database_(platform),
      device_(platform) {}

// The flag goes first so the play loop ends, then the device is reset, then the thread is joined.
// Destroying a std::thread that is still joinable would terminate the program.
AlarmPlayback::~AlarmPlayback() {
  playing_ = false;
  device_.Reset();
  WaitForThread();
}

// Called from the window thread and, for playback errors, from the play thread, which is why
// asking_ is atomic.
void AlarmPlayback::Show(const std::u16string& text, const std::u16string& caption) {
  // The window stays behind a box it shows.
  const bool wasAsking = asking_.exchange(true);
  platform_.messageBoxes->Show(view_.handle(), text, caption, kMbOk);
  // Puts back the former value instead of false, so a box shown inside another question doesn't
  // end that question's hold.
  asking_ = wasAsking;
}

// ---------------------------------------------------------------------------------------
// Opening

void AlarmPlayback::Open() {
  // Without the store the window has no alarm: Done closes it.
  if (!database_.Open(false, 0)) return;
  if (!ChooseAlarm()) {
    // With no pending alarm there is nothing to store or reschedule, so the window closes here
    // without Leave.
    database_.Close();
    closed_ = true;
    view_.Close();
    return;
  }
  // Gone off; the copy is stored on the way out.
  alarm_.pending = false;
  alarm_.notificationSet = false;
  path_ = alarm_.folderPath + alarm_.fileName;
  view_.SetText(kPlaybackFile, ShortRecordingName(alarm_));
  if (alarm_.vibrate) Vibrate();
  if (alarm_.systemSound) PlaySystemSound();
  if (!RecordingExists()) {
    Show(u"Cannot play, alarm file not found.", u"Error");
    OnCancel();
    return;
  }
  view_.SetText(kPlaybackState, u"Playing");
  view_.SetText(kDoneStopButton, u"Stop");
  view_.SetText(kPlayPauseButton, u"Pause");
  // These two flags must change together with the button texts: OnPlayPause and OnDoneStop decide
  // by the flags and never read the texts.
  playShowsPause_ = true;
  doneShowsStop_ = true;
  view_.FocusItem(kPlayPauseButton);
  volumeX_ = kVolumeTrack.right - 5;  // full volume
  view_.MoveVolumeThumb(volumeX_);
  view_.BringToFront();
  CoordinateWithRecorder();
}

// The first pending alarm with its notification set wins; failing that, the first pending one. If
// A is pending without a notification and B, later in the list, has one, B is chosen.
bool AlarmPlayback::ChooseAlarm() {
  RecordList records;
  database_.ReadAll(&records);
  const AlarmRecord* chosen = nullptr;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const AlarmRecord* record = AsAlarm(records[i]);
    if (!record || !record->pending) continue;
    if (record->notificationSet) {
      chosen = record;
      break;
    }
    if (!chosen) chosen = record;
  }
  if (!chosen) return false;
  // chosen points into the local list, so the record is copied before the list goes.
  alarm_.CopyStored(*chosen);
  hasAlarm_ = true;
  return true;
}

// Holds the window thread for 2.2 seconds in all, through sleep_ so that a test need not wait.
void AlarmPlayback::Vibrate() {
  shell_.SetLed(1, LedMode::kOn);
  sleep_(2000);
  shell_.SetLed(1, LedMode::kOff);
  sleep_(200);
}

// A notification due now that only sounds: the device plays it, nothing is started.
void AlarmPlayback::PlaySystemSound() {
  NotificationTrigger trigger;
  trigger.kind = kNotificationTime;
  trigger.application = kAlarmPlayerShortcut;
  trigger.startTime = platform_.clock->LocalTime();
  // Dropping the milliseconds puts the start at or just before now, so the notification is already
  // due.
  trigger.startTime.milliseconds = 0;
  UserNotification user;
  user.actionFlags = kNotificationActionSound;
  user.sound = u"\\notify.wav";
  user.maxSound = 200;
  NotificationHandle handle = 0;
  platform_.notifications->SetUserNotification(0, trigger, &user, &handle);
}

// Looks up to three times, 200 ms apart, so a missing file costs 400 ms of waiting. A directory of
// that name counts as missing. The size found is kept for OnSeek.
bool AlarmPlayback::RecordingExists() {
  for (int i = 0; i < kTries; ++i) {
    FindData found;
    if (platform_.fs->GetAttributes(path_, &found) && !(found.attributes & kAttributeDirectory)) {
      fileLength_ = static_cast<std::int64_t>(found.size);
      return true;
    }
    if (i + 1 < kTries) sleep_(kTryPauseMs);
  }
  return false;
}

void AlarmPlayback::CoordinateWithRecorder() {
  recorder_ = view_.FindWindow(kRecorderTitle);
  if (recorder_ == 0) {
    StartAlarm();
    return;
  }
  // The recorder answers by sending the mode query back to this window while the send
  // waits.
  recorderMode_ = kNoRecorderAnswer;
  view_.SendMessage(recorder_, kMsgRecorderMode, 0, 0);
  const int mode = recorderMode_;
  if (mode == 2 || mode == 3) {
    view_.SendMessage(recorder_, kMsgRecorderRepaint, 0, 0);
    OnCancel();
  } else if (mode == 0 || mode == 1 || mode == kNoRecorderAnswer) {
    StartAlarm();
  }
}

void AlarmPlayback::StartAlarm() {
  if (alarm_.askBeforePlay) {
    asking_ = true;
    const int answer = platform_.messageBoxes->Show(
        view_.handle(), u"Play the sound file" + ShortRecordingName(alarm_), u"File Management",
        kMbOkCancel | kMbIconQuestion);
    asking_ = false;
    // Refusing to play is a cancel: Leave stores the alarm as no longer pending.
    if (answer != kIdOk) {
      OnCancel();
      return;
    }
  }
  // Read ahead of the thread only to settle isGsm_, which RunPass needs to open the file. Whether
  // the file can be played at all is judged there.
  const WaveLayout layout = ReadWaveLayout(*platform_.fs, path_);
  isGsm_ = layout.hasFormat && layout.format.formatTag == kWaveFormatGsm610;
  StartPlayThread();
}

// ---------------------------------------------------------------------------------------
// The play thread

void AlarmPlayback::StartPlayThread() {
  // Assigning to a std::thread that is still joinable terminates the program, so the former pass
  // is joined first.
  WaitForThread();
  playing_ = true;
  paused_ = false;
  idle_ = false;
  // Drops a seek left over from the former pass, which would otherwise move the new one.
  seekRequest_ = -1;
  const int pass = ++pass_;
  thread_ = std::thread([this, pass] { RunPass(pass); });
}

void AlarmPlayback::WaitForThread() {
  if (thread_.joinable()) thread_.join();
}

// One pass over the recording, on the play thread. A file that won't open, an unplayable format or
// a device that won't open all end in the same tail, so the window always learns of the end.
void AlarmPlayback::RunPass(int pass) {
  WaveFile file(platform_);
  bool opened = false;
  for (int i = 0; i < kTries && !opened; ++i) {
    opened = file.Open(path_, isGsm_);
    if (!opened && i + 1 < kTries) sleep_(kTryPauseMs);
  }
  if (opened && !Playable(file.layout())) {
    file.Close();
    opened = false;
  }
  if (!opened) {
    Show(u"Wave File Error", u"Error");
  } else {
    const std::int64_t length = file.Length(isGsm_);
    const WaveLayout layout = file.layout();
    const std::int64_t dataStart = layout.dataStart;
    const std::int64_t dataEnd = dataStart + layout.dataLength;
    file.Seek(dataStart, SeekOrigin::kStart);
    const std::uint32_t bufferLength = isGsm_ ? kGsmBuffer : kPcmBuffer;
    if (device_.Allocate(bufferLength, kBufferCount)) {
      bool deviceOpen = false;
      if (isGsm_) {
        deviceOpen = device_.Open(WaveFormat::Gsm610(), kWaveMapper) == kMmSysErrNoError;
      } else {
        const WaveFormat format = PcmFormat(layout.format);
        // PCM tries the devices in order of their ids and keeps the first that opens; GSM goes
        // through the wave mapper instead.
        for (std::uint32_t id = 0; id < device_.DeviceCount() && !deviceOpen; ++id)
          deviceOpen = device_.Open(format, id) == kMmSysErrNoError;
      }
      if (!deviceOpen) {
        Show(DeviceOpenErrorMessage(device_.openError()), u"");
      } else {
        // A touch made before the device was open only moved the thumb; its level takes effect
        // here.
        device_.SetVolume(VolumeLevel(volumeX_, kVolumeTrack.left, kVolumeTrack.right));
        std::vector<std::uint8_t> buffer(bufferLength);
        std::int64_t offset = dataStart;
        bool reachedEnd = false;
        while (true) {
          while (paused_ && playing_) std::this_thread::sleep_for(kPausePoll);
          // Tested after the pause loop too, because Stop during a pause must not write another
          // buffer.
          if (!playing_) break;
          const std::size_t read = file.Read(buffer.data(), bufferLength);
          view_.SetProgress(length > 0 ? static_cast<int>(offset * 100 / length) : 0);
          if (read > 0) device_.Write(buffer.data(), static_cast<std::uint32_t>(read));
          // Taking the value and leaving -1 in one step means a request is served once, and one
          // that arrives meanwhile isn't lost.
          const std::int64_t seek = seekRequest_.exchange(-1);
          if (seek >= 0) {
            offset = AlignedSeekPosition(isGsm_, seek, dataStart, layout.format.blockAlign);
            file.Seek(offset, SeekOrigin::kStart);
            // Skips the advance below, so offset stays at the position just sought.
            continue;
          }
          // With data from 44 to 10044 and buffers of 4096, the offsets are 44, 4140 and 8236; at
          // 8236 only 1808 bytes remain, so the buffer just written was the last.
          if (dataEnd - offset <= bufferLength) {
            reachedEnd = true;
            break;
          }
          offset += bufferLength;
        }
        // The last part, shorter than a buffer, is heard too.
        if (reachedEnd && playing_) device_.Flush();
        device_.Close();
      }
      device_.Free();
    }
    file.Close();
  }
  playing_ = false;
  paused_ = false;
  // Set before PlayEnded is sent, since OnPlayEnded ignores a notice while idle_ is false.
  idle_ = true;
  view_.SetProgress(0);
  view_.PlayEnded(pass);
}

void AlarmPlayback::OnPlayEnded(int pass) {
  // If Play starts pass 2 before the notice of pass 1 is handled, 1 differs from 2 and the buttons
  // keep showing Pause and Stop.
  if (pass != pass_ || closed_ || closing_ || !idle_) return;
  view_.SetText(kPlayPauseButton, u"Play");
  view_.SetText(kPlaybackState, u"Ready to Play");
  view_.SetText(kDoneStopButton, u"Done");
  playShowsPause_ = false;
  doneShowsStop_ = false;
  if (userPressedPlayPause_) {
    keyboard_.SendKey(kKeyRight, true);
    keyboard_.SendKey(kKeyTab, false);
    keyboard_.SendKey(kKeyRight, false);
  }
}

// ---------------------------------------------------------------------------------------
// The buttons

void AlarmPlayback::OnPlayPause() {
  if (closing_ || closed_ || !hasAlarm_) return;
  userPressedPlayPause_ = true;
  if (playShowsPause_) {
    // Set ahead of the device call, so the play thread stops feeding buffers at its next turn.
    paused_ = true;
    device_.Pause();
    view_.SetText(kPlayPauseButton, u"Play");
    playShowsPause_ = false;
    return;
  }
  view_.SetText(kPlayPauseButton, u"Pause");
  view_.SetText(kDoneStopButton, u"Stop");
  view_.SetText(kPlaybackState, u"Playing");
  playShowsPause_ = true;
  doneShowsStop_ = true;
  // Resumes only a pass that is still alive with its device open; otherwise playback starts again
  // from the beginning.
  if (paused_ && playing_ && device_.IsOpen()) {
    paused_ = false;
    device_.Restart();
  } else {
    StartPlayThread();
  }
}

void AlarmPlayback::StopPlaying() {
  playing_ = false;
  paused_ = false;
  device_.Reset();
}

void AlarmPlayback::OnDoneStop() {
  if (closed_) return;
  if (doneShowsStop_) {
    // Stopping clears this so that OnPlayEnded sends no key presses. The button texts change
    // there, once the play thread has ended.
    userPressedPlayPause_ = false;
    StopPlaying();
    return;
  }
  OnDone();
}

void AlarmPlayback::OnDone() { Leave(WayOut::kDone); }

void AlarmPlayback::OnSnooze() {
  if (closed_) return;
  playing_ = false;
  paused_ = false;
  if (device_.IsOpen()) {
    sleep_(60);
    device_.Reset();
  }
  Leave(WayOut::kSnooze);
}

void AlarmPlayback::OnCancel() { Leave(WayOut::kCancel); }

void AlarmPlayback::Leave(WayOut way) {
  if (closed_) return;
  // Set first, so that the end notice of the thread stopped here no longer touches the buttons and
  // KeepsInFront gives way.
  closing_ = true;
  StopPlaying();
  WaitForThread();
  if (hasAlarm_ && !stored_) {
    if (way == WayOut::kSnooze) {
      // A snoozed alarm becomes pending again at a new time counted from now, not from when it
      // went off.
      alarm_.pending = true;
      alarm_.alarmTime = SnoozeTime(platform_.clock->LocalTime());
    } else {
      alarm_.pending = false;
    }
    database_.Write(&alarm_);
    stored_ = true;
  }
  database_.Close();
  // Runs after the write and the close, so the new schedule can take in the time just stored.
  if (hasAlarm_ && hooks_.rescheduleAlarms) hooks_.rescheduleAlarms();
  shell_.SetLed(0, LedMode::kOff);
  if (way == WayOut::kDone && recorder_ != 0)
    view_.SendMessage(recorder_, kMsgRecorderRepaint, 0, 0);
  closed_ = true;
  view_.Close();
}

// ---------------------------------------------------------------------------------------
// Seeking and the volume

void AlarmPlayback::OnSeek(int value) {
  const std::uint32_t now = platform_.clock->TickCount();
  // The unsigned difference holds when the tick counter wraps: from 4294967000 to 500 is 796 ms,
  // still under 1500, so the drag is ignored. seeked_ lets the first drag through whatever the
  // tick.
  if (seeked_ && now - lastSeekTick_ < kSeekIntervalMs) return;
  seeked_ = true;
  lastSeekTick_ = now;
  // A share of the whole file, header included: 50 on 200000 bytes asks for 100000. The play
  // thread aligns it and keeps it out of the header.
  seekRequest_ = static_cast<std::int64_t>(value) * fileLength_ / 100;
}

void AlarmPlayback::OnVolumeTouch(int x, int y) {
  const VolumeTrackGeometry& track = kVolumeTrack;
  // Half a thumb of slack on the left: x runs from 30 - 4 = 26 to 170. Left of 30 the level is 20.
  if (x < track.left - track.thumbWidth / 2 || x > track.right) return;
  if (y < track.top || y >= track.top + track.thumbHeight) return;
  const std::uint32_t now = platform_.clock->TickCount();
  if (volumeTouched_ && now - lastVolumeTick_ < kVolumeIntervalMs) return;
  volumeTouched_ = true;
  lastVolumeTick_ = now;
  volumeX_ = x;
  view_.MoveVolumeThumb(x);
  if (device_.IsOpen()) device_.SetVolume(VolumeLevel(x, track.left, track.right) & 0xFFFF);
}

}  // namespace plx
