// What the playback window does, without the window: choosing the due alarm, the
// opening steps, asking the recorder for its mode, the play thread over the recording
// and the render device, the buttons, seeking, the volume track, and the one way out that
// stores the alarm and schedules the next.
//
// The window thread calls every public member but the view's, and the play thread only
// touches the shared flags, the device and the view's thread-safe calls.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "alarmplayer/alarm_player_ids.h"
#include "alarmplayer/alarm_windows.h"
#include "common/alarm_database.h"
#include "common/alarm_record.h"
#include "common/wave_out_device.h"
#include "platform/context.h"
#include "platform/window_handle.h"

namespace plx {

// The playback window as the logic sees it.
class PlaybackView {
 public:
  virtual ~PlaybackView() = default;
  // Window thread only.
  virtual WindowHandle handle() const = 0;
  virtual void SetText(int id, const std::u16string& text) = 0;
  virtual void FocusItem(int id) = 0;
  virtual void MoveVolumeThumb(int x) = 0;
  virtual void BringToFront() = 0;
  // The first window of the device with that title (0 for none), and a message sent to it.
  virtual WindowHandle FindWindow(const std::u16string& title) = 0;
  virtual void SendMessage(WindowHandle window, unsigned message, std::uintptr_t w,
                           std::intptr_t l) = 0;
  // Ends the window (its modal loop returns).
  virtual void Close() = 0;
  // Any thread: the progress bar, 0 to 100.
  virtual void SetProgress(int percent) = 0;
  // Any thread: the play thread of pass `pass` has ended; the window calls
  // AlarmPlayback::OnPlayEnded(pass) on its own thread.
  virtual void PlayEnded(int pass) = 0;
};

// Where the audio of a recording may go on after a seek to `requested` (a file offset):
// GSM the start of the 1625-byte block holding it, after the data start; PCM `requested`
// rounded down to a multiple of 1024, no earlier than the data start and on a sample frame.
std::int64_t AlignedSeekPosition(bool isGsm, std::int64_t requested, std::int64_t dataStart,
                                 std::uint16_t blockAlign);
// The device level for the volume thumb at x on the track (left to right): the distance
// from the left end times 65535 / the track's length (whole numbers), 20 instead of 0
// (or less), never more than 65535.
std::uint32_t VolumeLevel(int x, int trackLeft, int trackRight);

class AlarmPlayback {
 public:
  // shell has the LEDs; keyboard sends the key presses that put the focus on the buttons.
  // sleep waits the milliseconds given (a fake clock's step in tests).
  AlarmPlayback(Platform& platform, Shell& shell, Keyboard& keyboard, const AlarmWindowHooks& hooks,
                PlaybackView& view, std::function<void(int ms)> sleep);
  // Waits for a play thread still running.
  ~AlarmPlayback();
  AlarmPlayback(const AlarmPlayback&) = delete;
  AlarmPlayback& operator=(const AlarmPlayback&) = delete;

  // The opening steps, from choosing the alarm to starting it (or cancelling when the
  // recording is missing or the recorder is busy). The window may be closed when it
  // returns.
  void Open();

  // The buttons and the platform's OK and cancel.
  void OnPlayPause();
  void OnDoneStop();
  // The platform's OK: Done, whatever the button shows.
  void OnDone();
  void OnSnooze();
  void OnCancel();
  // The progress bar was dragged to value (0 to 100).
  void OnSeek(int value);
  // A tap or drag at client point (x, y) of the window.
  void OnVolumeTouch(int x, int y);
  // The recorder's answer to the mode query.
  void OnRecorderMode(int mode) { recorderMode_ = mode; }
  // The window thread's half of the end of a play thread.
  void OnPlayEnded(int pass);
  // Whether losing activation should bring the window back to the front.
  bool KeepsInFront() const { return !closing_ && !asking_; }

  // For the tests and the window.
  bool hasAlarm() const { return hasAlarm_; }
  const AlarmRecord& alarm() const { return alarm_; }
  const std::u16string& recordingPath() const { return path_; }
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isIdle() const { return idle_; }
  bool isClosed() const { return closed_; }
  int volumeThumbX() const { return volumeX_; }
  int recorderMode() const { return recorderMode_; }

 private:
  enum class WayOut { kDone, kSnooze, kCancel };

  bool ChooseAlarm();
  void Vibrate();
  void PlaySystemSound();
  bool RecordingExists();
  void CoordinateWithRecorder();
  void StartAlarm();
  void StartPlayThread();
  void RunPass(int pass);
  void StopPlaying();
  void WaitForThread();
  // Stores the alarm (once), closes the store, schedules the next and closes the window.
  void Leave(WayOut way);
  void Show(const std::u16string& text, const std::u16string& caption);

  Platform& platform_;
  Shell& shell_;
  Keyboard& keyboard_;
  AlarmWindowHooks hooks_;
  PlaybackView& view_;
  std::function<void(int ms)> sleep_;
  AlarmDatabase database_;
  AlarmRecord alarm_;
  bool hasAlarm_ = false;
  std::u16string path_;
  std::int64_t fileLength_ = 0;
  bool isGsm_ = false;
  WindowHandle recorder_ = 0;

  // Shared with the play thread.
  std::atomic<bool> playing_{false};
  std::atomic<bool> paused_{false};
  std::atomic<bool> idle_{true};
  std::atomic<std::int64_t> seekRequest_{-1};
  std::atomic<int> volumeX_{0};
  WaveOutDevice device_;
  std::thread thread_;
  int pass_ = 0;

  bool closing_ = false;
  std::atomic<bool> asking_{false};
  bool closed_ = false;
  bool stored_ = false;
  bool userPressedPlayPause_ = false;
  bool playShowsPause_ = false;  // 1013 reads "Pause"
  bool doneShowsStop_ = false;   // 1019 reads "Stop"
  std::atomic<int> recorderMode_{kNoRecorderAnswer};
  std::uint32_t lastVolumeTick_ = 0;
  bool volumeTouched_ = false;
  std::uint32_t lastSeekTick_ = 0;
  bool seeked_ = false;
};

}  // namespace plx
