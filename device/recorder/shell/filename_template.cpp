/*
 * Builds file names for recordings out of a user-written template and the local time. The
 * expansion walks the template once, copies plain characters and replaces a percent pair by the
 * text that TokenText makes for its second character. Tokens give digits and English names without
 * separators, so spaces between the parts have to come from the template. Numbering a finished
 * name is a separate step that does not read the clock.
 */
#include "recorder/shell/filename_template.h"

#include <cstdio>
#include <string>

#include "platform/text.h"

namespace plx {
namespace {

constexpr const char* kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kLongDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kLongMonths[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2d", value);
  return text;
}

std::string Year(int year) {
  char text[16];
  std::snprintf(text, sizeof text, "%.4d", year);
  return text;
}

// The text of the token "%" + c at time t; empty when c makes no token ("%%" included).
std::string TokenText(char16_t c, const SystemTime& t) {
  const int day = t.dayOfWeek % 7;
  // A month outside 1 to 12 takes the name of January, which keeps the index within the tables;
  // the digit tokens still print the number as it is.
  const int month = (t.month >= 1 && t.month <= 12) ? t.month - 1 : 0;
  switch (c) {
    case u'a':
      return kShortDays[day];
    case u'A':
      return kLongDays[day];
    case u'b':
      return kShortMonths[month];
    case u'B':
      return kLongMonths[month];
    case u'c':
      return TwoDigits(t.month) + TwoDigits(t.day) + Year(t.year) + TwoDigits(t.hour) +
             TwoDigits(t.minute) + TwoDigits(t.second);
    case u'd':
      return TwoDigits(t.day);
    case u'H':
      return TwoDigits(t.hour);
    case u'I':
      // 15 gives "03"; hours 0 to 12 stay as they are.
      return TwoDigits(t.hour > 12 ? t.hour - 12 : t.hour);
    case u'm':
      return TwoDigits(t.month);
    case u'M':
      return TwoDigits(t.minute);
    case u'p':
      return t.hour < 12 ? "AM" : "PM";
    case u'S':
      return TwoDigits(t.second);
    case u'w':
      return TwoDigits(day);
    case u'x':
      return TwoDigits(t.month) + TwoDigits(t.day) + Year(t.year);
    case u'X':
      return TwoDigits(t.hour) + TwoDigits(t.minute) + TwoDigits(t.second);
    case u'y': {
      std::string year = Year(t.year);
      // Year pads to at least four characters, so two can be cut from the end: 2007 gives "07".
      return year.substr(year.size() - 2);
    }
    case u'Y':
      return Year(t.year);
    default:
      return {};
  }
}

bool EndsWith(const std::u16string& text, std::u16string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::u16string ExpandFilenameTemplate(const std::u16string& templateText, const Clock& clock) {
  // Read once, so that the tokens agree even when a second or a day ends during the expansion.
  const SystemTime now = clock.LocalTime();
  std::u16string name;
  for (std::size_t i = 0; i < templateText.size(); ++i) {
    char16_t c = templateText[i];
    if (c != u'%') {
      name += c;
      continue;
    }
    if (++i == templateText.size()) break;  // a lone "%" at the end
    char16_t token = templateText[i];
    std::string text = TokenText(token, now);
    if (text.empty())
      name += token;  // "%%", and every character that is no token
    else
      name += W(text);
  }
  // The template is tested, not the expanded name: "x.wa%v" expands to "x.wav" but ends in "%v",
  // so it becomes "x.wav.WAV".
  if (!EndsWith(templateText, u".wav") && !EndsWith(templateText, u".WAV")) name += u".WAV";
  return name;
}

std::u16string NumberedName(const std::u16string& name, int n) {
  std::size_t dot = name.rfind(u'.');
  // With no dot the cut falls at the end and the second part is empty: "memo" with 3 gives
  // "memo-3".
  if (dot == std::u16string::npos) dot = name.size();
  return name.substr(0, dot) + u"-" + W(std::to_string(n)) + name.substr(dot);
}

}  // namespace plx
