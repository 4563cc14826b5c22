// The dialog templates of the help and tutorial screen (678) and the about screen (411),
// placed for one screen size.
#pragma once

#include <vector>

#include "platform/system.h"
#include "platform/ui_resources.h"

namespace plx {

// The rows of dialog 678 in client pixels (the dialog fills the screen below the top bar).
struct HelpScreenLayout {
  Rect viewer;
  Rect tutorialBox;
  int rowTop = 0;
  int doneX = 5;
  int backX = 87;
  int nextX = 0;
};
HelpScreenLayout LayOutHelpScreen(const DeviceInfo& screen);

std::vector<DialogTemplate> HelpDialogTemplates(const DeviceInfo& screen);

}  // namespace plx
