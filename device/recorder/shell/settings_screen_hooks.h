// What the Preferences and Button Setup screens open that lives in other modules: the help
// screen and the system information screen. The application fills them; an empty hook
// does nothing.
#pragma once

#include <functional>

namespace plx {

class Window;

struct SettingsScreenHooks {
  // The help screen over the screen, in a form of settings_screen_ids.h (kHelpFormHelp for
  // the tutorial buttons, kHelpFormFilenameTemplate for the template's help).
  std::function<void(Window& over, int form)> showHelp;
  // The system information screen over the screen.
  std::function<void(Window& over)> showSystemInformation;
};

}  // namespace plx
