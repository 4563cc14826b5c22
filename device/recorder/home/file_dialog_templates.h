// The dialog templates of Rename (409), Move File (440), Create Folder (410) and File
// Information (422), for the recorder's resources.
#pragma once

#include <vector>

#include "platform/system.h"
#include "platform/ui_resources.h"

namespace plx {

// Laid out for the screen: 240 x 320 screens use "MS Shell Dlg", square 320 x 320 ones
// "Arial", both at 9 points.
std::vector<DialogTemplate> FileDialogTemplates(const DeviceInfo& screen);

// Square 320 x 320 screens get larger label fonts and a name label further right.
bool IsSquareScreen(const DeviceInfo& screen);

}  // namespace plx
