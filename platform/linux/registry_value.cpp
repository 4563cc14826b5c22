// The helpers of RegistryValue (registry.h).
#include "platform/registry.h"

namespace plx {

RegistryValue RegistryValue::String(const std::u16string& text, std::size_t minChars) {
  RegistryValue v;
  v.type = kRegString;
  // minChars counts the closing zero: "ab" takes 6 bytes, or 10 with minChars 5. The zero fill
  // supplies terminator and padding.
  std::size_t chars = std::max(text.size() + 1, minChars);
  v.data.assign(chars * 2, 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    v.data[2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
    v.data[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
  }
  return v;
}

RegistryValue RegistryValue::Dword(std::uint32_t value) {
  RegistryValue v;
  v.type = kRegDword;
  // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) v.data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return v;
}

// Stops at the first zero unit or the end of the data, and ignores an odd last byte. The type is
// not checked.
std::u16string RegistryValue::AsString() const {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

std::uint32_t RegistryValue::AsDword() const {
  // Data that is too short reads as 0; bytes after the fourth are ignored.
  if (data.size() < 4) return 0;
  return static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
         static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
}

}  // namespace plx
