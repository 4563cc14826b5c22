// What the Button Setup screen decides, apart from its window: its twelve rows, the function
// menu of each mode with its checked and greyed items, a chosen function going into the
// shown mode's record, and the rules of the three check boxes. The screen edits the run's
// four records in place, so a change is in force at once; saving them is the screen's OK.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/ui_resources.h"
#include "recorder/shell/button_assignments.h"
#include "recorder/shell/device_profile.h"
#include "recorder/shell/hardware_button.h"
#include "recorder/shell/screen_mode.h"

namespace plx {

// One row of the screen, top to bottom: the button, its label, the name of its function and
// the small button that opens the mode's function menu.
struct ButtonSetupRow {
  HardwareButton button;
  int labelId;
  int nameId;
  int menuButtonId;
};

std::span<const ButtonSetupRow> ButtonSetupRows();
// The row whose menu button has that id; null for another id.
const ButtonSetupRow* RowOfMenuButton(int id);

// The function menu of a mode (334 Home, 330 Idle, 331 Record, 332 Playback) and the mode
// tab (1082, 1117, 1118, 1119).
int FunctionMenuOfMode(ScreenMode mode);
int TabOfMode(ScreenMode mode);
// The mode of a tab id; false for another id.
bool ModeOfTab(int id, ScreenMode* mode);

// The items of a mode's function menu: every function with a command in that mode, in the
// order of the functions table.
std::vector<MenuItem> FunctionMenuItems(ScreenMode mode);

class ButtonSetupView {
 public:
  virtual ~ButtonSetupView() = default;
  virtual void ShowFunctionName(int nameId, std::u16string_view name) = 0;
  virtual void ShowChecks(bool defaultChecked, bool userDefinedChecked, bool saveChecked) = 0;
  virtual void PressTab(ScreenMode mode, bool pressed) = 0;
};

class ButtonSetupLogic {
 public:
  // records, device and view outlive the logic. hasPhone: the handheld has the phone
  // program that "PPC Prefs-Phone/Grn" starts.
  ButtonSetupLogic(ButtonRecords& records, const DeviceProfile& device, bool hasPhone,
                   ButtonSetupView& view);

  // Shows the Home mode with its tab pressed.
  void Open();
  // A tab: the old tab is released, the mode shown, its tab pressed.
  void ShowMode(ScreenMode mode);
  ScreenMode shownMode() const { return mode_; }
  // Shows the shown mode's functions and check boxes again.
  void ShowRecord();

  // A row's menu button: remembers the row and prepares the shown mode's function menu
  // (its popup, as loaded from the resources): the row's function checked, "PPC
  // Preferences" greyed off Buttons 1 to 4 and the soft keys, "PPC Prefs-Phone/Grn" greyed
  // without a phone.
  Menu PrepareMenu(HardwareButton row, Menu popup);
  // A command of the menu: its function becomes the remembered row's in the shown mode;
  // a different function than before checks "User Defined" and "Save" and unchecks
  // "Parlivox Default". False for a command that assigns no function.
  bool Choose(int command);

  // The check boxes after a click, with their new state.
  void DefaultClicked(bool checked);
  void UserDefinedClicked(bool checked);
  void SaveClicked();

  ButtonAssignments& shownRecord() { return records_[static_cast<int>(mode_)]; }

 private:
  void ShowChecks();

  ButtonRecords& records_;
  const DeviceProfile& device_;
  bool hasPhone_;
  ButtonSetupView& view_;
  ScreenMode mode_ = ScreenMode::Home;
  HardwareButton row_ = HardwareButton::RightNavPad;
};

}  // namespace plx
