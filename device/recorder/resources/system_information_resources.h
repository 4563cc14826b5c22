// The resources of the System Information screen (dialog 310, menu 313, the help and Done
// buttons' bitmaps), placed for the screen's size.
#pragma once

#include "platform/ui_resources.h"

namespace plx {

void AddSystemInformationResources(Resources& resources, int screenWidth, int screenHeight);

}  // namespace plx
