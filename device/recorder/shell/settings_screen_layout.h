// Where the controls of the Preferences and Button Setup screens lie on each screen size,
// in client pixels below the top bar: the positions of the templates (316 with 696 or 741
// for Preferences, 423 with 698 for Button Setup) and of the buttons made at run time.
// The templates are built from these, and the screens place their run-time buttons by them.
#pragma once

#include <vector>

#include "platform/ui_geometry.h"
#include "platform/ui_painter.h"

namespace plx {

struct SettingsControlPlace {
  int id = 0;
  Rect rect;
};

struct SettingsScreenLayout {
  std::vector<SettingsControlPlace> places;
  Font dialogFont;  // the template's font
  Font labelFont;   // the bold labels of Preferences
  Font headerFont;  // the Preferences header
  // The rect of a control; empty for an id the layout does not place.
  Rect RectOf(int id) const;
};

// The client height of a full-screen dialog below the 26-pixel top bar.
int SettingsClientHeight(int screenHeight);

// Preferences as a screen of that size shows it.
SettingsScreenLayout LayoutPreferences(int screenWidth, int screenHeight);
// The template whose positions Preferences takes on that screen: 696 on screens 240 pixels
// high, 741 on square 320 x 320 ones, 0 (its own) on others.
int PreferencesPositionsTemplate(int screenWidth, int screenHeight);

// The positions of one template (0: 316 itself) on a screen of that size.
SettingsScreenLayout LayoutPreferencesAs(int positions, int screenWidth, int screenHeight);

// Button Setup as a screen of that size shows it.
SettingsScreenLayout LayoutButtonSetup(int screenWidth, int screenHeight);
// The positions of one template (0: 423 itself) on a screen of that size.
SettingsScreenLayout LayoutButtonSetupAs(int positions, int screenWidth, int screenHeight);
// 698 on screens 240 pixels high and on square ones, 0 on others.
int ButtonSetupPositionsTemplate(int screenWidth, int screenHeight);

}  // namespace plx
