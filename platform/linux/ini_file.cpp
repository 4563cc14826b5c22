/*
 * Parses an INI file into ordered sections of lines, answers typed lookups, and writes the edited
 * result back. Load keeps comments, blank lines and other text without '=' as lines with an empty
 * key, so Save can put them back in place. Get is the base of GetOr, GetInt and GetBool, and every
 * edit works on the sections in memory until Save is called. Names and keys are compared exactly,
 * including case.
 */
#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace plx {
namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool IsComment(const std::string& line) { return line.empty() || line[0] == ';' || line[0] == '#'; }

}  // namespace

bool IniFile::Load(const std::string& path) {
  // The old content goes first, so a failed open leaves the object empty rather than holding the
  // previous file.
  sections_.clear();
  header_.clear();
  std::ifstream in(path);
  if (!in) return false;
  std::string raw;
  Section* current = nullptr;
  while (std::getline(in, raw)) {
    std::string line = Trim(raw);
    if (!line.empty() && line.front() == '[' && line.back() == ']') {
      sections_.push_back(Section{Trim(line.substr(1, line.size() - 2)), {}, {}});
      current = &sections_.back();
      continue;
    }
    if (IsComment(line) || line.find('=') == std::string::npos) {
      if (current) {
        current->lines.push_back(Line{"", line});
      } else {
        header_.push_back(line);
      }
      continue;
    }
    size_t eq = line.find('=');
    // The split is at the first '=', so " a = b=c " gives key "a" and value "b=c".
    Line entry{Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
    // A key ahead of any section header goes into a section with an empty name, which Save writes
    // without a bracket line.
    if (!current) {
      sections_.push_back(Section{"", {}, {}});
      current = &sections_.back();
    }
    current->lines.push_back(entry);
  }
  return true;
}

bool IniFile::Save(const std::string& path) const {
  std::ostringstream out;
  for (const auto& h : header_) out << h << "\n";
  for (const auto& s : sections_) {
    for (const auto& c : s.comments) out << "; " << c << "\n";
    if (!s.name.empty()) out << "[" << s.name << "]\n";
    for (const auto& l : s.lines) {
      if (l.key.empty()) {
        out << l.value << "\n";
      } else {
        out << l.key << " = " << l.value << "\n";
      }
    }
  }
  struct stat before {};
  // A replaced file keeps its permission bits; a new one is readable and writable by its owner
  // alone.
  const mode_t mode = stat(path.c_str(), &before) == 0 ? before.st_mode & 07777 : 0600;
  // The temporary file lies beside the target because rename replaces a file in one step just
  // within one file system. Readers see the old content or the new, not half of it, and the
  // process id keeps two saving processes apart.
  std::string tmp = path + ".tmp." + std::to_string(getpid());
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string text = out.str();
  fchmod(fd, mode);  // a file system without modes is no reason to fail
  bool written = true;
  // write may accept part of the text, so done advances by what was taken. An interrupted call is
  // repeated; any other result of zero or less ends the loop as a failure.
  for (std::size_t done = 0; written && done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  // Some file systems report a write error as late as close, so this too decides whether the
  // target gets replaced.
  if (close(fd) != 0) written = false;
  if (!written) {
    unlink(tmp.c_str());
    return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

IniFile::Section* IniFile::Find(const std::string& name) {
  for (auto& s : sections_)
    if (s.name == name) return &s;
  return nullptr;
}

const IniFile::Section* IniFile::Find(const std::string& name) const {
  for (const auto& s : sections_)
    if (s.name == name) return &s;
  return nullptr;
}

// With a repeated section or key the first one wins. Set changes that same first entry, so a value
// just set is the one read back.
std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const {
  const Section* s = Find(section);
  if (!s) return std::nullopt;
  for (const auto& l : s->lines)
    if (!l.key.empty() && l.key == key) return l.value;
  return std::nullopt;
}

std::string IniFile::GetOr(const std::string& section, const std::string& key,
                           const std::string& fallback) const {
  auto v = Get(section, key);
  return v ? *v : fallback;
}

int IniFile::GetInt(const std::string& section, const std::string& key, int fallback) const {
  auto v = Get(section, key);
  if (!v || v->empty()) return fallback;
  try {
    size_t used = 0;
    // Base 0 accepts prefixes: "0x10" is 16 and "010" is 8. stoi stops at the first character it
    // cannot use, so "12px" has used 2 of 4 and gives the fallback; text without a number, or one
    // too large for int, throws and ends there as well.
    int n = std::stoi(*v, &used, 0);
    return used == v->size() ? n : fallback;
  } catch (...) {
    return fallback;
  }
}

std::optional<bool> IniFile::ParseBool(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), ::tolower);
  if (s == "1" || s == "true" || s == "yes" || s == "on") return true;
  if (s == "0" || s == "false" || s == "no" || s == "off") return false;
  return std::nullopt;
}

bool IniFile::GetBool(const std::string& section, const std::string& key, bool fallback) const {
  auto v = Get(section, key);
  if (!v) return fallback;
  return ParseBool(*v).value_or(fallback);
}

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  Section* s = Find(section);
  if (!s) {
    sections_.push_back(Section{section, {}, {}});
    s = &sections_.back();
  }
  for (auto& l : s->lines) {
    if (l.key == key) {
      l.value = value;
      return;
    }
  }
  // New keys go after the last key, before trailing blank lines and comments.
  auto pos = s->lines.end();
  while (pos != s->lines.begin() && std::prev(pos)->key.empty()) --pos;
  // With the lines a=1, a blank and a comment, pos steps back twice and the new key lands right
  // after a=1. A section without keys takes it at the very front.
  s->lines.insert(pos, Line{key, value});
}

void IniFile::Remove(const std::string& section, const std::string& key) {
  Section* s = Find(section);
  if (!s) return;
  // Every line with this key goes, since a remaining duplicate would become visible to Get.
  s->lines.erase(
      std::remove_if(s->lines.begin(), s->lines.end(), [&](const Line& l) { return l.key == key; }),
      s->lines.end());
}

void IniFile::RemoveSection(const std::string& section) {
  sections_.erase(std::remove_if(sections_.begin(), sections_.end(),
                                 [&](const Section& s) { return s.name == section; }),
                  sections_.end());
}

std::vector<std::string> IniFile::Sections(const std::string& prefix) const {
  std::vector<std::string> names;
  for (const auto& s : sections_)
    if (!s.name.empty() && s.name.compare(0, prefix.size(), prefix) == 0) names.push_back(s.name);
  return names;
}

std::vector<std::string> IniFile::Keys(const std::string& section) const {
  std::vector<std::string> keys;
  if (const Section* s = Find(section))
    for (const auto& l : s->lines)
      if (!l.key.empty()) keys.push_back(l.key);
  return keys;
}

void IniFile::SetSectionComment(const std::string& section, const std::string& comment) {
  Section* s = Find(section);
  if (!s) {
    sections_.push_back(Section{section, {}, {}});
    s = &sections_.back();
  }
  // Replaces earlier comments set this way; Save writes them above the section's header, each
  // after "; ".
  s->comments = {comment};
}

}  // namespace plx
