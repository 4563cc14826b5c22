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

}  // namespace plx
