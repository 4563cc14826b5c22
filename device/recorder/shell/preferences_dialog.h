// The Preferences screen (dialog 316) on the window layer: the settings of the run's
// PreferencesRecord, its menus, the filename template, the header with its banner and the
// run-time buttons. Its decisions are PreferencesLogic's.
// User-interface thread.
#pragma once

#include "common/preferences_record.h"
#include "platform/context.h"
#include "platform/ui.h"
#include "recorder/shell/settings_screen_hooks.h"

namespace plx {

// Runs the screen modally over owner; kIdOk when OK closed it, kIdCancel for the
// platform's cancel (command 2, or Escape) and -1 without the template. Menu choices and
// check boxes are in settings either way, the template only after OK. platform, settings
// and hooks outlive the call.
int ShowPreferences(const WindowPlatform& platform, Window* owner, PreferencesRecord& settings,
                    const SettingsScreenHooks& hooks);

}  // namespace plx
