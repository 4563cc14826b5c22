/*
 * Computes every control's rectangle from the screen size and returns them as a list of ids and
 * places. LayoutRecordScreen moves y down through the upper text rows, takes the scale, marker and
 * volume rows from the track geometry, and scales a table of keypad spots up from the bottom edge.
 * The results are in client pixels, so the top bar is taken off wherever a place is counted from
 * the screen's bottom. RectOf looks a control up in the finished list.
 */
#include "recorder/recordscreen/record_screen_layout.h"

#include <algorithm>

#include "recorder/recordscreen/progress_track.h"
#include "recorder/recordscreen/record_screen_ids.h"

namespace plx {

using namespace recordscreen;

namespace {

constexpr int kTopBar = 26;

// A keypad button: its centre in screen rows counted from the bottom of the screen (as the
// home screen places its tap areas) and its size.
struct KeypadSpot {
  int id;
  int centreX;
  int fromBottom;
  int width;
  int height;
};
// These numbers fit the 240 x 320 screen as they stand; the loop at the end of LayoutRecordScreen
// scales them for the other sizes.
constexpr KeypadSpot kKeypad[] = {
    {kKeypadButton1, 22, 39, 34, 26},   {kKeypadButton2, 60, 39, 34, 26},
    {kKeypadButton3, 179, 39, 34, 26},  {kKeypadButton4, 216, 39, 34, 26},
    {kKeypadUpperLeft, 39, 64, 38, 20}, {kKeypadUpperRight, 201, 64, 38, 20},
    {kKeypadLeft, 93, 52, 24, 22},      {kKeypadRight, 147, 52, 24, 22},
    {kKeypadUp, 120, 70, 28, 16},       {kKeypadDown, 120, 34, 28, 16},
    {kKeypadCenter, 120, 52, 26, 18},
};

}  // namespace

// An id that is not in the list gives a default Rect, not an error.
Rect RecordScreenLayout::RectOf(int id) const {
  for (const ControlPlacement& c : controls) {
    if (c.id == id) return c.rect;
  }
  return {};
}

RecordScreenLayout LayoutRecordScreen(int screenWidth, int screenHeight) {
  RecordScreenLayout l;
  l.clientWidth = screenWidth;
  l.clientHeight = screenHeight - kTopBar;
  bool small = screenHeight <= 240;
  bool square = screenWidth >= 320 && screenHeight >= 320;
  l.font.face = u"DejaVu Sans";
  l.font.height = small ? 11 : 12;
  l.boldFont = l.font;
  l.boldFont.bold = true;

  const TrackGeometry g = TrackGeometryFor(screenWidth, screenHeight);
  const int w = screenWidth;
  // The track's sideways shift is added to the rows around it, which keeps them in line with the
  // track on wider screens.
  const int s = g.xShift;
  const int row = small ? 15 : 18;  // one line of text
  const int gap = small ? 1 : 3;
  auto add = [&l](int id, Rect r) { l.controls.push_back({id, r}); };

  int y = 2;
  add(kLocationLabel, Rect::At(4, y, w - 66, row - 2));
  add(kMenuButton, Rect::At(w - 58, y - 1, 54, row));
  y += row + gap;
  add(kNameField, Rect::At(4, y, w - 8, row + 2));
  // On 240 x 320 the name field starts at 2 + 18 + 3 = 23 and the status row at 23 + 18 + 2 + 3 =
  // 46; the square screen puts 4 more pixels between them.
  y += row + 2 + gap + (square ? 4 : 0);
  // The five status labels share one rectangle, so two shown together would overlap.
  for (int id : {kRecordingLabel, kPauseLabel, kReadyLabel, kRecordedLabel, kPlayingLabel}) {
    add(id, Rect::At(4 + s, y, 78, row));
  }
  add(kTimeField, Rect::At(84 + s, y, 62, row));
  add(kTotalSuffixField, Rect::At(146 + s, y, 70, row));
  y += row + gap;
  add(kAvailableCaption, Rect::At(4 + s, y, 44, row));
  add(kAvailableField, Rect::At(48 + s, y, 74, row));
  add(kAlarmStatusField, Rect::At(114 + s, y, 96, row));
  add(kAlarmButton, Rect::At(214 + s, y - 1, 20, row));
  // The scale row stands just above the first track row.
  int scaleY = g.y0 - kTickHeight - row - 1;
  add(kScaleCaption, Rect::At(4 + s, scaleY, 44, row));
  add(kScaleField, Rect::At(48 + s, scaleY, 44, row));
  add(kTrackEndField, Rect::At(225 + s - 66, scaleY, 66, row));
  add(kElapsedCopyField, Rect::At(1 + s, g.y0 - row / 2, 52, row));
  add(kMarkerButton, MarkerHomeRect(g));
  int volumeY = g.RowY(3) + (small ? 4 : 6);
  add(kVolumeCaption, Rect::At(4 + s, volumeY, 60, row));
  int sliderRight = square ? w - 20 : w - 6;
  add(kVolumeSlider, Rect{64 + s, volumeY - 1, sliderRight, volumeY + row});

  // The keypad graphic along the bottom: wider on the square screen, flatter on a screen
  // 240 pixels high.
  int across = square ? 4 : 3;  // thirds of the 240-pixel layout
  int num = small ? 7 : (square ? 9 : 10);
  int faceTop = l.clientHeight;
  for (const KeypadSpot& k : kKeypad) {
    // The centre button lands at x 120, y 320 - 52 - 26 = 242 on 240 x 320. On the square screen
    // it is x 160, y 320 - 46 - 26 = 248, as 52 * 9 / 10 is cut to 46.
    int cx = k.centreX * across / 3;
    int cy = screenHeight - k.fromBottom * num / 10 - kTopBar;
    int width = k.width * (square ? 5 : 4) / 4;
    int height = k.height * (small ? 8 : 10) / 10;
    Rect r = Rect::At(cx - width / 2, cy - height / 2, width, height);
    add(k.id, r);
    // The highest button sets the top of the face, with 3 pixels to spare. On 240 x 320 that is
    // the up button, whose top is 224 - 8 = 216, giving 213.
    faceTop = std::min(faceTop, r.top - 3);
  }
  l.keypadArea = Rect{2, faceTop, w - 2, l.clientHeight - 2};
  return l;
}

}  // namespace plx
