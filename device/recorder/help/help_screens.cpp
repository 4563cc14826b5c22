#include "recorder/help/help_screens.h"

#include "recorder/help/about_screen.h"
#include "recorder/help/help_screen.h"

namespace plx {

int OpenHelp(const Platform& platform, HelpForm form, std::u16string_view page, Window* owner) {
  // The start-up form belongs to ShowStartupTutorial, which has the settings its box sets.
  if (form == HelpForm::kTutorial) form = HelpForm::kHelp;
  HelpScreen screen(platform, form, page);
  return screen.DoModal(owner);
}

void ShowStartupTutorial(const Platform& platform, PreferencesRecord& settings, Window* owner) {
  HelpScreen screen(platform, HelpForm::kTutorial, {}, &settings);
  screen.DoModal(owner);
}

void OpenAbout(const Platform& platform, Window* owner) {
  AboutScreen screen(platform);
  screen.DoModal(owner);
}

}  // namespace plx
