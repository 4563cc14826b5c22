/*
 * Computes the control rectangles and fonts of two settings screens by running a y cursor down the
 * client area and pinning OK to its bottom. LayoutPreferences and LayoutButtonSetup pick a
 * positions id from the screen size and pass it to their "As" counterparts, which lay out that id
 * at whatever size they are given. Some controls get equal or overlapping rects, so choosing which
 * of them to show is left to the user of the layout. Nothing is kept between calls: each result is
 * a fresh list of places that RectOf searches by id.
 */
#include "recorder/shell/settings_screen_layout.h"

#include <algorithm>

#include "recorder/shell/button_setup_logic.h"
#include "recorder/shell/settings_screen_ids.h"

namespace plx {
namespace {

using namespace settings;

constexpr int kTopBar = 26;
constexpr int kMenuButtonSize = 10;
constexpr int kCornerButtonWidth = 18;
constexpr int kCornerButtonHeight = 22;
constexpr int kOkWidth = 55;

// Only exactly 320 x 320 counts; a 240 x 240 screen fails here and is handled as a 240-pixel-high
// one.
bool IsSquare(int width, int height) { return width == 320 && height == 320; }

// The three buttons at the top right, the keyboard only when asked for.
void CornerButtons(std::vector<SettingsControlPlace>& places, int width, bool keyboard) {
  // Works leftward from the right edge: at width 240 the buttons start at x 222, 204 and, with the
  // keyboard, 186.
  int x = width - kCornerButtonWidth;
  places.push_back({kTutorialButton, Rect::At(x, 0, kCornerButtonWidth, kCornerButtonHeight)});
  x -= kCornerButtonWidth;
  places.push_back({kSystemInfoButton, Rect::At(x, 0, kCornerButtonWidth, kCornerButtonHeight)});
  if (keyboard) {
    x -= kCornerButtonWidth;
    places.push_back({kKeyboardButton, Rect::At(x, 0, kCornerButtonWidth, kCornerButtonHeight)});
  }
}

// Preferences, row by row; the shapes differ in row pitch and fonts.
struct PreferencesShape {
  int headerHeight;
  int pitch;      // from one value row to the next
  int rowHeight;  // a label's height
  int editHeight;
  int labelWidth;
  bool interfaceBesideOk;  // the interface file's edit beside OK, on the shortest screen
};

SettingsScreenLayout PreferencesWith(int width, int height, const PreferencesShape& s,
                                     bool square) {
  SettingsScreenLayout layout;
  layout.dialogFont = Font{u"Tahoma", 12};
  layout.labelFont = Font{u"Tahoma", square ? 16 : 14, true};
  layout.headerFont = Font{u"Tahoma", square ? 18 : 16, true};
  const int client = SettingsClientHeight(height);
  auto& p = layout.places;
  // Header and banner share one rect that stops where the third corner button begins.
  const int buttonsLeft = width - 3 * kCornerButtonWidth;
  p.push_back({kHeader, Rect::At(0, 0, buttonsLeft, s.headerHeight)});
  p.push_back({kBanner, Rect::At(0, 0, buttonsLeft, s.headerHeight)});
  CornerButtons(p, width, true);

  // At width 240 with 110-pixel labels, values start at 118 and menu buttons at 224, and the value
  // column is 103 wide, which leaves a 3-pixel gap on either side of it.
  const int valueLeft = 5 + s.labelWidth + 3;
  const int menuLeft = width - kMenuButtonSize - 6;
  const int valueWidth = menuLeft - valueLeft - 3;
  int y = s.headerHeight + 4;
  // Captures y by reference, so each call places one row and moves the cursor on by a pitch; the
  // order of the calls is the order on screen. The menu button is centred in the row height: 4
  // pixels down in an 18-pixel row.
  auto row = [&](int label, int value, int menu) {
    p.push_back({label, Rect::At(5, y, s.labelWidth, s.rowHeight)});
    p.push_back({value, Rect::At(valueLeft, y, valueWidth, s.rowHeight)});
    p.push_back({menu, Rect::At(menuLeft, y + (s.rowHeight - kMenuButtonSize) / 2, kMenuButtonSize,
                                kMenuButtonSize)});
    y += s.pitch;
  };
  row(kVolumeLabel, kVolumeValue, kVolumeMenuButton);
  row(kFastForwardLabel, kFastForwardValue, kFastForwardMenuButton);
  row(kRewindLabel, kRewindValue, kRewindMenuButton);
  // The format's text is too long for a value column: it has a line of its own.
  p.push_back({kAudioTypeLabel, Rect::At(5, y, s.labelWidth, s.rowHeight)});
  p.push_back({kAudioTypeMenuButton, Rect::At(menuLeft, y + (s.rowHeight - kMenuButtonSize) / 2,
                                              kMenuButtonSize, kMenuButtonSize)});
  // The gain label sits in the value column of the audio type row, and its value overlaps the
  // audio type's own line below.
  p.push_back({kMicGainLabel, Rect::At(valueLeft, y, s.labelWidth, s.rowHeight)});
  y += s.pitch;
  p.push_back({kAudioTypeValue, Rect::At(18, y, width - 23, s.rowHeight)});
  p.push_back({kMicGainValue, Rect::At(valueLeft, y, 30, s.rowHeight)});
  y += s.pitch + 2;
  p.push_back({kTemplateLabel, Rect::At(5, y, width - 10, s.rowHeight)});
  y += s.rowHeight + 1;
  p.push_back({kTemplateEdit, Rect::At(5, y, width - 35, s.editHeight)});
  p.push_back({kTemplateHelpButton, Rect::At(width - 26, y, 21, s.editHeight)});
  y += s.editHeight + 3;
  p.push_back({kBeepOnRecBox, Rect::At(5, y, width / 2 - 5, s.rowHeight + 2)});
  p.push_back({kBoostBox, Rect::At(width / 2, y, width / 2 - 5, s.rowHeight + 2)});
  y += s.rowHeight + 4;
  p.push_back({kAudioInterfaceLabel, Rect::At(5, y, width - 10, s.rowHeight)});
  // Same rect as the audio interface label, and the two edits share one as well, so only one pair
  // can usefully be visible.
  p.push_back({kCellCallFolderLabel, Rect::At(5, y, width - 10, s.rowHeight)});
  y += s.rowHeight + 1;
  const int okHeight = s.editHeight + 2;
  // OK is measured up from the bottom, independent of y. At 320 x 240 the client is 214 high, so
  // OK starts at 188 while the cursor has reached 191: an edit placed at y would collide with it,
  // which is why the short shape puts the edit beside OK.
  const int okTop = client - okHeight - 4;
  const Rect ok = Rect::At(5, okTop, kOkWidth, okHeight);
  p.push_back({kOkButton, ok});
  const Rect interface =
      s.interfaceBesideOk ? Rect::At(ok.right + 6, okTop + 1, width - ok.right - 11, s.editHeight)
                          : Rect::At(5, y, width - 10, s.editHeight);
  p.push_back({kAudioInterfaceEdit, interface});
  p.push_back({kCellCallFolderEdit, interface});
  p.push_back(
      {kRecordCellCallsBox, Rect::At(width / 2, interface.top, width / 2 - 5, s.rowHeight + 2)});
  return layout;
}

}  // namespace

Rect SettingsScreenLayout::RectOf(int id) const {
  // The first match wins if an id is placed twice.
  for (const SettingsControlPlace& place : places) {
    if (place.id == id) return place.rect;
  }
  return Rect{};
}

int SettingsClientHeight(int screenHeight) { return screenHeight - kTopBar; }

int PreferencesPositionsTemplate(int screenWidth, int screenHeight) {
  // A height of 240 decides on its own, whatever the width.
  if (screenHeight == 240) return kPreferencesShortLayoutId;
  if (IsSquare(screenWidth, screenHeight)) return kPreferencesSquareLayoutId;
  return 0;
}

SettingsScreenLayout LayoutPreferences(int screenWidth, int screenHeight) {
  return LayoutPreferencesAs(PreferencesPositionsTemplate(screenWidth, screenHeight), screenWidth,
                             screenHeight);
}

SettingsScreenLayout LayoutPreferencesAs(int positions, int screenWidth, int screenHeight) {
  // The fonts follow the positions id, not the screen: the square shape brings its larger fonts
  // even when laid out at 240 x 320. Any id without a case of its own gets the default shape.
  switch (positions) {
    case kPreferencesShortLayoutId:
      return PreferencesWith(screenWidth, screenHeight, {20, 17, 17, 20, 110, true}, false);
    case kPreferencesSquareLayoutId:
      return PreferencesWith(screenWidth, screenHeight, {24, 23, 20, 24, 140, false}, true);
    default:
      return PreferencesWith(screenWidth, screenHeight, {22, 21, 18, 22, 110, false}, false);
  }
}

int ButtonSetupPositionsTemplate(int screenWidth, int screenHeight) {
  return screenHeight == 240 || IsSquare(screenWidth, screenHeight) ? kButtonSetupCompactLayoutId
                                                                    : 0;
}

SettingsScreenLayout LayoutButtonSetup(int screenWidth, int screenHeight) {
  return LayoutButtonSetupAs(ButtonSetupPositionsTemplate(screenWidth, screenHeight), screenWidth,
                             screenHeight);
}

SettingsScreenLayout LayoutButtonSetupAs(int positions, int screenWidth, int screenHeight) {
  // Unlike in Preferences, squareness comes from the screen, so positions 0 laid out at 320 x 320
  // also get Arial and the wider labels.
  const bool square = IsSquare(screenWidth, screenHeight);
  const bool compact = positions == kButtonSetupCompactLayoutId;
  SettingsScreenLayout layout;
  layout.dialogFont =
      square ? Font{u"Arial", PointsToPixels(9)} : Font{u"Tahoma", PointsToPixels(8)};
  layout.labelFont = layout.dialogFont;
  layout.headerFont = layout.dialogFont;
  const int client = SettingsClientHeight(screenHeight);
  auto& p = layout.places;

  // The four mode tabs side by side at the top, the two corner buttons right of them.
  const int tabHeight = compact && !square ? 18 : 20;
  const int tabsWidth = screenWidth - 2 * kCornerButtonWidth - 4;
  // At width 240 the tabs share 200 pixels; a remainder of the division stays unused at the right.
  // Each tab is one pixel narrower than its step, so neighbours do not touch.
  const int tabWidth = tabsWidth / kScreenModeCount;
  for (int m = 0; m < kScreenModeCount; ++m) {
    p.push_back({TabOfMode(static_cast<ScreenMode>(m)),
                 Rect::At(m * tabWidth, 0, tabWidth - 1, tabHeight)});
  }
  CornerButtons(p, screenWidth, false);

  // Below the rows: "Parlivox Default" and "User Defined" side by side, then OK at the left
  // with "Save" beside it.
  const int boxHeight = 16;
  const int okHeight = 22;
  const int below = boxHeight + 2 + okHeight + 4;
  const int rowsTop = tabHeight + 3;
  // The preferred pitch gives way when the screen is too short: at height 240 in compact form, 214
  // - 21 - 44 - 2 leaves 147 pixels to divide among the buttons. Rounding down keeps that many
  // rows clear of the boxes.
  const int pitch =
      std::min(compact ? 18 : 17, (client - rowsTop - below - 2) / kHardwareButtonCount);
  const int labelWidth = square ? 110 : 94;
  const int nameLeft = 4 + labelWidth + 2;
  const int menuLeft = screenWidth - kMenuButtonSize - 6;
  int y = rowsTop;
  for (const ButtonSetupRow& row : ButtonSetupRows()) {
    p.push_back({row.labelId, Rect::At(4, y, labelWidth, pitch)});
    p.push_back({row.nameId, Rect::At(nameLeft, y, menuLeft - nameLeft - 3, pitch)});
    p.push_back({row.menuButtonId, Rect::At(menuLeft, y + (pitch - kMenuButtonSize) / 2,
                                            kMenuButtonSize, kMenuButtonSize)});
    y += pitch;
  }
  const int okTop = client - okHeight - 4;
  // The boxes follow the last row but never start lower than 18 pixels above OK: with OK at 188
  // the limit is 170.
  const int boxTop = std::min(y + 2, okTop - boxHeight - 2);
  const int half = screenWidth / 2;
  p.push_back({kDefaultBox, Rect::At(4, boxTop, half - 6, boxHeight)});
  p.push_back({kUserDefinedBox, Rect::At(half, boxTop, half - 4, boxHeight)});
  // Centred on OK's height, (22 - 16) / 2 = 3 pixels down.
  p.push_back({kSaveBox, Rect::At(half, okTop + (okHeight - boxHeight) / 2, half - 4, boxHeight)});
  p.push_back({kOkButton, Rect::At(5, okTop, kOkWidth, okHeight)});
  return layout;
}

}  // namespace plx
