/*
 * Builds the templates of the help and about dialogs from the screen size alone. LayOutHelpScreen
 * computes the help rows, and HelpDialog turns them into controls; AboutDialog does its own
 * arithmetic in place. Controls marked kStyleHidden wait for the running screen to show them.
 */
#include "recorder/help/help_screen_templates.h"

#include "recorder/help/help_screen_ids.h"

namespace plx {
namespace {

using namespace help;

// Both sides must be exactly 320; a 320 x 240 screen takes the ordinary measures.
bool Square(const DeviceInfo& screen) {
  return screen.screenWidth == 320 && screen.screenHeight == 320;
}

Font ScreenFont(const DeviceInfo& screen) {
  Font font;
  font.face = u"Tahoma";
  font.height = Square(screen) ? 14 : 12;
  return font;
}

DialogTemplate HelpDialog(const DeviceInfo& screen) {
  const HelpScreenLayout layout = LayOutHelpScreen(screen);
  // The boxes share one row and one size, so only id, x and style vary.
  auto box = [&](int id, int x, unsigned style) {
    return ControlTemplate{ControlKind::kImageButton, id, u"",
                           Rect::At(x, layout.rowTop, kBoxWidth, kBoxHeight), style};
  };
  DialogTemplate t;
  t.id = kHelpDialogId;
  t.caption = u"Tips";
  t.font = ScreenFont(screen);
  t.controls = {
      {ControlKind::kHtmlView, kViewer, u"", layout.viewer, kStyleBorder},
      {ControlKind::kCheckBox, kTutorialBox, kTutorialBoxText, layout.tutorialBox, kStyleHidden},
      box(kDoneBox, layout.doneX, 0),
      box(kBackBox, layout.backX, 0),
      box(kNextBox, layout.nextX, 0),
      box(kSingleDone, layout.doneX, kStyleHidden),
  };
  return t;
}

DialogTemplate AboutDialog(const DeviceInfo& screen) {
  const int width = screen.screenWidth;
  const int client = screen.screenHeight - 26;
  const bool square = Square(screen);
  const bool shortScreen = screen.screenHeight <= 240;
  // The picture, then the version and the handheld's own text under it, Done at the bottom.
  const int pictureHeight = square ? 220 : (shortScreen ? 120 : 200);
  const int textTop = pictureHeight + (square ? 2 : (shortScreen ? 4 : 8));
  const int line = square ? 20 : 19;
  DialogTemplate t;
  t.id = kAboutDialogId;
  t.caption = u"Parlivox";
  t.font = ScreenFont(screen);
  // The two pictures overlap and both start hidden, leaving the choice between them to the running
  // screen.
  t.controls = {
      {ControlKind::kPicture, kAboutSmallPicture, u"",
       Rect::At((width - 240) / 2, 0, 240, pictureHeight), kStyleHidden},
      {ControlKind::kPicture, kAboutPicture, u"", Rect::At((width - 263) / 2, 0, 263, 220),
       kStyleHidden},
      {ControlKind::kLabel, kAboutVersion, kVersionText, Rect::At(0, textTop, width, line),
       kStyleCenter},
      {ControlKind::kLabel, kAboutOemText, u"", Rect::At(0, textTop + line, width, line),
       kStyleCenter},
      {ControlKind::kButton, kAboutDone, u"Done", Rect::At((width - 64) / 2, client - 28, 64, 24),
       0},
  };
  return t;
}

}  // namespace

// On 240 x 320 the viewer is 249 high, the tutorial box runs from 250 to 268 and the row starts at
// 269, which leaves a pixel free on either side of the tutorial box. Next starts at 175 and ends
// 10 pixels short of the right edge. doneX and backX keep their defaults.
HelpScreenLayout LayOutHelpScreen(const DeviceInfo& screen) {
  const bool square = Square(screen);
  const int width = screen.screenWidth;
  HelpScreenLayout layout;
  layout.rowTop = screen.screenHeight - (square ? 56 : 51);
  const int viewerHeight = screen.screenHeight - (square ? 83 : 71);
  layout.viewer = Rect::At(0, 0, width, viewerHeight);
  layout.tutorialBox = Rect::At(5, viewerHeight + 1, width - 10, layout.rowTop - viewerHeight - 2);
  layout.nextX = width - 65;
  return layout;
}

std::vector<DialogTemplate> HelpDialogTemplates(const DeviceInfo& screen) {
  return {HelpDialog(screen), AboutDialog(screen)};
}

}  // namespace plx
