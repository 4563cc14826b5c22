// Where the record/playback screen's controls stand on each screen size, computed from
// the size: 240 x 320, the square 320 x 320 and screens 240 pixels high.
#pragma once

#include <vector>

#include "platform/ui_geometry.h"
#include "platform/ui_painter.h"

namespace plx {

struct ControlPlacement {
  int id;
  Rect rect;  // client pixels
};

struct RecordScreenLayout {
  int clientWidth = 240;
  int clientHeight = 294;
  Font font;
  Font boldFont;
  Rect keypadArea;  // the keypad graphic's face, drawn behind its buttons
  std::vector<ControlPlacement> controls;

  Rect RectOf(int id) const;
};

// screenHeight includes the top bar of 26 pixels above the screen.
RecordScreenLayout LayoutRecordScreen(int screenWidth, int screenHeight);

}  // namespace plx
