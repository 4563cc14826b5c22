/*
 * Folds and uppercases UTF-16 text one code point at a time by Qt's character tables, without a
 * locale. EqualIgnoringCase compares two folded copies.
 */
#include <QChar>

#include "platform/text.h"

namespace plx {
namespace {

// Applies map to every code point of text, keeping surrogate pairs together.
template <typename Map>
std::u16string MapCodePoints(std::u16string_view text, Map map) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A surrogate without its partner goes through map by itself.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    char32_t mapped = map(c);
    if (QChar::requiresSurrogates(mapped)) {
      out.push_back(QChar::highSurrogate(mapped));
      out.push_back(QChar::lowSurrogate(mapped));
    } else {
      out.push_back(static_cast<char16_t>(mapped));
    }
  }
  return out;
}

}  // namespace

std::u16string FoldCase(std::u16string_view text) {
  return MapCodePoints(text, [](char32_t c) { return QChar::toCaseFolded(c); });
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return FoldCase(a) == FoldCase(b);
}

std::u16string UpperCase(std::u16string_view text) {
  // One code point gives one code point, so letters whose capital form takes several stay as they
  // are: "straße" gives "STRAßE".
  return MapCodePoints(text, [](char32_t c) { return QChar::toUpper(c); });
}

}  // namespace plx
