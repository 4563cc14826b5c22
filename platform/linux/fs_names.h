// Handheld names and paths: splitting, checking, ordering and wildcard matching (names
// compare ignoring case with FoldCase and EqualIgnoringCase of platform/text.h). Pure
// functions, no host access.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/text.h"

namespace plx::fs {

// The order of Find: case-insensitive, exact code units breaking ties. Takes the folded
// forms as well so that a sort folds each name once.
bool FindOrderLess(const std::u16string& foldedA, const std::u16string& a,
                   const std::u16string& foldedB, const std::u16string& b);

bool HasWildcards(std::u16string_view name);
// '*' any run, '?' one character, compared ignoring case; a pattern ending in ".*" also
// matches names without a dot, so "*.*" matches every name.
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern);

// kErrorSuccess when name may be created: not empty, no \ / : * ? " < > | nor control
// characters, not "." or "..", at most 255 bytes as UTF-8. kErrorInvalidName otherwise.
ErrorCode CheckNewName(std::u16string_view name);

// Splits an absolute handheld path into its components (empty ones dropped). Fails with
// kErrorInvalidName for a relative path, a character the handheld forbids (wildcards are
// let through in the last component when allowWildcardsLast) or a component too long,
// and kErrorAccessDenied for "." or "..".
ErrorCode SplitPath(std::u16string_view path, bool allowWildcardsLast,
                    std::vector<std::u16string>* components);

// True when the host name can be shown to the handheld: valid UTF-8 that survives the
// round trip and holds no forbidden character.
bool IsShowableHostName(const std::string& name);

}  // namespace plx::fs
