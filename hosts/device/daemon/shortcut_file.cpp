/*
 * Converts between a shortcut's counted line of text and its target and arguments. ParseShortcut
 * checks the raw bytes first, then the count, then the command and its split, each step relying on
 * the ones before. It builds its result in a local and hands it over at the very end, so a refusal
 * leaves the caller's Shortcut untouched.
 */
#include "daemon/shortcut_file.h"

#include "platform/text.h"

namespace plx::host {
namespace {

bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F; }

bool Refuse(std::string* why, const char* what) {
  *why = what;
  return false;
}

}  // namespace

bool ParseShortcut(std::string_view bytes, Shortcut* shortcut, std::string* why) {
  if (bytes.size() > kMaxShortcutBytes) return Refuse(why, "longer than 1024 bytes");
  if (bytes.find('\0') != std::string_view::npos) return Refuse(why, "holds a NUL byte");
  const std::u16string text = Utf8ToUtf16(bytes);
  // Bytes that do not survive the conversion there and back were not valid UTF-8.
  if (Utf16ToUtf8(text) != bytes) return Refuse(why, "not UTF-8 text");

  std::size_t hash = text.find(u'#');
  if (hash == std::u16string::npos) return Refuse(why, "no '#' after the length");
  // Four digits keep count at 9999 or less, so the sum below cannot overflow.
  if (hash == 0 || hash > 4) return Refuse(why, "the length is not 1 to 4 digits");
  std::size_t count = 0;
  for (std::size_t i = 0; i < hash; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return Refuse(why, "the length is not a number");
    count = count * 10 + (text[i] - u'0');
  }
  // A lone "0" passes here; "0#" is refused further down because it names no program.
  if (text[0] == u'0' && hash > 1) return Refuse(why, "the length has a leading zero");

  std::u16string command = text.substr(hash + 1);
  // Just one line end is dropped: "3#abc\n\n" leaves four characters and fails the count.
  if (command.size() >= 2 && command.compare(command.size() - 2, 2, u"\r\n") == 0) {
    command.resize(command.size() - 2);
  } else if (!command.empty() && command.back() == u'\n') {
    command.pop_back();
  }
  if (command.size() != count) return Refuse(why, "the length does not match the command");
  for (char16_t c : command) {
    if (IsControl(c)) return Refuse(why, "a control character or a second line");
  }
  if (command.empty()) return Refuse(why, "names no program");

  std::size_t end;  // just past the target
  Shortcut result;
  if (command[0] == u'"') {
    const std::size_t close = command.find(u'"', 1);
    if (close == std::u16string::npos) return Refuse(why, "the quoted program has no end");
    result.target = command.substr(1, close - 1);
    end = close + 1;
  } else {
    end = command.find(u' ');
    if (end == std::u16string::npos) end = command.size();
    result.target = command.substr(0, end);
    if (result.target.find(u'"') != std::u16string::npos)
      return Refuse(why, "a quote inside the program's path");
  }
  if (result.target.empty()) return Refuse(why, "names no program");
  // In 11#"\a.exe" -n the closing quote is at 7, so end is 8 and the arguments start at 9.
  if (end < command.size()) {
    if (command[end] != u' ' || end + 1 >= command.size())
      return Refuse(why, "something other than arguments after the program");
    result.arguments = command.substr(end + 1);
  }
  *shortcut = std::move(result);
  return true;
}

std::string FormatShortcut(const Shortcut& shortcut) {
  std::u16string command = u"\"" + shortcut.target + u"\"";
  if (!shortcut.arguments.empty()) command += u" " + shortcut.arguments;
  // The count is taken before N converts the text, since ParseShortcut compares UTF-16 units and
  // not bytes.
  return std::to_string(command.size()) + "#" + N(command);
}

}  // namespace plx::host
