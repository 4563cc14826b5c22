// New recordings are named from the user's filename template: a text with %-tokens for
// parts of the current date and time ("%m%d %H%M %S" gives "0612 1530 45.WAV").
#pragma once

#include <string>

#include "platform/system.h"

namespace plx {

// Expands every token of templateText with one reading of clock and adds ".WAV" unless the
// template itself ends in exactly ".wav" or ".WAV". A token not in the table gives its
// second character; a lone "%" at the end is dropped. The result is a name, not a path,
// and is not made unique (new_recording_name.h settles a taken one).
std::u16string ExpandFilenameTemplate(const std::u16string& templateText, const Clock& clock);

// The name a new recording takes when name is taken: for n = 2, 3, ... "-n" before its
// extension, the text from the last dot ("0612 1530 45.WAV", 2: "0612 1530 45-2.WAV");
// at the end of a name without one.
std::u16string NumberedName(const std::u16string& name, int n);

}  // namespace plx
