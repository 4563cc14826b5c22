/*
 * Sets up the alarm player in the device's file system: folders first, then the shortcut, then a
 * link to the program. On failure it writes through error, which must not be null.
 */
#include "alarm_player_install.h"

#include <filesystem>

#include "daemon/shortcut_file.h"
#include "platform/process.h"
#include "platform/text.h"

namespace plx::host {

bool InstallAlarmPlayer(FileSystem& fs, std::string* error) {
  // Parents come before children, and a folder that already exists is accepted.
  for (const char16_t* folder :
       {u"\\Windows", u"\\Windows\\Start Menu", u"\\Windows\\Start Menu\\Programs"}) {
    if (!fs.CreateDirectory(folder) && fs.LastError() != kErrorAlreadyExists) {
      *error = "cannot make " + N(folder);
      return false;
    }
  }
  const std::string bytes = FormatShortcut(Shortcut{kAlarmPlayerProgram, u""});
  std::unique_ptr<FileStream> file = fs.Open(kAlarmPlayerShortcutPath, OpenMode::kCreateAlways);
  if (!file || file->Write(bytes.data(), bytes.size()) != bytes.size() || !file->Close()) {
    *error = "cannot write " + N(kAlarmPlayerShortcutPath);
    return false;
  }
  const std::filesystem::path built = std::filesystem::path(HostProgramFolder()) / "PlxAlarm";
  std::error_code ec;
  // The link is optional: errors land in ec and are ignored, so an existing link stays and the
  // result is still true.
  if (std::filesystem::exists(built, ec))
    std::filesystem::create_symlink(built, fs.HostPath(kAlarmPlayerProgram), ec);
  return true;
}

}  // namespace plx::host
