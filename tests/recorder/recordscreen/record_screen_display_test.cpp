// What the record/playback screen computes for its display: times, the progress track,
// the sweep and the labels of each mode.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/text.h"
#include "recorder/recordscreen/mode_display.h"
#include "recorder/recordscreen/progress_track.h"
#include "recorder/recordscreen/record_screen_times.h"
#include "recorder/recordscreen/sweep.h"
#include "recorder/shell/recorder_session.h"

namespace plx {
namespace {

// Hours are padded to two digits but not cut off there, so 100 hours prints as 100:00:00. The
// scale label has only minutes and seconds: 75 becomes 01:15.
TEST(RecordScreenTimes, FormatsAndDurations) {
  EXPECT_EQ(N(FormatHms(0)), "00:00:00");
  EXPECT_EQ(N(FormatHms(3 * 3600 + 25 * 60 + 7)), "03:25:07");
  EXPECT_EQ(N(FormatHms(100 * 3600)), "100:00:00");
  EXPECT_EQ(N(FormatScale(8)), "00:08");
  EXPECT_EQ(N(FormatScale(75)), "01:15");

  struct Case {
    std::uint64_t size;
    AudioTiming timing;
    bool gsm;
    std::int64_t seconds;
  };
  // The size is the whole file, so the header comes off before dividing: (80044 - 44) / 8000 = 10
  // for PCM, and (11427 - 52) / 1625 = 7 for GSM. Sample sizes of 4 and 0 bits give the one-second
  // minimum, as rate 0 does.
  const Case cases[] = {
      {80044, {8000, 8}, false, 10},       {44100 * 2 * 3 + 44, {44100, 16}, false, 3},
      {1625 * 7 + 52, {1625, 8}, true, 7}, {10, {8000, 8}, false, 1},  // at least one second
      {80044, {0, 8}, false, 1},                                       // rate 0: no division
      {80044, {8000, 4}, false, 1},        {80044, {8000, 0}, false, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DurationSeconds(c.size, c.timing, c.gsm), c.seconds)
        << c.size << " " << c.timing.rate;
  }
  // These two take a bare count of audio bytes with no header to subtract: 16000 / 8000 = 2. An
  // unknown timing gives 0 here, not the one-second minimum of DurationSeconds.
  EXPECT_EQ(ElapsedSeconds(16000, {8000, 8}, false), 2);
  EXPECT_EQ(ElapsedSeconds(16000, {0, 0}, false), 0);
  EXPECT_EQ(AvailableSeconds(1625 * 60, {1625, 8}, true), 60);
}

TEST(RecordScreenTimes, ScaleAndTicks) {
  struct Case {
    std::int64_t duration;
    std::int64_t scale;
    std::size_t ticks;
  };
  // The scale is the duration divided by 14 and rounded up, which keeps the track to 14 ticks or
  // fewer. The tick count is the duration over the scale, rounded down: 100 s gives scale 8 and 12
  // ticks, 29 s gives scale 3 and 9 ticks.
  const Case cases[] = {{1, 1, 1},    {10, 1, 10}, {14, 1, 14}, {15, 2, 7},
                        {100, 8, 12}, {28, 2, 14}, {29, 3, 9}};
  TrackGeometry g = TrackGeometryFor(240, 320);
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleSeconds(c.duration), c.scale) << c.duration;
    EXPECT_EQ(TickPoints(c.duration, c.scale, g).size(), c.ticks) << c.duration;
  }
}

TEST(ProgressTrack, GeometryOfTheThreeScreens) {
  struct Case {
    int width, height, y0, pitch, shift;
  };
  const Case cases[] = {{240, 320, 110, 25, 0}, {320, 320, 121, 25, 15}, {240, 240, 97, 13, 0}};
  for (const Case& c : cases) {
    TrackGeometry g = TrackGeometryFor(c.width, c.height);
    EXPECT_EQ(g.y0, c.y0);
    EXPECT_EQ(g.pitch, c.pitch);
    EXPECT_EQ(g.xShift, c.shift);
    std::vector<TrackLine> lines = TrackLines(g);
    // ASSERT, not EXPECT, because the loop and the checks below index lines directly.
    ASSERT_EQ(lines.size(), 4u);
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(lines[row].from.y, c.y0 + row * c.pitch);
      EXPECT_LE(lines[row].to.x, c.width - 10);
    }
    // The first row starts 48 pixels further right than the others.
    EXPECT_EQ(lines[0].from.x, 58 + c.shift);
    EXPECT_EQ(lines[1].from.x, 10 + c.shift);
  }
  TrackGeometry narrow = TrackGeometryFor(240, 320);
  EXPECT_EQ(TrackLines(narrow)[0].to.x, 240 - 15);
  // The last row stops a marker's width short of the 10-pixel margin that the other rows may reach
  // into.
  EXPECT_EQ(TrackLines(narrow)[3].to.x, 240 - 10 - narrow.markerWidth);
}

