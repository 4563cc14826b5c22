/*
 * Converts between file offsets, positions on one long track and pixels on that track folded into
 * rows. TrackPosition and then TrackPoint or MarkerRect lead from an offset to the screen, and
 * TapTrackPosition with SeekOffsetForPosition leads back. The x tables are for the unshifted
 * layout: xShift is added on the way out and taken off a tap before the lookup.
 */
#include "recorder/recordscreen/progress_track.h"

#include <algorithm>
#include <cstdlib>

namespace plx {
namespace {

// How a track position becomes an x on each row.
constexpr int kRowXOffset[kTrackRows] = {58, -157, -372, -587};

// The x range of a tap per row and how it becomes a track position.
struct TapRow {
  int minX;
  int maxX;
  // The negative of kRowXOffset for the same row, so the two tables must change together: x 100 in
  // the second row is position 257, and 257 - 157 is 100.
  int add;
};
constexpr TapRow kTapRows[kTrackRows] = {
    {59, 224, -58}, {11, 224, 157}, {11, 224, 372}, {11, 170, 587}};

// Each limit is where a row reaches x 225, as 167 + 58 or 382 - 157. A half marker of 4 moves the
// fold to 163, so the marker's right edge stops at 225.
int RowOfPosition(int position, int halfMarker) {
  if (position <= 167 - halfMarker) return 0;
  if (position <= 382 - halfMarker) return 1;
  if (position <= 597 - halfMarker) return 2;
  return 3;
}

}  // namespace

TrackGeometry TrackGeometryFor(int screenWidth, int screenHeight) {
  TrackGeometry g;
  g.screenWidth = screenWidth;
  // Height is tested first, so a 320 x 240 screen takes the low layout without a shift.
  if (screenHeight <= 240) {
    g.y0 = 97;
    g.pitch = 13;
    g.markerHeight = 10;
  } else if (screenWidth >= 320) {
    g.y0 = 121;
    g.xShift = 15;
  }
  return g;
}

std::vector<TrackLine> TrackLines(const TrackGeometry& g) {
  // The rows are laid out for a 240-pixel width; the square screen shifts them right.
  int s = g.xShift;
  int right = std::min(g.screenWidth - 15, 225 + s);
  int lastRight = std::min(g.screenWidth - 10 - g.markerWidth, 230 - g.markerWidth + s);
  return {
      {{58 + s, g.RowY(0)}, {right, g.RowY(0)}},
      {{10 + s, g.RowY(1)}, {right, g.RowY(1)}},
      {{10 + s, g.RowY(2)}, {right, g.RowY(2)}},
      {{10 + s, g.RowY(3)}, {lastRight, g.RowY(3)}},
  };
}

int TrackPosition(std::uint64_t offset, std::uint64_t fileLength) {
  if (fileLength == 0) fileLength = 1;
  std::uint64_t p = offset * kTrackLength / fileLength;
  return static_cast<int>(std::min<std::uint64_t>(p, kTrackLength));
}

Point TrackPoint(int position, const TrackGeometry& g) {
  int row = RowOfPosition(position, 0);
  return {position + kRowXOffset[row] + g.xShift, g.RowY(row)};
}

std::vector<Point> TickPoints(std::int64_t durationSeconds, std::int64_t scaleSeconds,
                              const TrackGeometry& g) {
  std::int64_t n = scaleSeconds > 0 ? durationSeconds / scaleSeconds : 0;
  if (n < 1) n = 1;
  // More ticks than track pixels would only fall on the same positions.
  if (n > kTrackLength) n = kTrackLength;
  std::vector<Point> ticks;
  for (std::int64_t i = 0; i < n; ++i) {
    // Multiplying before dividing keeps rounding from adding up: with 10 ticks the last stands at
    // 687, not at 9 * 76 = 684.
    Point p = TrackPoint(static_cast<int>(i * kTrackLength / n), g);
    ticks.push_back({p.x, p.y - kTickHeight});
  }
  return ticks;
}

Rect MarkerRect(int position, const TrackGeometry& g) {
  int w = g.markerWidth / 2;
  int row = RowOfPosition(position, w);
  int x = position + kRowXOffset[row] + g.xShift;
  return Rect::At(x - w, g.RowY(row) - g.markerHeight / 2, g.markerWidth, g.markerHeight);
}

Rect MarkerHomeRect(const TrackGeometry& g) { return MarkerRect(0, g); }

std::optional<int> TapTrackPosition(Point tap, const TrackGeometry& g) {
  int x = tap.x - g.xShift;
  // The nearest row within reach; rows of the small screen lie closer than the reach.
  std::optional<int> best;
  // On the low screen a tap at y 104 is 7 from the first row and 6 from the second, so the second
  // wins; an exact tie would keep the upper row.
  int bestDistance = kTapTolerance + 1;
  for (int row = 0; row < kTrackRows; ++row) {
    int distance = std::abs(tap.y - g.RowY(row));
    if (distance <= kTapTolerance && distance < bestDistance) {
      best = row;
      bestDistance = distance;
    }
  }
  if (!best) return std::nullopt;
  const TapRow& r = kTapRows[*best];
  if (x < r.minX || x > r.maxX) return std::nullopt;
  return x + r.add;
}

std::uint32_t SeekOffsetForPosition(int position, std::uint64_t fileLength) {
  // A negative position would turn into a huge unsigned factor below.
  if (position < 0) position = 0;
  std::uint64_t offset = fileLength * static_cast<std::uint64_t>(position) / kTrackLength;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(offset, 0xFFFFFFFFu));
}

}  // namespace plx
