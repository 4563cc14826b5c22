// The resources of the help and tutorial screen (dialog 678, the page strings, the boxes
// and the pages' inline images) and the about screen (dialog 411, bitmap 740).
#pragma once

#include "platform/system.h"
#include "platform/ui_resources.h"

namespace plx {

void AddHelpResources(Resources& resources, const DeviceInfo& screen);

}  // namespace plx
