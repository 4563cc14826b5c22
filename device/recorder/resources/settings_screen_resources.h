// The resources of the Preferences and Button Setup screens: their templates and menus
// (from the shell's tables) and the bitmaps of their run-time buttons, drawn here.
#pragma once

#include "platform/system.h"
#include "platform/ui_resources.h"

namespace plx {

void AddSettingsScreenResources(Resources& resources, const DeviceInfo& screen);

}  // namespace plx
