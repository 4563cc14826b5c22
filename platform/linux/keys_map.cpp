/*
 * Translates between key names, the handheld's key codes and Qt key numbers. Text goes through
 * HostKeyFromName for the host side and KeyCodeFromName for the code side; HostKeyMap::Set joins
 * the two into one entry of codes_. A map starts with the defaults, Apply lays the [keys] section
 * over them, and CodeFor then answers for each pressed key. QtKeyFor goes the other way with a
 * fixed table of its own and does not consult codes_.
 */
#include "keys_map.h"

#include <QKeySequence>
#include <cctype>
#include <cstdlib>

#include "platform/ini_file.h"
#include "platform/keys.h"

namespace plx {

namespace {

struct KeyNameEntry {
  const char* name;
  int code;
};

// The first name of a code is the one KeyName gives.
constexpr KeyNameEntry kNames[] = {
    {"Back", kKeyBack},         {"Backspace", kKeyBack}, {"Tab", kKeyTab},
    {"Return", kKeyReturn},     {"Enter", kKeyReturn},   {"Shift", kKeyShift},
    {"Control", kKeyControl},   {"Alt", kKeyAlt},        {"Escape", kKeyEscape},
    {"Esc", kKeyEscape},        {"Space", kKeySpace},    {"PageUp", kKeyPageUp},
    {"PageDown", kKeyPageDown}, {"End", kKeyEnd},        {"Home", kKeyHome},
    {"Left", kKeyLeft},         {"Up", kKeyUp},          {"Right", kKeyRight},
    {"Down", kKeyDown},         {"Delete", kKeyDelete},  {"Windows", kKeyWindows},
    {"Win", kKeyWindows},       {"SoftLeft", kKeyF1},    {"SoftRight", kKeyF2},
    {"Action", kKeyAction},     {"Power", kKeyPower},    {"OemE9", kKeyOemE9},
};

// Accepts a whole string holding a number from 0 to 0xFF, in decimal, 0x or leading-zero octal
// form: "0x1F" is 31, while "300" and "12a" are refused. The result counts only when *ok is true.
int ParseNumber(const std::string& s, bool* ok) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 0);
  *ok = !s.empty() && end && *end == '\0' && v >= 0 && v <= 0xFF;
  return static_cast<int>(v);
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::optional<int> HostKeyFromName(const std::string& name) {
  QKeySequence seq =
      QKeySequence::fromString(QString::fromStdString(name), QKeySequence::PortableText);
  if (seq.isEmpty()) return std::nullopt;
  int key = seq[0].key();
  // The map is keyed by plain keys, so a combination such as "Ctrl+A" is refused although Qt can
  // parse it.
  if (key == 0 || key == Qt::Key_unknown || seq[0].keyboardModifiers() != Qt::NoModifier)
    return std::nullopt;
  return key;
}

std::optional<int> KeyCodeFromName(std::string_view name) {
  std::string s(name);
  if (s.empty()) return std::nullopt;
  // Two or more characters starting with a digit are a numeric code, while a lone digit is the key
  // itself: "05" gives 5, but "5" gives 0x35.
  if (std::isdigit(static_cast<unsigned char>(s[0])) && s.size() > 1) {
    bool ok = false;
    int v = ParseNumber(s, &ok);
    if (ok) return v;
    return std::nullopt;
  }
  if (s.size() == 1 && std::isalnum(static_cast<unsigned char>(s[0])))
    return std::toupper(static_cast<unsigned char>(s[0]));
  for (const auto& entry : kNames)
    if (SameText(s, entry.name)) return entry.code;
  if ((s[0] == 'F' || s[0] == 'f') && s.size() <= 3) {
    bool ok = false;
    int n = ParseNumber(s.substr(1), &ok);
    // F1 is 0x70, so "F5" gives 0x6F + 5 = 0x74 and "F24" gives 0x87. A lone "F" was already taken
    // as the letter above.
    if (ok && n >= 1 && n <= 24) return 0x6F + n;
  }
  if (s.size() > 3 && SameText(s.substr(0, 3), "App")) {
    bool ok = false;
    int n = ParseNumber(s.substr(3), &ok);
    // "App1" gives 0xC1 and "App15" gives 0xCF, the same range KeyName turns back into text.
    if (ok && n >= 1 && n <= 15) return 0xC0 + n;
  }
  return std::nullopt;
}

// The table is searched before the ranges, so kKeyF1 is reported as "SoftLeft". A code without any
// name comes out in hex, such as "0x05", which KeyCodeFromName can read again.
std::string KeyName(int code) {
  for (const auto& entry : kNames)
    if (entry.code == code) return entry.name;
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
    return std::string(1, char(code));
  if (code >= 0x70 && code <= 0x87) return "F" + std::to_string(code - 0x6F);
  if (code >= 0xC1 && code <= 0xCF) return "App" + std::to_string(code - 0xC0);
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", code & 0xFF);
  return buffer;
}

HostKeyMap::HostKeyMap() {
  // Several host keys may share a code, as Return and Enter do. Host F5 to F12 stand for App1 to
  // App8, so the handheld's F6 sits on Insert. The codes 0xCA, 0xCB and 0xCC are those that
  // "App10", "App11" and "App12" parse to.
  codes_ = {
      {Qt::Key_Left, kKeyLeft},     {Qt::Key_Up, kKeyUp},          {Qt::Key_Right, kKeyRight},
      {Qt::Key_Down, kKeyDown},     {Qt::Key_Return, kKeyReturn},  {Qt::Key_Enter, kKeyReturn},
      {Qt::Key_Space, kKeyAction},  {Qt::Key_F1, kKeyF1},          {Qt::Key_F2, kKeyF2},
      {Qt::Key_F3, kKeyF3},         {Qt::Key_F4, kKeyF4},          {Qt::Key_Insert, kKeyF6},
      {Qt::Key_F5, kKeyApp1},       {Qt::Key_F6, kKeyApp2},        {Qt::Key_F7, kKeyApp3},
      {Qt::Key_F8, kKeyApp4},       {Qt::Key_F9, kKeyApp5},        {Qt::Key_F10, kKeyApp6},
      {Qt::Key_F11, kKeyApp7},      {Qt::Key_F12, kKeyApp8},       {Qt::Key_Home, 0xCA},
      {Qt::Key_End, 0xCB},          {Qt::Key_PageUp, 0xCC},        {Qt::Key_PageDown, kKeyOemE9},
      {Qt::Key_Pause, kKeyPower},   {Qt::Key_Meta, kKeyWindows},   {Qt::Key_Super_L, kKeyWindows},
      {Qt::Key_Escape, kKeyEscape}, {Qt::Key_Backspace, kKeyBack}, {Qt::Key_Tab, kKeyTab},
      {Qt::Key_Delete, kKeyDelete},
  };
  // Qt numbers digits and capital letters by their ASCII values, which are the key codes too.
  for (int c = Qt::Key_0; c <= Qt::Key_9; ++c) codes_[c] = c;
  for (int c = Qt::Key_A; c <= Qt::Key_Z; ++c) codes_[c] = c;
}

bool HostKeyMap::Set(const std::string& hostKey, const std::string& code) {
  auto key = HostKeyFromName(hostKey);
  auto value = KeyCodeFromName(code);
  // Both names are checked before the map is touched, so a bad line leaves the earlier mapping in
  // place.
  if (!key || !value) return false;
  codes_[*key] = *value;
  return true;
}

std::vector<std::string> HostKeyMap::Apply(const IniFile& config) {
  std::vector<std::string> problems;
  for (const std::string& key : config.Keys("keys")) {
    std::string value = config.GetOr("keys", key, "");
    // A line that cannot be used adds a message and the remaining lines still apply.
    if (!Set(key, value))
      problems.push_back("device.ini [keys]: cannot map '" + key + " = " + value + "'");
  }
  return problems;
}

std::optional<int> HostKeyMap::CodeFor(int qtKey) const {
  auto it = codes_.find(qtKey);
  if (it == codes_.end()) return std::nullopt;
  return it->second;
}

// Builds a fresh map on each call and drops Apply's messages; code that looks up many keys does
// better to keep a HostKeyMap.
std::optional<int> MapHostKey(const std::string& hostKey, const IniFile* config) {
  HostKeyMap map;
  if (config) map.Apply(*config);
  auto key = HostKeyFromName(hostKey);
  return key ? map.CodeFor(*key) : std::nullopt;
}

std::optional<int> HostKeyMap::QtKeyFor(int code) const {
  switch (code) {
    case kKeyLeft:
      return Qt::Key_Left;
    case kKeyUp:
      return Qt::Key_Up;
    case kKeyRight:
      return Qt::Key_Right;
    case kKeyDown:
      return Qt::Key_Down;
    case kKeyReturn:
      return Qt::Key_Return;
    case kKeyAction:
      return Qt::Key_Space;  // acts on a focused button as a press
    case kKeySpace:
      return Qt::Key_Space;
    case kKeyEscape:
      return Qt::Key_Escape;
    case kKeyBack:
      return Qt::Key_Backspace;
    case kKeyTab:
      return Qt::Key_Tab;
    case kKeyDelete:
      return Qt::Key_Delete;
    case kKeyHome:
      return Qt::Key_Home;
    case kKeyEnd:
      return Qt::Key_End;
    default:
      break;
  }
  // Digits and capital letters have the same number on both sides; any other code has no Qt key
  // here.
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return code;
  return std::nullopt;
}

}  // namespace plx
