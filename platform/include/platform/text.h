// Text at the platform boundary: the handheld keeps UTF-16, the host speaks UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace plx {

// Converts UTF-8 to UTF-16. Invalid bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Converts UTF-16 to UTF-8. Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// Shorthand for literals and logs.
inline std::u16string W(std::string_view utf8) { return Utf8ToUtf16(utf8); }
inline std::string N(std::u16string_view utf16) { return Utf16ToUtf8(utf16); }

// Handheld names compared ignoring case (Unicode simple case folding), as the file system
// compares them; FoldCase gives the form such comparisons use, for keys of lookups.
std::u16string FoldCase(std::u16string_view text);
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);
// The text in upper case (Unicode simple mapping, one code unit for one where it can).
std::u16string UpperCase(std::u16string_view text);

}  // namespace plx