TEST(ProgressTrack, MarkerRowsFollowTheTable) {
  TrackGeometry g = TrackGeometryFor(240, 320);
  int w = g.markerWidth / 2;
  struct Case {
    int p, row, x;
  };
  // One track position runs through all four rows, and each row subtracts its own offset to get x.
  // The row changes when the position plus half a marker reaches 168, 383 or 598, 215 positions
  // apart. With w = 4, position 163 is still on row 0 at x 221, and 164 is on row 1 at x 7.
  const Case cases[] = {{0, 0, 58},
                        {167 - w, 0, 167 - w + 58},
                        {168 - w, 1, 168 - w - 157},
                        {382 - w, 1, 382 - w - 157},
                        {383 - w, 2, 383 - w - 372},
                        {597 - w, 2, 597 - w - 372},
                        {598 - w, 3, 598 - w - 587},
                        {764, 3, 764 - 587}};
  for (const Case& c : cases) {
    Rect r = MarkerRect(c.p, g);
    EXPECT_EQ(r.left + w, c.x) << c.p;
    EXPECT_EQ((r.top + r.bottom) / 2, g.RowY(c.row)) << c.p;
  }
  EXPECT_EQ(MarkerHomeRect(g).left, 54);
  TrackGeometry square = TrackGeometryFor(320, 320);
  EXPECT_EQ(MarkerHomeRect(square).left, 54 + 15);
  EXPECT_EQ(MarkerHomeRect(square).top - MarkerHomeRect(g).top, 11);

  // An empty recording maps to 0 without dividing by its length, and an offset past the end is
  // held at 764.
  EXPECT_EQ(TrackPosition(0, 0), 0);
  EXPECT_EQ(TrackPosition(500, 1000), 382);
  EXPECT_EQ(TrackPosition(5000, 1000), 764);
}

TEST(ProgressTrack, TapsBecomeTrackPositions) {
  for (auto [width, height] : {std::pair{240, 320}, {320, 320}, {240, 240}}) {
    TrackGeometry g = TrackGeometryFor(width, height);
    int s = g.xShift;
    struct Case {
      Point tap;
      std::optional<int> position;
    };
    // A tap inverts the row offsets: x 100 on row 3 is 100 + 587 = 687. The ends of a row are
    // exclusive, so 58 and 225 miss while 59 and 224 hit. Vertically a tap may be up to 10 pixels
    // off the row. Adding s to each x shows that a shifted track yields the same positions.
    const Case cases[] = {
        {{59 + s, g.RowY(0)}, 1},
        {{224 + s, g.RowY(0) - 5}, 166},
        {{58 + s, g.RowY(0)}, std::nullopt},
        {{225 + s, g.RowY(0)}, std::nullopt},
        {{11 + s, g.RowY(1)}, 168},
        {{224 + s, g.RowY(1)}, 381},
        {{11 + s, g.RowY(2)}, 383},
        {{100 + s, g.RowY(3)}, 687},
        {{170 + s, g.RowY(3)}, 757},
        {{171 + s, g.RowY(3)}, std::nullopt},
        {{100 + s, g.RowY(3) + 10}, 687},
        {{100 + s, g.RowY(3) + 11}, std::nullopt},
        {{100 + s, g.RowY(0) - 11}, std::nullopt},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(TapTrackPosition(c.tap, g), c.position)
          << width << "x" << height << " tap " << c.tap.x << "," << c.tap.y;
    }
  }
  // On the small screen the rows lie 13 apart: a tap goes to the nearer one.
  TrackGeometry small = TrackGeometryFor(240, 240);
  // Rows 0 and 1 are at y 97 and 110, so both are within 10 pixels of these taps. At y 104 row 1
  // is nearer (6 against 7) and the position is 257; at y 103 row 0 wins and it is 42.
  EXPECT_EQ(TapTrackPosition({100, small.RowY(0) + 7}, small), 100 + 157);
  EXPECT_EQ(TapTrackPosition({100, small.RowY(0) + 6}, small), 100 - 58);

  // Half the track gives half the size, 40022. The division rounds down, so position 1 of a
  // 500-byte size is still offset 0.
  EXPECT_EQ(SeekOffsetForPosition(382, 80044), 80044u * 382 / 764);
  EXPECT_EQ(SeekOffsetForPosition(1, 500), 0u);
  EXPECT_EQ(SeekOffsetForPosition(764, 500), 500u);
}

