// The Button Setup screen (dialog 423) on the window layer: the twelve rows of the shown
// mode, the mode tabs, the function menus and the three check boxes. Its decisions are
// ButtonSetupLogic's; it edits the run's four button records in place.
// User-interface thread.
#pragma once

#include "platform/context.h"
#include "platform/ui.h"
#include "recorder/shell/button_assignments.h"
#include "recorder/shell/device_profile.h"
#include "recorder/shell/settings_screen_hooks.h"

namespace plx {

// Runs the screen modally over owner. OK saves all four records to "ButtonSetup" and gives
// kIdOk; the platform's cancel (command 2, or Escape) gives kIdCancel and stores nothing, but
// the changes stay in records for the run; -1 without the template. hasPhone: the handheld
// has the phone program ("PPC Prefs-Phone/Grn" is greyed without it).
int ShowButtonSetup(const WindowPlatform& platform, Window* owner, ButtonRecords& records,
                    const DeviceProfile& device, bool hasPhone, const SettingsScreenHooks& hooks);

}  // namespace plx
