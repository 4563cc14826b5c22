/*
 * Converts a file's size and time into the texts a row shows, and reads such texts back as numbers
 * the sort can compare. The readers depend on the layout the writers produce, so the two must
 * change together.
 */
#include "recorder/home/recording_list_row.h"

#include <cstdio>

#include "platform/text.h"

namespace plx {
namespace {

// The digits of text[from, from + count) as a number; other characters count as 0.
std::uint32_t Digits(const std::u16string& text, std::size_t from, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    char16_t c = i < text.size() ? text[i] : u'0';
    value = value * 10 + (c >= u'0' && c <= u'9' ? c - u'0' : 0);
  }
  return value;
}

}  // namespace

// A 500-byte file gives "0 Kb", never an empty text, which would mark the row as a folder.
std::u16string SizeText(std::uint64_t bytes) { return W(std::to_string(bytes >> 10)) + u" Kb"; }

std::u16string DateText(FileTime time) {
  SystemTime t = FileTimeToSystemTime(time);
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%04u", static_cast<unsigned>(t.month),
                static_cast<unsigned>(t.day), static_cast<unsigned>(t.year));
  return W(text);
}

std::uint64_t SizeTextKilobytes(const std::u16string& sizeText) {
  std::uint64_t value = 0;
  for (char16_t c : sizeText) {
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c - u'0');
  }
  return value;
}

std::uint32_t DateTextKey(const std::u16string& dateText) {
  // "03/05/2009" gives 20090000 + 300 + 5 = 20090305, so comparing numbers compares dates.
  return Digits(dateText, 6, 4) * 10000 + Digits(dateText, 0, 2) * 100 + Digits(dateText, 3, 2);
}

}  // namespace plx
