// Opening the help and tutorial screen and the about screen: the calls every screen of
// the recorder makes for its Help button and its Help, About and Companion Products
// commands.
//
//   OpenHelp(platform)                                  Help: the index, as every Help
//                                                       button and Help command opens it
//   OpenHelp(platform, HelpForm::kHelp, u"Flmgt")       the help on one of its pages, named
//                                                       by the index's link targets: "Home",
//                                                       "FileOrg", "RecCntl", "Rec",
//                                                       "Options", "Flmgt", "Cond"
//   OpenHelp(platform, HelpForm::kTemplateHelp)         the filename-template elements (the
//                                                       preferences screen's template help)
//   OpenHelp(platform, HelpForm::kCompanionProducts)    Companion Products
//   ShowStartupTutorial(platform, settings)             the tutorial at start-up
//   OpenAbout(platform)                                 About
//
// Each runs its screen modally over owner (null: the foreground window) and returns when
// it closes. platform needs ui, shell and info; the program's resources must hold the
// screens' templates, strings and bitmaps.
//
// User-interface thread.
#pragma once

#include <string_view>

#include "common/preferences_record.h"
#include "platform/context.h"
#include "platform/ui.h"
#include "recorder/help/help_pages.h"

namespace plx {

// page: a link target naming the page to start on; empty or unknown: the form's first.
// Returns the dialog's result (kIdOk when Done closed it).
int OpenHelp(const WindowPlatform& platform, HelpForm form = HelpForm::kHelp,
             std::u16string_view page = {}, Window* owner = nullptr);

// The tutorial in its start-up form; its box sets settings.tutorialDisabled (written back
// with the rest of the record when the program ends).
void ShowStartupTutorial(const WindowPlatform& platform, PreferencesRecord& settings,
                         Window* owner = nullptr);

void OpenAbout(const WindowPlatform& platform, Window* owner = nullptr);

}  // namespace plx
