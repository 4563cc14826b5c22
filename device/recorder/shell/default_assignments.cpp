/*
 * Fills a record with the default functions of one mode on one device. Eight buttons take theirs
 * from a table that depends on the mode alone; Buttons 1 to 4 are chosen by device model. The
 * check box flags are not changed, so callers set those themselves.
 */
#include "recorder/shell/default_assignments.h"

#include <array>

namespace plx {
namespace {

using F = ButtonFunction;
using B = HardwareButton;

// The buttons whose defaults are the same on every device.
struct ModeDefaults {
  // The table below fills these by position, and all have the same type, so a swapped pair would
  // still compile.
  F leftNavPad, rightNavPad, upNavPad, downNavPad, centerNavPad, upperLeft, upperRight, sideButton;
};

constexpr std::array<ModeDefaults, kScreenModeCount> kModeDefaults = {{
    // Home
    {F::GoToRecPlusScreen, F::Record, F::ScrollUp, F::ScrollDown, F::PlaySelected, F::Alarm,
     F::Menu, F::Record},
    // Idle: Center keeps Play Selected, which the Idle menu does not offer.
    {F::Rewind, F::RecRecPlus, F::Overwrite, F::ParlivoxHome, F::PlaySelected, F::Alarm, F::Menu,
     F::Record},
    // Record
    {F::Rewind, F::PauseResume, F::None, F::Stop, F::Play, F::Status, F::Status, F::Stop},
    // Playback
    {F::Rewind, F::FastForward, F::Overwrite, F::Stop, F::PauseResume, F::VolumeDown, F::VolumeUp,
     F::Stop},
}};

using ApplicationButtons = std::array<F, 4>;  // Button 1 to Button 4

// Each of these sets lists its functions from Button 1 to Button 4.
constexpr ApplicationButtons kLeftToHandheld = {F::PpcPreferences, F::PpcPreferences,
                                                F::PpcPreferences, F::PpcPreferences};
constexpr ApplicationButtons kStartCalendarMessagingOk = {F::Start, F::PpcPrefsCalendar,
                                                          F::PpcPrefsMessaging, F::Ok};
constexpr ApplicationButtons kPhoneStartOk = {F::PpcPrefsPhoneGreen, F::Start, F::Ok,
                                              F::PpcPrefsPhoneRed};

// Buttons 1 to 4, the same in every mode but on model 1; the first matching row applies.
ApplicationButtons ApplicationButtonDefaults(const DeviceProfile& device, F sideButton) {
  // The flag is tested before the model, so a flagged device other than the 800w gets the phone
  // set whatever its model. The Treo cases in the switch apply only when the flag is off.
  if (device.isPalmTreo) {
    return device.model == kModelPalmTreo800w ? kStartCalendarMessagingOk : kPhoneStartOk;
  }
  switch (device.model) {
    // Button 3 thus becomes Record in Home and Idle mode, and Stop in Record and Playback mode.
    case kModelHerm:
      // Button 3 takes the mode's Side Button default.
      return {F::PpcPreferences, F::PpcPreferences, sideButton, F::PpcPreferences};
    case kModelPh20b:
      return {F::Start, F::PpcPreferences, F::PpcPreferences, F::Ok};
    case kModelHpIpaqHw:
      return {F::PpcPrefsPhoneGreen, F::PpcPreferences, F::PpcPreferences, F::PpcPrefsPhoneRed};
    case kModelPalmTreo750w:
      return kPhoneStartOk;
    case kModelPalmTreo800w:
      return kStartCalendarMessagingOk;
    default:
      return kLeftToHandheld;
  }
}

}  // namespace

void ApplyDefaultAssignments(ButtonAssignments& record, ScreenMode mode,
                             const DeviceProfile& device) {
  // An invalid mode leaves the record wholly unchanged, its mode field included, and never indexes
  // the table.
  if (!IsScreenMode(static_cast<std::int32_t>(mode))) return;
  const ModeDefaults& d = kModeDefaults[static_cast<int>(mode)];
  auto set = [&record](B button, F function) { record.functions[Index(button)] = function; };
  set(B::LeftNavPad, d.leftNavPad);
  set(B::RightNavPad, d.rightNavPad);
  set(B::UpNavPad, d.upNavPad);
  set(B::DownNavPad, d.downNavPad);
  set(B::CenterNavPad, d.centerNavPad);
  set(B::UpperLeft, d.upperLeft);
  set(B::UpperRight, d.upperRight);
  set(B::SideButton, d.sideButton);
  ApplicationButtons buttons = ApplicationButtonDefaults(device, d.sideButton);
  // Relies on Button1 to Button4 having consecutive indexes in that order; renumbering them would
  // put functions on the wrong buttons.
  for (int i = 0; i < 4; ++i) record.functions[Index(B::Button1) + i] = buttons[i];
  // A load files stored records by this field, so a fresh record has to carry its mode before it
  // is saved.
  record.mode = static_cast<std::int32_t>(mode);
}

}  // namespace plx
