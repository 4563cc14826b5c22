// Dialog 184, the record/playback screen, on the window layer: its controls, painting,
// timers, keys, taps and messages, all handed to RecordScreenController.
#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <string>

#include "common/wave_file.h"
#include "platform/ui.h"
#include "recorder/recordscreen/audio_screen_sounds.h"
#include "recorder/recordscreen/engine_transport.h"
#include "recorder/recordscreen/record_screen_controller.h"
#include "recorder/recordscreen/record_screen_layout.h"
#include "recorder/recordscreen/record_screen_view.h"

namespace plx {

// What the opener hands the screen besides the platform and the session.
struct RecordScreenSetup {
  PreferencesRecord* settings = nullptr;
  const ButtonRecords* buttons = nullptr;
  std::span<const KeypadIconEntry> icons;
  DeviceProfile device;
  std::u16string locationLabel;
  std::function<std::u16string(const std::u16string&, const std::u16string&)> alarmStatus;
  // The Rename dialog and the File Information screen over the screen (owner, folder,
  // name); renameFile gives the name the recording has afterwards.
  std::function<std::u16string(Window&, const std::u16string&, const std::u16string&)> renameFile;
  std::function<void(Window&, const std::u16string&, const std::u16string&)> showFileInformation;
  // The System Information screen over the screen.
  std::function<void(Window&)> showSystemInformation;
  // A recording was renamed (folder, old name, new name).
  std::function<void(const std::u16string&, const std::u16string&, const std::u16string&)>
      fileRenamed;
  // The home screen's list entry of the recording opened (may be null) and the window
  // that hears of the alarms set and deleted here.
  AlarmRecord* listEntry = nullptr;
  WindowHandle homeWindow = 0;
  TransportListener* engineObserver = nullptr;  // tests: hears the engines
};

class RecordScreenDialog : public Dialog, private RecordScreenView {
 public:
  // platform must provide ui, fs, messageBoxes, clock and audio; shell and keyboard are
  // used when present. The resources of record_screen_resources.h must be loaded. session
  // outlives the screen.
  RecordScreenDialog(WindowPlatform& platform, RecorderSession& session, RecordScreenSetup setup);
  ~RecordScreenDialog() override;

  RecordScreenController& controller() { return *controller_; }
  EngineTransport& transport() { return *transport_; }

 protected:
  bool OnInitDialog() override;
  void OnOk() override;
  void OnCancel() override;
  void OnCommand(int id, int code) override;
  void OnNotify(int id, int code, int item) override;
  void OnTimer(int id) override;
  bool OnKeyDown(int key, bool repeated) override;
  bool OnKeyUp(int key) override;
  void OnHotKey(int id, unsigned modifiers, int key) override;
  void OnPaint(Painter& painter) override;
  void OnLButtonDown(Point p) override;
  void OnActivate(bool active, bool byTap) override;
  void OnDestroy() override;
  std::intptr_t OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) override;

 private:
  // RecordScreenView.
  void SetText(int id, const std::u16string& text) override;
  std::u16string Text(int id) const override;
  void Show(int id, bool shown) override;
  void SetSlider(int position) override;
  void MoveMarker(const Rect& rect) override;
  void FocusNameField() override;
  void FocusKeypad() override;
  void SetNameEditable(bool editable) override;
  void ShowTrack(bool shown) override;
  void SetTicks(std::int64_t durationSeconds, std::int64_t scaleSeconds) override;
  void ShowRecordingGraphic(bool shown) override;
  void SetSweep(const SweepPoints& points) override;
  void SetKeypadImages(HardwareButton button, const KeypadIconEntry& entry) override;
  void NameKeypadButton(HardwareButton button, const std::u16string& name) override;
  void RegisterHotKeys(ScreenMode mode) override;
  void StartTimer(int id, int ms) override;
  void StopTimer(int id) override;
  void PostToSelf(unsigned message, std::uintptr_t w, std::intptr_t l) override;
  int TrackScreenMenu(bool enabled) override;
  bool BringToFront(std::u16string_view title) override;
  bool SendToWindow(std::u16string_view title, unsigned message, std::intptr_t l) override;
  void PressKey(int key, bool withWindowsKey) override;
  void SendKeyDown(int key) override;
  void Close(int result) override;

  void LayOut();
  void PaintTrack(Painter& painter);
  void PaintRecordingGraphic(Painter& painter);
  void PaintKeypadFace(Painter& painter);

  WindowPlatform& platform_;
  RecordScreenSetup setup_;
  RecordScreenLayout layout_;
  WaveFile file_;
  AudioScreenSounds sounds_;
  std::atomic<WindowHandle> handle_{0};
  std::unique_ptr<EngineTransport> transport_;
  std::unique_ptr<RecordScreenController> controller_;
  int driveNotifications_ = 0;
  bool trackShown_ = false;
  bool graphicShown_ = false;
  std::int64_t durationSeconds_ = 1;
  std::int64_t scaleSeconds_ = 1;
  SweepPoints sweep_{};
  Image recordingGraphic_;
  bool hotKeysRegistered_ = false;
  bool closing_ = false;
};

}  // namespace plx
