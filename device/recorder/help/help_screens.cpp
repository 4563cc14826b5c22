#include "recorder/help/help_screens.h"

#include "recorder/help/about_screen.h"
#include "recorder/help/help_screen.h"

namespace plx {

int OpenHelp(const WindowPlatform& platform, HelpForm form, std::u16string_view page,
             Window* owner) {
  // The start-up form belongs to ShowStartupTutorial, which has the settings its box sets.
  if (form == HelpForm::kTutorial) form = HelpForm::kHelp;
  HelpScreen screen(platform, form, page);
  return screen.DoModal(owner);
}

void ShowStartupTutorial(const WindowPlatform& platform, PreferencesRecord& settings,
                         Window* owner) {
  HelpScreen screen(platform, HelpForm::kTutorial, {}, &settings);
  screen.DoModal(owner);
}

void OpenAbout(const WindowPlatform& platform, Window* owner) {
  AboutScreen screen(platform);
  screen.DoModal(owner);
}

}  // namespace plx
