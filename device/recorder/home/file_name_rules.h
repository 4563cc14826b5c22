// What a new file or folder name may hold, and how a recording's name gets its extension.
#pragma once

#include <string>
#include <string_view>

namespace plx {

// A double quote or one of / \ : * ? < > |.
bool HasReservedFileNameCharacter(std::u16string_view name);
// As above, and also the dot.
bool HasReservedFolderNameCharacter(std::u16string_view name);

// The name itself when its upper-case form ends in ".WAV", else the name + ".WAV".
std::u16string WithWavExtension(std::u16string_view name);
// The name ends in ".WAV" in any case.
bool HasWavExtension(std::u16string_view name);

// Characters the handheld classifies as white space (blank, tab, line breaks, the
// no-break and typographic spaces).
bool IsWhiteSpace(char16_t c);
// The text without white space at either end.
std::u16string TrimWhiteSpace(std::u16string_view text);
// The text without leading blanks (the folder box indents its items with them).
std::u16string WithoutLeadingBlanks(std::u16string_view text);

// The default recording folder "Record" (row name, ignoring case) directly in the root
// folder of internal memory or of the card mounted as "SD Card".
bool IsProtectedRecordFolder(std::u16string_view currentFolder, std::u16string_view rowName);

}  // namespace plx
