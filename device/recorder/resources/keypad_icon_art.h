// Pictures of the keypad icons drawn in code: one normal and one pressed image per
// KeypadIcon code, for the keypad graphic of the recorder's screens.
#pragma once

#include <vector>

#include "recorder/shell/keypad_icons.h"

namespace plx {

// Every code from 1 to 53 except 39, in code order.
std::vector<KeypadIconEntry> DrawKeypadIcons();

}  // namespace plx
