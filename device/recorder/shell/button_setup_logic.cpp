/*
 * Keeps the state of the Button Setup screen apart from its window: the shown mode, the row whose
 * menu was last prepared, and the records being edited. Open comes first, as it gives the view its
 * initial contents. An assignment then takes two steps: PrepareMenu remembers the row, and Choose
 * writes the function into that row of the shown mode's record. The check box handlers change
 * flags in the same record, and each change is sent back to the view.
 */
#include "recorder/shell/button_setup_logic.h"

#include <array>

#include "recorder/shell/button_function.h"
#include "recorder/shell/default_assignments.h"
#include "recorder/shell/settings_screen_ids.h"

namespace plx {
namespace {

using namespace settings;
using B = HardwareButton;

// Columns: button, label id, name id, menu button id.
constexpr std::array<ButtonSetupRow, kHardwareButtonCount> kRows = {{
    {B::LeftNavPad, 1179, 1008, 155},
    {B::RightNavPad, 1180, 1007, 156},
    {B::UpNavPad, 1181, 1005, 157},
    {B::DownNavPad, 1182, 1006, 158},
    {B::CenterNavPad, 1183, 1004, 159},
    {B::SideButton, 1184, 1116, 167},
    {B::Button1, 1185, 1011, 168},
    {B::Button2, 1186, 1014, 169},
    {B::Button3, 1187, 1009, 170},
    {B::Button4, 1188, 1010, 171},
    {B::UpperLeft, 1189, 1123, 176},
    {B::UpperRight, 1190, 1124, 177},
}};

// This table and kTabs are indexed by ScreenMode; ModeOfTab also turns a position in kTabs back
// into a mode, so both must keep the enum's order.
constexpr std::array<int, kScreenModeCount> kMenus = {
    kHomeFunctionMenuId, kIdleFunctionMenuId, kRecordFunctionMenuId, kPlaybackFunctionMenuId};
constexpr std::array<int, kScreenModeCount> kTabs = {kHomeTab, kIdleTab, kRecordTab, kPlaybackTab};

const ButtonSetupRow& RowOf(HardwareButton button) {
  for (const ButtonSetupRow& row : kRows) {
    if (row.button == button) return row;
  }
  // A reference has to be returned, so a button without a row falls back to the Left Nav Pad row.
  return kRows[0];
}

// The command of a function's item in a mode's menu, 0 when the menu has none.
std::int32_t ItemCommand(ScreenMode mode, ButtonFunction function) {
  // Reads the table directly, because MenuCommandForFunction gives 0 for functions that are never
  // shown checked, even where the menu has an item.
  const ButtonFunctionInfo* info = FindButtonFunction(function);
  return info ? info->menuCommand[static_cast<int>(mode)] : 0;
}

}  // namespace

std::span<const ButtonSetupRow> ButtonSetupRows() { return kRows; }

const ButtonSetupRow* RowOfMenuButton(int id) {
  for (const ButtonSetupRow& row : kRows) {
    if (row.menuButtonId == id) return &row;
  }
  return nullptr;
}

int FunctionMenuOfMode(ScreenMode mode) { return kMenus[static_cast<int>(mode)]; }
int TabOfMode(ScreenMode mode) { return kTabs[static_cast<int>(mode)]; }

// Writes *mode only on a match, so the caller may read it only after true.
bool ModeOfTab(int id, ScreenMode* mode) {
  for (int m = 0; m < kScreenModeCount; ++m) {
    if (kTabs[m] == id) {
      *mode = static_cast<ScreenMode>(m);
      return true;
    }
  }
  return false;
}

std::vector<MenuItem> FunctionMenuItems(ScreenMode mode) {
  std::vector<MenuItem> items;
  for (const ButtonFunctionInfo& info : ButtonFunctionTable()) {
    const std::int32_t command = info.menuCommand[static_cast<int>(mode)];
    // The Record menu gets Play, command 32909, but not Delete, whose Record cell is 0.
    if (command != 0) items.push_back({std::u16string(info.name), command, 0, {}});
  }
  return items;
}

ButtonSetupLogic::ButtonSetupLogic(ButtonRecords& records, const DeviceProfile& device,
                                   bool hasPhone, ButtonSetupView& view)
    : records_(records), device_(device), hasPhone_(hasPhone), view_(view) {}

void ButtonSetupLogic::Open() {
  for (int m = 0; m < kScreenModeCount; ++m) view_.PressTab(static_cast<ScreenMode>(m), false);
  mode_ = ScreenMode::Home;
  view_.PressTab(mode_, true);
  ShowRecord();
}

void ButtonSetupLogic::ShowMode(ScreenMode mode) {
  // The old tab is released before mode_ changes, since mode_ alone tells which tab was pressed.
  // Choosing the shown mode again ends with its tab pressed.
  view_.PressTab(mode_, false);
  mode_ = mode;
  ShowRecord();
  view_.PressTab(mode_, true);
}

void ButtonSetupLogic::ShowRecord() {
  const ButtonAssignments& record = shownRecord();
  for (const ButtonSetupRow& row : kRows) {
    // A stored number that is no function shows as an empty name.
    view_.ShowFunctionName(row.nameId, ButtonFunctionName(record.functions[Index(row.button)]));
  }
  ShowChecks();
}

void ButtonSetupLogic::ShowChecks() {
  const ButtonAssignments& record = shownRecord();
  view_.ShowChecks(record.defaultChecked, record.userDefinedChecked, record.saveChecked);
}

Menu ButtonSetupLogic::PrepareMenu(HardwareButton row, Menu popup) {
  row_ = row;
  const ButtonFunction current = shownRecord().functions[Index(row)];
  // There may be nothing to check: Center Nav Pad defaults to Play Selected in Idle mode, where
  // that function's command is 0.
  if (const std::int32_t checked = MenuCommandForFunction(mode_, current); checked != 0) {
    popup.CheckItem(checked, true);
  }
  const bool leftToHandheld = IsApplicationButton(row) || IsSoftKey(row);
  if (const std::int32_t item = ItemCommand(mode_, ButtonFunction::PpcPreferences); item != 0)
    popup.EnableItem(item, leftToHandheld);
  if (const std::int32_t item = ItemCommand(mode_, ButtonFunction::PpcPrefsPhoneGreen); item != 0)
    popup.EnableItem(item, hasPhone_);
  return popup;
}

bool ButtonSetupLogic::Choose(int command) {
  const std::optional<ButtonFunction> function = FunctionForMenuCommand(command);
  if (!function) return false;
  ButtonAssignments& record = shownRecord();
  ButtonFunction& slot = record.functions[Index(row_)];
  // Compared before the slot is overwritten. Choosing the same function again leaves the flags
  // alone, so a record marked as default stays so.
  const bool changed = slot != *function;
  slot = *function;
  view_.ShowFunctionName(RowOf(row_).nameId, ButtonFunctionName(*function));
  if (changed) {
    record.defaultChecked = false;
    record.userDefinedChecked = true;
    record.saveChecked = true;
    ShowChecks();
  }
  return true;
}

void ButtonSetupLogic::DefaultClicked(bool checked) {
  ButtonAssignments& record = shownRecord();
  // Unchecking clears only this flag; the functions stay as they are and no other box is checked
  // instead.
  if (!checked) {
    record.defaultChecked = false;
    ShowChecks();
    return;
  }
  record.defaultChecked = true;
  record.userDefinedChecked = false;
  record.saveChecked = false;
  // Replaces all twelve functions of the shown mode, so the user's choices there are lost; the
  // other modes keep theirs.
  ApplyDefaultAssignments(record, mode_, device_);
  ShowRecord();
}

void ButtonSetupLogic::UserDefinedClicked(bool checked) {
  ButtonAssignments& record = shownRecord();
  if (checked) {
    record.defaultChecked = false;
    record.userDefinedChecked = true;
    record.saveChecked = true;
  } else {
    // Save follows User Defined off as well as on, while the default flag is left untouched.
    record.userDefinedChecked = false;
    record.saveChecked = false;
  }
  ShowChecks();
}

// The box's own new state is ignored: a click that would clear Save checks it again, along with
// User Defined.
void ButtonSetupLogic::SaveClicked() { UserDefinedClicked(true); }

}  // namespace plx
