/*
 * Turns an application path and a command line into a started process or a reason why there is
 * none. Start checks the path before opening it as a shortcut, and the target read from a shortcut
 * passes the same check before it reaches StartProgram. Refusals return early with started still
 * false and why filled in.
 */
#include "daemon/program_launcher.h"

#include "daemon/shortcut_file.h"
#include "platform/text.h"

namespace plx::host {
namespace {

bool IsShortcut(const std::u16string& path) {
  return path.size() >= 4 && EqualIgnoringCase(path.substr(path.size() - 4), u".lnk");
}

// The bytes of a shortcut file, up to one more than a shortcut may have.
bool ReadShortcutFile(FileSystem& fs, const std::u16string& path, std::string* bytes,
                      std::string* why) {
  std::unique_ptr<FileStream> file = fs.Open(path, OpenMode::kRead);
  if (!file) {
    const ErrorCode e = fs.LastError();
    *why = e == kErrorFileNotFound || e == kErrorPathNotFound
               ? "the shortcut is not there"
               : "the shortcut cannot be read (error " + std::to_string(e) + ")";
    return false;
  }
  // Room for one byte too many lets ParseShortcut notice an oversized file: 5000 bytes arrive as
  // 1025 and are refused, where a cut to 1024 could pass as complete.
  bytes->resize(kMaxShortcutBytes + 1);
  std::size_t total = 0;
  while (total < bytes->size()) {
    const std::size_t n = file->Read(bytes->data() + total, bytes->size() - total);
    if (n == 0) break;
    total += n;
  }
  bytes->resize(total);
  return true;
}

}  // namespace

// Checks the path one component at a time, so \Windows\..\x.exe fails at its second component,
// while a name that merely contains dots, such as \a..b.exe, passes. Empty components are
// accepted.
bool IsDeviceProgramPath(const std::u16string& path) {
  if (path.size() < 2 || path[0] != u'\\') return false;
  std::size_t start = 1;
  while (start <= path.size()) {
    std::size_t end = path.find(u'\\', start);
    if (end == std::u16string::npos) end = path.size();
    const std::u16string part = path.substr(start, end - start);
    if (part == u"." || part == u"..") return false;
    for (char16_t c : part) {
      if (c < 0x20 || c == 0x7F || c == u'/' || c == u':') return false;
    }
    start = end + 1;
  }
  return true;
}

ProgramLauncher::ProgramLauncher(FileSystem& fs, Processes& processes)
    : fs_(fs), processes_(processes) {}

Launch ProgramLauncher::Start(const std::u16string& application,
                              const std::u16string& commandLine) {
  Launch launch;
  launch.program = application;
  launch.commandLine = commandLine;
  if (!IsDeviceProgramPath(application)) {
    launch.why = "not a path of the device's file system";
    return launch;
  }
  if (IsShortcut(application)) {
    std::string bytes, why;
    Shortcut shortcut;
    if (!ReadShortcutFile(fs_, application, &bytes, &why)) {
      launch.why = why;
      return launch;
    }
    if (!ParseShortcut(bytes, &shortcut, &why)) {
      launch.why = "a damaged shortcut: " + why;
      return launch;
    }
    // Set before the checks below, so that a refused launch still reports the target it was
    // refused for.
    launch.program = shortcut.target;
    // Arguments "-new" and command line "x" give "-new x".
    if (!shortcut.arguments.empty())
      launch.commandLine = shortcut.arguments + (commandLine.empty() ? u"" : u" " + commandLine);
    if (!IsDeviceProgramPath(shortcut.target)) {
      launch.why = "the shortcut points outside the device's file system";
      return launch;
    }
    // Following one level only means that shortcuts cannot form a loop.
    if (IsShortcut(shortcut.target)) {
      launch.why = "the shortcut leads to another shortcut";
      return launch;
    }
  }
  launch.started = processes_.StartProgram(launch.program, launch.commandLine);
  if (!launch.started) launch.why = "no program is installed there";
  return launch;
}

}  // namespace plx::host
