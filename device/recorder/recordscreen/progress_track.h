// The progress track of the record/playback screen: 764 track pixels folded into four
// rows, the tick marks, the marker and the tap that seeks.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui_geometry.h"

namespace plx {

inline constexpr int kTrackLength = 764;
inline constexpr int kTrackRows = 4;
inline constexpr int kTickHeight = 6;
inline constexpr int kTapTolerance = 10;

// Where the rows lie for one screen size, in the screen's client pixels.
struct TrackGeometry {
  int y0 = 110;    // line of row 1
  int pitch = 25;  // distance of the rows
  int xShift = 0;  // 15 on the square 320 x 320 screen
  int screenWidth = 240;
  int markerWidth = 8;
  int markerHeight = 14;

  int RowY(int row) const { return y0 + row * pitch; }
};

TrackGeometry TrackGeometryFor(int screenWidth, int screenHeight);

// One drawn row: a horizontal line.
struct TrackLine {
  Point from;
  Point to;
};
std::vector<TrackLine> TrackLines(const TrackGeometry& geometry);

// The track position of an offset: offset * 764 / fileLength (a length of 0 counts as 1),
// held inside the track.
int TrackPosition(std::uint64_t offset, std::uint64_t fileLength);

// The point of a track position on its row, before the screen's shift.
Point TrackPoint(int position, const TrackGeometry& geometry);

// Ticks: n = duration / scale (at least 1) marks every 764 / n track pixels from the
// start; each is the top of a mark kTickHeight high standing on its row.
std::vector<Point> TickPoints(std::int64_t durationSeconds, std::int64_t scaleSeconds,
                              const TrackGeometry& geometry);

// Where the marker button stands for a track position: its rectangle, centred on the
// row's line at the table's x.
Rect MarkerRect(int position, const TrackGeometry& geometry);
// The marker at the start of the track.
Rect MarkerHomeRect(const TrackGeometry& geometry);

// The track position of a tap, or nothing when the tap is off every row.
std::optional<int> TapTrackPosition(Point tap, const TrackGeometry& geometry);

// The file offset a track position stands for: fileLength * position / 764.
std::uint32_t SeekOffsetForPosition(int position, std::uint64_t fileLength);

}  // namespace plx
