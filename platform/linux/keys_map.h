// The map from host keys (Qt key numbers) to the handheld's key codes, and back for keys
// the platform synthesizes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plx {

class IniFile;

// The Qt key of a host key name ("F5", "Space", "PgUp", "A"); empty when unknown.
std::optional<int> HostKeyFromName(const std::string& name);

class HostKeyMap {
 public:
  // The default map (keys.h describes it).
  HostKeyMap();
  // Applies device.ini [keys] ("HOSTKEY = CODE"); returns a message per line it cannot use.
  std::vector<std::string> Apply(const IniFile& config);
  // Sets one host key by its name ("F5") to a key code or name ("App1"). False when
  // either is unknown.
  bool Set(const std::string& hostKey, const std::string& code);
  std::optional<int> CodeFor(int qtKey) const;
  // The Qt key and text that stand for a key code reaching a focused control.
  std::optional<int> QtKeyFor(int code) const;

 private:
  std::map<int, int> codes_;  // Qt key -> key code
};

}  // namespace plx
