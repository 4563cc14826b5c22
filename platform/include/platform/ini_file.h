// device.ini and the other small settings files of a device or a desktop folder:
// sections of key = value lines. Comments (';' or '#') and the order of keys are kept
// when a file is read, changed and saved again.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plx {

class IniFile {
 public:
  // Reads path; false (and an empty file) when it cannot be read.
  bool Load(const std::string& path);
  // Writes to a temporary file beside path and renames it over path. The file keeps the
  // mode it had; a new one is the user's alone (0600).
  bool Save(const std::string& path) const;

  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  std::string GetOr(const std::string& section, const std::string& key,
                    const std::string& fallback) const;
  int GetInt(const std::string& section, const std::string& key, int fallback) const;
  bool GetBool(const std::string& section, const std::string& key, bool fallback) const;
  // yes, true, on, 1 and no, false, off, 0 in any case; nothing for other texts.
  static std::optional<bool> ParseBool(std::string text);
  void Set(const std::string& section, const std::string& key, const std::string& value);
  void Remove(const std::string& section, const std::string& key);
  void RemoveSection(const std::string& section);

  // Section names in file order; those starting with prefix when one is given.
  std::vector<std::string> Sections(const std::string& prefix = "") const;
  // Keys of one section in file order.
  std::vector<std::string> Keys(const std::string& section) const;

  // Text of a comment line written above a section when it is created.
  void SetSectionComment(const std::string& section, const std::string& comment);

 private:
  struct Line {
    std::string key;    // empty for comments and blank lines
    std::string value;  // the comment text for comments
  };
  struct Section {
    std::string name;
    std::vector<std::string> comments;
    std::vector<Line> lines;
  };
  Section* Find(const std::string& name);
  const Section* Find(const std::string& name) const;
  std::vector<Section> sections_;
  std::vector<std::string> header_;  // comments before the first section
};

}  // namespace plx
