// The keypad graphic of the home and record screens and the icons of its buttons, drawn
// in code: background bitmaps 503 (screens 240 wide) and 280 (320 x 320), and one bitmap
// per keypad icon.
#pragma once

#include <array>

#include "platform/ui_resources.h"
#include "recorder/shell/keypad_bitmap_ids.h"
#include "recorder/shell/keypad_icon.h"

namespace plx {

// Icon code and bitmap resource, in the order start-up loads them (52 entries, no code 39).
struct KeypadIconResource {
  KeypadIcon code;
  int bitmap;
};
extern const std::array<KeypadIconResource, 52> kKeypadIconResources;

// Appends the keypad bitmaps to resources.
void AddKeypadBitmaps(Resources& resources);

}  // namespace plx
