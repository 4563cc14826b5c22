// The dialog templates and menus of the Preferences and Button Setup screens, for the
// recorder's resources: 316 with the positions 696 and 741, 423 with 698 (Arial 9 on square
// 320 x 320 screens); the menus 317, 318, 319 and 322 of Preferences and the function menus
// 334, 330, 331 and 332 of Button Setup.
#pragma once

#include <vector>

#include "platform/system.h"
#include "platform/ui_resources.h"

namespace plx {

std::vector<DialogTemplate> SettingsScreenTemplates(const DeviceInfo& screen);
std::vector<MenuTemplate> SettingsScreenMenus();

}  // namespace plx
