/*
 * Checks, splits, orders and matches handheld names without touching the host's storage. SplitPath
 * cuts a path into components and holds each to the character and length rules that CheckNewName
 * also applies, but it answers kErrorAccessDenied for dots and can let wildcards through at the
 * end. Matching and the order of Find work on folded text, so the comparisons themselves are exact
 * ones on UTF-16 units. IsShowableHostName applies the same character rule to names that come from
 * the host.
 */
#include "fs_names.h"

#include "platform/text.h"

namespace plx::fs {
namespace {

constexpr std::size_t kMaxNameBytes = 255;

bool IsForbidden(char16_t c, bool allowWildcards) {
  if (c < 0x20) return true;
  switch (c) {
    case u'\\':
    case u'/':
    case u':':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
      return true;
    case u'*':
    case u'?':
      return !allowWildcards;
    default:
      return false;
  }
}

bool IsDots(std::u16string_view name) { return name == u"." || name == u".."; }

// Classic wildcard match with one backtracking point for the last '*'.
bool Match(std::u16string_view name, std::u16string_view pattern) {
  std::size_t n = 0, p = 0, starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      // The star first stands for nothing, and the branch below widens it by one unit at each
      // later mismatch. With name "abcb" and pattern "a*b", b matches at once, c then fails, and
      // the retries end with the star covering "bc".
      starP = p++;
      starN = n;
    } else if (starP != std::u16string_view::npos) {
      // Going back to the latest star is enough: text an earlier star could take over can be
      // absorbed by this one as well.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace

bool FindOrderLess(const std::u16string& foldedA, const std::u16string& a,
                   const std::u16string& foldedB, const std::u16string& b) {
  if (foldedA != foldedB) return foldedA < foldedB;
  return a < b;
}

bool HasWildcards(std::u16string_view name) {
  return name.find_first_of(u"*?") != std::u16string_view::npos;
}

bool MatchesPattern(std::u16string_view name, std::u16string_view pattern) {
  std::u16string n = FoldCase(name);
  std::u16string p = FoldCase(pattern);
  if (Match(n, p)) return true;
  // "name.*" also stands for a name without an extension.
  if (p.size() >= 2 && p.compare(p.size() - 2, 2, u".*") == 0 &&
      n.find(u'.') == std::u16string::npos)
    return Match(n, std::u16string_view(p).substr(0, p.size() - 2));
  return false;
}

ErrorCode CheckNewName(std::u16string_view name) {
  if (name.empty() || IsDots(name)) return kErrorInvalidName;
  for (char16_t c : name)
    if (IsForbidden(c, false)) return kErrorInvalidName;
  if (N(name).size() > kMaxNameBytes) return kErrorInvalidName;
  return kErrorSuccess;
}

ErrorCode SplitPath(std::u16string_view path, bool allowWildcardsLast,
                    std::vector<std::u16string>* components) {
  components->clear();
  if (path.empty() || path.front() != u'\\') return kErrorInvalidName;
  // A path of one backslash passes and leaves components empty, which Resolve takes as the root.
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) components->emplace_back(path.substr(start, end - start));
    // At the end of the path this becomes size() + 1, which ends the loop.
    start = end + 1;
  }
  for (std::size_t i = 0; i < components->size(); ++i) {
    const std::u16string& c = (*components)[i];
    if (IsDots(c)) return kErrorAccessDenied;
    bool wildcardsHere = allowWildcardsLast && i + 1 == components->size();
    for (char16_t ch : c)
      if (IsForbidden(ch, wildcardsHere)) return kErrorInvalidName;
    if (N(c).size() > kMaxNameBytes) return kErrorInvalidName;
  }
  return kErrorSuccess;
}

bool IsShowableHostName(const std::string& name) {
  std::u16string wide = W(name);
  if (N(wide) != name) return false;
  for (char16_t c : wide)
    if (IsForbidden(c, false)) return false;
  return true;
}

}  // namespace plx::fs
