// The card tester's pictures, drawn in code.
#pragma once

#include "platform/ui_painter.h"

namespace plx::flashgauge {

// The colour of the banner's plain background (its corners show it).
inline constexpr Color kBannerBackground = Rgb(16, 52, 110);

// Bitmap 149: a memory card beside a speed gauge, 240 x 80.
Image DrawBanner();
// Icon 137: a small card with a gauge needle, 32 x 32.
Image DrawIcon();

}  // namespace plx::flashgauge
