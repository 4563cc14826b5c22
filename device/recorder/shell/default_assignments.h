// The button functions a mode starts with, chosen by the handheld model.
#pragma once

#include "recorder/shell/button_assignments.h"
#include "recorder/shell/device_profile.h"
#include "recorder/shell/screen_mode.h"

namespace plx {

// Overwrites the twelve functions and the mode field of record with the defaults of mode on
// this device; the object id and the three check flags stay as they are.
void ApplyDefaultAssignments(ButtonAssignments& record, ScreenMode mode,
                             const DeviceProfile& device);

}  // namespace plx
