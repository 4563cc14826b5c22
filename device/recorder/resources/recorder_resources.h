// Every resource of the recorder, gathered from the screens' own tables.
#pragma once

#include "platform/ui_resources.h"

namespace plx {

// A new copy of the tables for a screen of that size; main keeps it while the windows
// exist.
Resources RecorderResources(int screenWidth, int screenHeight);

}  // namespace plx
