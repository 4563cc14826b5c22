// The sweep of the recording graphic: 20 spokes that turn once every 12 seconds while a
// recording runs.
#pragma once

#include <array>
#include <cstdint>

#include "platform/ui_geometry.h"
#include "platform/ui_painter.h"

namespace plx {

inline constexpr int kSweepSpokes = 20;
inline constexpr int kSweepRadius = 28;
inline constexpr Color kSweepColor = Rgb(166, 10, 10);

// The centre of the recording graphic: (160, 160) on the square 320 x 320 screen, else
// (120, 140); 30 pixels higher on a screen 240 pixels high.
Point SweepCentre(int screenWidth, int screenHeight);

using SweepPoints = std::array<Point, kSweepSpokes>;

// The outer ends of the spokes after elapsedSeconds: angles s - 10 .. s + 9 degrees with
// s = (elapsed mod 12) * 30 + 270, y downwards.
SweepPoints SweepAt(std::int64_t elapsedSeconds, Point centre);
// No sweep: every point on the centre.
SweepPoints NoSweep(Point centre);

// The square the sweep is drawn in, to repaint it.
Rect SweepSquare(Point centre);

}  // namespace plx