TEST(ProgressTrack, TicksWrapFromRowToRow) {
  TrackGeometry g = TrackGeometryFor(240, 320);
  std::vector<Point> ticks = TickPoints(100, 8, g);  // 12 ticks, 63 track pixels apart
  ASSERT_EQ(ticks.size(), 12u);
  EXPECT_EQ(ticks[0], (Point{58, 110 - kTickHeight}));
  EXPECT_EQ(ticks[1], (Point{58 + 63, 110 - kTickHeight}));
  // Each tick is computed from its own index, so rounding does not add up: 764 * 3 / 12 = 191, not
  // 3 * 63 = 189. 191 is past 168, so the tick is on row 1 at x 34.
  EXPECT_EQ(ticks[3], (Point{191 - 157, 135 - kTickHeight}));
  EXPECT_EQ(ticks[11], (Point{700 - 587, 185 - kTickHeight}));
}

TEST(Sweep, CentresAndSpokes) {
  EXPECT_EQ(SweepCentre(240, 320), (Point{120, 140}));
  EXPECT_EQ(SweepCentre(320, 320), (Point{160, 160}));
  EXPECT_EQ(SweepCentre(240, 240), (Point{120, 110}));

  Point c{120, 140};
  SweepPoints at0 = SweepAt(0, c);  // 260 .. 279 degrees: straight up
  // Index 10 is 270 degrees, which points up because screen y grows downwards.
  EXPECT_EQ(at0[10], (Point{120, 140 - 28}));
  SweepPoints at3 = SweepAt(3, c);  // 360 degrees: to the right
  EXPECT_EQ(at3[10], (Point{148, 140}));
  // Each step turns the sweep by 30 degrees, so 12 steps make a full circle and step 15 equals
  // step 3.
  EXPECT_EQ(SweepAt(15, c), at3);
  for (const Point& p : SweepAt(7, c)) {
    int dx = p.x - c.x;
    int dy = p.y - c.y;
    // The points are whole pixels, so their distance from the centre can only be near the radius
    // of 28.
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 28.0, 1.5);
  }
  // With no sweep every point falls on the centre, leaving spokes of no length.
  for (const Point& p : NoSweep(c)) EXPECT_EQ(p, c);
}

TEST(ModeDisplay, LabelsOfEachMode) {
  using M = ScreenMode;
  ModeDisplay fresh = ModeDisplayFor(M::Idle, kRecPlusNewFile, false);
  EXPECT_EQ(fresh.ready, true);
  // An empty optional does not compare equal to false, so this also proves that a value was set.
  // Fields expected to be empty are checked with has_value().
  EXPECT_EQ(fresh.recorded, false);
  EXPECT_EQ(fresh.track, false);
  EXPECT_FALSE(fresh.playing.has_value());

  ModeDisplay recorded = ModeDisplayFor(M::Idle, kRecPlusRecorded, false);
  EXPECT_EQ(recorded.recorded, true);
  EXPECT_EQ(recorded.pause, false);
  EXPECT_EQ(recorded.track, true);
  EXPECT_TRUE(recorded.timeShowsTotal);
  EXPECT_FALSE(recorded.ready.has_value());
  // Only the last argument differs from the call above, and it turns the track from shown to
  // unset, not to hidden.
  EXPECT_FALSE(ModeDisplayFor(M::Idle, kRecPlusRecorded, true).track.has_value());

  ModeDisplay rec = ModeDisplayFor(M::Record, kRecPlusFirstPass, true);
  EXPECT_EQ(rec.recording, true);
  EXPECT_EQ(rec.totalSuffix, false);
  EXPECT_EQ(rec.track, false);
  EXPECT_FALSE(rec.pause.has_value());

  // Playback sets recording to an explicit false, whereas a new file in Idle leaves playing unset.
  ModeDisplay play = ModeDisplayFor(M::Playback, kRecPlusRecorded, false);
  EXPECT_EQ(play.playing, true);
  EXPECT_EQ(play.recording, false);
  EXPECT_EQ(play.track, true);
  EXPECT_EQ(play.time, true);
}

}  // namespace
}  // namespace plx
