// The logic of the record/playback screen: its state, what it shows in each mode, its
// timers, the progress track with its tap-to-seek, and every command of its buttons, keys,
// menu and messages. The dialog forwards its events here and is driven back through
// RecordScreenView; the engines are reached through Transport.
//
// One class, defined in pieces: record_screen_controller.cpp (its entry points: keys, taps,
// messages), record_screen_opening.cpp, record_screen_display.cpp,
// record_screen_icon_commands.cpp (which command each KeypadIcon runs),
// record_screen_commands.cpp and record_screen_pass_control.cpp.
//
// User-interface thread only.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "common/alarm_record.h"
#include "common/preferences_record.h"
#include "common/wave_file.h"
#include "platform/context.h"
#include "recorder/core/audio_format.h"
#include "recorder/recordscreen/progress_track.h"
#include "recorder/recordscreen/record_screen_view.h"
#include "recorder/recordscreen/screen_sounds.h"
#include "recorder/recordscreen/sweep.h"
#include "recorder/recordscreen/transport.h"
#include "recorder/shell/button_assignments.h"
#include "recorder/shell/device_profile.h"
#include "recorder/shell/keypad_icons.h"
#include "recorder/shell/recorder_session.h"

namespace plx {

// What the screen works with, handed in by whoever opens it.
struct RecordScreenServices {
  const Platform* platform = nullptr;  // fs, messageBoxes, clock, info, processes
  Shell* shell = nullptr;              // the LED, the input panel, sending the recording
  PreferencesRecord* settings = nullptr;
  const ButtonRecords* buttons = nullptr;
  std::span<const KeypadIconEntry> icons;
  DeviceProfile device;
  // The location label: memory name and folder, as "Int Mem \ Record".
  std::u16string locationLabel;
  // The alarm status line of a recording (folder, name).
  std::function<std::u16string(const std::u16string&, const std::u16string&)> alarmStatus;
  // The Rename dialog for a recording (folder, name); gives the name it has afterwards.
  std::function<std::u16string(const std::u16string&, const std::u16string&)> renameFile;
  // The File Information screen for a recording (folder, name).
  std::function<void(const std::u16string&, const std::u16string&)> showFileInformation;
  // The System Information screen.
  std::function<void()> showSystemInformation;
  // A recording of folder was renamed (folder, old name, new name): its stored alarm
  // follows it.
  std::function<void(const std::u16string&, const std::u16string&, const std::u16string&)>
      fileRenamed;
  // The home screen's list entry of the recording the screen opens, or null; it outlives
  // the screen.
  AlarmRecord* listEntry = nullptr;
  // The Alarm Set screen on a record: 3 set, 2 deleted, 1 cancelled.
  std::function<int(AlarmRecord&)> runAlarmSet;
  // Tells the home window of an alarm set (kMsgAlarmSet) or deleted (kMsgAlarmDeleted).
  std::function<void(unsigned, AlarmRecord&)> tellHome;
  // The screen's waits (a test passes one that only moves its clock).
  std::function<void(std::chrono::milliseconds)> sleep;
  ScreenSounds* sounds = nullptr;
};

class RecordScreenController {
 public:
  // session holds the recording the screen opens and the home-key flag; it, view,
  // transport and file outlive the controller.
  RecordScreenController(RecordScreenServices services, RecorderSession& session,
                         RecordScreenView& view, Transport& transport, WaveFile& file);

  // The steps of opening, once the controls exist; posts kMsgBuildKeypad at the end.
  void Open();
  // kMsgBuildKeypad: the keypad icons, then the mode-changed message.
  void OnBuildKeypad();
  // kMsgModeChanged; fromWorker when a playback pass posted it at its end.
  void OnModeChanged(bool fromWorker);
  // kMsgPlayProgress.
  void OnPlayProgress(std::uint32_t offset);
  // kMsgRecordingEnded: the recording pass ended before it was stopped (the capture
  // device did not open, the volume is full); the screen shows it has, as after Stop.
  void OnRecordingEnded();
  void OnTimer(int id);
  // A tap on the screen outside its controls, in client pixels.
  void OnTap(Point point);

  // Keys; OnKeyDown returns whether the key goes on to the focused control.
  bool OnKeyDown(int key);
  void OnKeyUp(int key);
  void OnHotKey(int id, unsigned modifiers);
  void OnActivate(bool active);

  // Taps on the keypad graphic and the screen's own buttons.
  void OnKeypadTap(int controlId);
  void OnOk();
  void OnMenuButton();
  void OnMenuCommand(int command);
  // The alarm button: the Alarm Set screen for the open recording.
  void OnAlarmButton();
  void OnSlider(int position);

  // Messages of the platform and the alarm player.
  void OnStorageCard(bool removed);
  void OnAlarmPlayerQuery();

  // Runs the command of the icon that button shows.
  void RunButton(HardwareButton button);

