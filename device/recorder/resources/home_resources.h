// The resources of the start-up splash (dialog 129) and the home screen (dialog 133,
// menus 158 and 159, the bar's and the list's bitmaps).
#pragma once

#include "platform/ui_resources.h"

namespace plx {

void AddSplashResources(Resources& resources);
void AddHomeResources(Resources& resources);

}  // namespace plx
