#include "recorder/home/file_name_rules.h"

namespace plx {
namespace {

constexpr std::u16string_view kReservedFileCharacters = u"\"/\\:*?<>|";

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c; }

// Compares ignoring the case of ASCII letters. Enough for ".WAV" and "record": no other
// character turns into one of their letters in upper case. The two root folders hold an
// i and an s, which the dotless i and the long s would also give; the file system does
// not take those for the same names either.
bool EqualsAsciiIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

}  // namespace

bool HasReservedFileNameCharacter(std::u16string_view name) {
  return name.find_first_of(kReservedFileCharacters) != std::u16string_view::npos;
}

bool HasReservedFolderNameCharacter(std::u16string_view name) {
  return HasReservedFileNameCharacter(name) || name.find(u'.') != std::u16string_view::npos;
}

bool HasWavExtension(std::u16string_view name) {
  constexpr std::u16string_view kExtension = u".WAV";
  return name.size() >= kExtension.size() &&
         EqualsAsciiIgnoringCase(name.substr(name.size() - kExtension.size()), kExtension);
}

std::u16string WithWavExtension(std::u16string_view name) {
  std::u16string result(name);
  if (!HasWavExtension(name)) result += u".WAV";
  return result;
}

bool IsWhiteSpace(char16_t c) {
  switch (c) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\u0085':
    case u'\u00A0':
    case u'\u1680':
    case u'\u2028':
    case u'\u2029':
    case u'\u202F':
    case u'\u205F':
    case u'\u3000':
      return true;
    default:
      return c >= u'\u2000' && c <= u'\u200A';
  }
}

std::u16string TrimWhiteSpace(std::u16string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsWhiteSpace(text[begin])) ++begin;
  while (end > begin && IsWhiteSpace(text[end - 1])) --end;
  return std::u16string(text.substr(begin, end - begin));
}

std::u16string WithoutLeadingBlanks(std::u16string_view text) {
  std::size_t begin = text.find_first_not_of(u' ');
  return begin == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(begin));
}

bool IsProtectedRecordFolder(std::u16string_view currentFolder, std::u16string_view rowName) {
  return EqualsAsciiIgnoringCase(rowName, u"record") &&
         (EqualsAsciiIgnoringCase(currentFolder, u"\\Parlivox Pers\\") ||
          EqualsAsciiIgnoringCase(currentFolder, u"\\SD Card\\Parlivox Pers\\"));
}

}  // namespace plx
