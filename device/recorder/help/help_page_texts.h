// The texts of the help pages: the string resources the help and tutorial screen joins
// into its pages (help_pages.h), in the HTML the viewer shows. They document the
// recorder as it is: its keys, screens, formats, alarms and the copies on the PC.
#pragma once

#include <vector>

#include "platform/ui_resources.h"

namespace plx {

std::vector<StringResource> HelpPageStrings();

}  // namespace plx