  // For the dialog's painting and for tests.
  const TrackGeometry& geometry() const { return geometry_; }
  const std::u16string& currentFileName() const { return currentFileName_; }
  std::u16string CurrentPath() const;
  KeypadIcon IconOf(HardwareButton button) const { return icons_[Index(button)]; }
  ScreenMode mode() const { return recording_.mode; }
  int volume() const { return volume_; }
  bool keyLatch() const { return keyLatch_; }
  std::int64_t durationSeconds() const { return durationSeconds_; }
  std::int64_t scaleSeconds() const { return scaleSeconds_; }
  bool isGsm() const { return isGsm_; }
  const AudioTiming& timing() const { return timing_; }
  bool recordingShown() const { return recordingShown_; }
  bool closed() const { return closed_; }

 private:
  enum class Pass { kNone, kRecording, kPlayback };

  // A press or a tap this soon after the last command does nothing.
  static constexpr std::uint32_t kDebounceMs = 250;

  // Opening.
  void ChooseFormat();
  bool ExistingFileIsRecording(const std::u16string& path);
  // Whether the screen records on a storage card (its location label says so).
  bool OnCard() const;
  void OpenOrCreateFile();
  // Creates the file of a new recording that wants currentFileName_ (new_recording_name.h)
  // and shows the name it got; reports a failure, a full volume as such.
  bool CreateNewRecordingFile();
  void ReportCreateFailure();

  // Display.
  void SetMode(ScreenMode mode);
  void UpdateDuration();
  void ShowTotalTime();
  void ClearElapsed();
  void ShowElapsed(std::int64_t seconds);
  void ShowTrackGroup(bool shown);
  void ShowSlider();
  void MarkerHome();
  void RefreshKeypad();
  void SetIcon(HardwareButton button, KeypadIcon code);
  void NameKeypadButton(HardwareButton button);
  void RefreshAlarmStatus();

  // Commands.
  bool Debounced();
  bool ApplyTypedName();
  void CommandRecord(HardwareButton pressed);
  void CommandPauseRecording(HardwareButton pressed);
  void CommandStop();
  // Idle mode after a recording pass; stopped: by Stop, which always leaves a recording.
  void ShowRecordingEnded(bool stopped);
  void CommandPlay(HardwareButton pressed);
  // Idle: plays the open file from its start, or its last seconds when replay is set; a
  // file without a recording says it cannot.
  void PlayFromIdle(bool replay);
  void CommandPausePlayback(HardwareButton pressed);
  void CommandRewind(HardwareButton pressed);
  void CommandSkip(HardwareButton pressed, bool restart);
  void CommandAppend();
  void CommandOverwrite();
  // Whether a pass may record into the open file; says why not when it may not.
  bool FileMayGrow();
  void CommandVolume(bool up);
  void CommandDelete();
  void CommandEmail();
  void CommandBeam();
  void CommandRenameFile();
  void CommandAudioInfo();
  void CommandSetAlarm();
  // The record the Alarm Set screen works on for the open recording: the home screen's
  // entry when it is this recording's, else one of the screen's own.
  AlarmRecord& AlarmRecordOfRecording();
  void ShowFileName(const std::u16string& name);
  void ResumeFromPause(HardwareButton button);
  HardwareButton PlayButtonOr(HardwareButton pressed) const;
  void CantPlay();

  // Passes.
  void StartRecording(const RecordingStart& start);
  void StopRecordingAndWait(std::chrono::milliseconds step);
  void StartPlayback(bool replay);
  void StopPlaybackAndWait();
  void StopRunningPass();
  void StoreVolume();
  void Leave(int result);
  void CloseScreen(int result);

  void LedOn();
  void LedOff();
  int RecordingLed() const;
  void Beep();
  void PlaySound(std::u16string_view name);
  void Sleep(int ms);
  void Warn(const std::u16string& text, const std::u16string& caption);
  std::uint64_t FileLengthForTrack() const;
  std::int64_t HeaderBytes() const;

  RecordScreenServices services_;
  const Platform& platform_;
  RecorderSession& session_;
  ActiveRecordingValues& recording_;
  RecordScreenView& view_;
  Transport& transport_;
  WaveFile& file_;

  TrackGeometry geometry_;
  Point sweepCentre_;
  std::u16string currentFileName_;
  std::u16string nameShown_;  // the name field as the screen last set it
  bool isGsm_ = false;
  AudioTiming timing_;
  bool playable_ = true;  // the open file's header is that of a recording
  int volume_ = 100;
  std::uint16_t volumeLevel_ = 65500;
  std::uint32_t ffSeconds_ = 6;
  std::uint32_t rewSeconds_ = 6;
  std::uint64_t listedSize_ = 0;
  std::int64_t durationSeconds_ = 1;
  std::int64_t scaleSeconds_ = 1;
  std::optional<std::uint32_t> lastActionTime_;
  bool pauseShown_ = false;
  bool recordingShown_ = false;
  bool trackShown_ = false;
  bool blinkOn_ = true;
  bool keyLatch_ = false;
  Pass pass_ = Pass::kNone;
  bool closed_ = false;
  std::array<KeypadIcon, kHardwareButtonCount> icons_{};
  // The alarm of a recording the home screen does not list (made on this screen).
  std::unique_ptr<AlarmRecord> ownAlarm_;
};

}  // namespace plx
