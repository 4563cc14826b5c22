// The keypad graphic's background bitmaps and its height, which the screens lay out by and
// the resources draw: 503 for screens 240 wide, 280 for 320 x 320.
#pragma once

namespace plx {

inline constexpr int kKeypadBitmap = 503;
inline constexpr int kKeypadBitmapSquare = 280;
inline constexpr int kKeypadHeight = 56;

}  // namespace plx
