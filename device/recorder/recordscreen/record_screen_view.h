// What the record/playback screen's logic asks of its window. The dialog implements it
// with its controls; tests implement it with a recorder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui_geometry.h"
#include "recorder/recordscreen/sweep.h"
#include "recorder/shell/handheld_programs.h"
#include "recorder/shell/hardware_button.h"
#include "recorder/shell/keypad_icons.h"
#include "recorder/shell/screen_mode.h"

namespace plx {

// Through ProgramWindows it reaches the windows of the device's other programs.
class RecordScreenView : public ProgramWindows {
 public:
  virtual ~RecordScreenView() = default;

  // Controls by id (record_screen_ids.h).
  virtual void SetText(int id, const std::u16string& text) = 0;
  virtual std::u16string Text(int id) const = 0;
  virtual void Show(int id, bool shown) = 0;
  virtual void SetSlider(int position) = 0;
  virtual void MoveMarker(const Rect& rect) = 0;
  // The name field with the focus and all of its text selected; or the keypad.
  virtual void FocusNameField() = 0;
  virtual void FocusKeypad() = 0;
  // The name field takes typing only in Idle mode.
  virtual void SetNameEditable(bool editable) = 0;

  // The painted parts: the track with its ticks, the recording graphic with its sweep.
  virtual void ShowTrack(bool shown) = 0;
  virtual void SetTicks(std::int64_t durationSeconds, std::int64_t scaleSeconds) = 0;
  virtual void ShowRecordingGraphic(bool shown) = 0;
  virtual void SetSweep(const SweepPoints& points) = 0;

  // The keypad button of a hardware button takes the images of an icon (the side button
  // has none on the graphic).
  virtual void SetKeypadImages(HardwareButton button, const KeypadIconEntry& entry) = 0;
  // What the button now stands for, for automation (KeypadButtonName).
  virtual void NameKeypadButton(HardwareButton, const std::u16string&) {}
  // The screen's hot keys for a mode; unregistered when the mode is Home.
  virtual void RegisterHotKeys(ScreenMode mode) = 0;

  virtual void StartTimer(int id, int ms) = 0;
  virtual void StopTimer(int id) = 0;
  // Queues a message to the screen itself.
  virtual void PostToSelf(unsigned message, std::uintptr_t w = 0, std::intptr_t l = 0) = 0;

  // Menu 494 under the Menu button, its items enabled or grayed; the command chosen, 0
  // for none.
  virtual int TrackScreenMenu(bool enabled) = 0;

  // Presses a key of the handheld: down and up, the Windows key held when withWindowsKey.
  virtual void PressKey(int key, bool withWindowsKey) = 0;
  virtual void SendKeyDown(int key) = 0;

  // Ends the screen with a dialog result.
  virtual void Close(int result) = 0;
};

}  // namespace plx
