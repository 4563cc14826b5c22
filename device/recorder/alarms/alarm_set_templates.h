// The dialog templates of the Alarm Set screen (356, and 697 with its control positions
// on screens 240 pixels high and square ones), Set Alarm Time (656) and Alarm Date (368),
// for the recorder's resources.
#pragma once

#include <vector>

#include "platform/system.h"
#include "platform/ui_resources.h"

namespace plx {

// Laid out for the screen's width; the header label and the tutorial button are made by
// the screens themselves.
std::vector<DialogTemplate> AlarmSetTemplates(const DeviceInfo& screen);

// Whether the Alarm Set screen takes the positions of template 697: screens 240 pixels
// high and 320 x 320 ones.
bool UsesCompactAlarmSet(const DeviceInfo& screen);

// The height of the Set Alarm Time screen at the bottom of the screen.
int AlarmTimeHeight(const DeviceInfo& screen);

}  // namespace plx
