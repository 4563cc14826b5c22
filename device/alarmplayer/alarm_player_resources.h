// The alarm player's resources: its window templates, menus and bitmaps.
#pragma once

#include "platform/ui_resources.h"

namespace plx {

// The alarm player's resources for a screen of that size (main.cpp sets them through
// WindowProgram::resources).
Resources AlarmPlayerResources(int screenWidth, int screenHeight);

}  // namespace plx
