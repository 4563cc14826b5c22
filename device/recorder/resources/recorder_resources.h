// Every resource of the recorder, gathered from the screens' own tables.
#pragma once

#include "platform/ui.h"

namespace plx {

// A new copy of the tables; main keeps it while the windows exist.
Resources RecorderResources();

}  // namespace plx
