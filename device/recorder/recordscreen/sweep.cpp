/*
 * Works out the sweep's geometry from the screen size and the elapsed seconds, keeping no state.
 */
#include "recorder/recordscreen/sweep.h"

#include <cmath>

namespace plx {

Point SweepCentre(int screenWidth, int screenHeight) {
  int d = screenHeight <= 240 ? 30 : 0;
  if (screenWidth >= 320 && screenHeight >= 320) return {160, 160 - d};
  return {120, 140 - d};
}

SweepPoints SweepAt(std::int64_t elapsedSeconds, Point centre) {
  constexpr double kPi = 3.1415926535;
  if (elapsedSeconds < 0) elapsedSeconds = 0;
  // At 0 seconds s is 270, straight up because y grows downwards. After 5 seconds it is 420, the
  // same direction as 60 degrees, so no reduction is needed.
  int s = static_cast<int>(elapsedSeconds % 12) * 30 + 270;
  SweepPoints points;
  for (int i = 0; i < kSweepSpokes; ++i) {
    double a = (s - 10 + i) * kPi / 180.0;
    points[i] = {centre.x + static_cast<int>(kSweepRadius * std::cos(a)),
                 centre.y + static_cast<int>(kSweepRadius * std::sin(a))};
  }
  return points;
}

SweepPoints NoSweep(Point centre) {
  SweepPoints points;
  points.fill(centre);
  return points;
}

Rect SweepSquare(Point centre) {
  // Two pixels of margin all round; right and bottom are exclusive, hence 3.
  return Rect{centre.x - kSweepRadius - 2, centre.y - kSweepRadius - 2, centre.x + kSweepRadius + 3,
              centre.y + kSweepRadius + 3};
}

}  // namespace plx
