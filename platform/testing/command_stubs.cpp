/*
 * Puts shell scripts in front of the real commands and reads back what they recorded. The
 * constructor writes one script per name and changes PATH; a program that then starts such a
 * command runs the script, which leaves one file in the "calls" folder. Calls turns those files
 * into Call values, and WaitForCalls polls it. The folder is the only link between the processes,
 * so nothing in memory is shared. The destructor puts PATH back.
 */
#include "command_stubs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace plx::testing {

namespace {

// A tool the stubs use, by its full path, so that they run whatever PATH holds.
std::string HostTool(const std::string& name) {
  // The first folder with an executable wins. When neither has one, the bare name is returned and
  // the shell looks it up in PATH when the stub runs.
  for (const char* folder : {"/usr/bin/", "/bin/"}) {
    if (access((folder + name).c_str(), X_OK) == 0) return folder + name;
  }
  return name;
}

}  // namespace

CommandStubs::CommandStubs(const std::vector<std::string>& names) {
  // Full paths matter when a test stubs "date" or "mv" itself: the stub folder comes first in
  // PATH, so a bare name would make the script start a stub again.
  const std::string date = HostTool("date"), mv = HostTool("mv");
  const std::string calls = dir_ / "calls";
  std::filesystem::create_directory(calls);
  for (const std::string& name : names) {
    // One file per call, named by the time, written whole before it appears: the
    // program's name, then every argument, each ended by a zero byte.
    const std::string stub = dir_ / name;
    std::ofstream out(stub);
    // The file name is the time in nanoseconds, a dash and the shell's process id, which keeps two
    // calls in the same nanosecond apart. An empty argument still leaves its zero byte, so it is
    // not lost.
    out << "#!/bin/sh\n"
        << "f='" << calls << "'/$(" << date << " +%s%N)-$$\n"
        << "{ printf '%s\\0' '" << name << "'; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; }"
        << " > \"$f.tmp\" && " << mv << " \"$f.tmp\" \"$f\"\n";
    // Closing writes out the buffered script and lets go of the file before anyone runs it; Linux
    // can refuse to execute a file that is open for writing.
    out.close();
    chmod(stub.c_str(), 0755);
  }
  if (const char* path = std::getenv("PATH")) {
    hadPath_ = true;
    oldPath_ = path;
  }
  // With an old PATH of "/usr/bin" this gives "<folder>:/usr/bin". With none there is no colon,
  // because an empty entry in PATH means the current folder.
  const std::string path = dir_.path() + (hadPath_ ? ":" + oldPath_ : std::string());
  setenv("PATH", path.c_str(), 1);
}

CommandStubs::~CommandStubs() {
  if (hadPath_) {
    setenv("PATH", oldPath_.c_str(), 1);
  } else {
    unsetenv("PATH");
  }
}

std::vector<CommandStubs::Call> CommandStubs::Calls() const {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "calls")) {
    const std::string name = entry.path().filename().string();
    // A name with ".tmp" belongs to a stub that is still writing; its call is counted once the
    // file has been renamed.
    if (name.find(".tmp") == std::string::npos) files.push_back(entry.path().string());
  }
  // The names begin with nanosecond times of equal length, so sorting them as text sorts them by
  // time.
  std::sort(files.begin(), files.end());
  std::vector<Call> calls;
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Each zero byte ends a field: "ls\0-l\0\0" gives "ls", "-l" and an empty argument. Bytes
    // after the last zero byte are dropped.
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
      fields.push_back(bytes.substr(start, end - start));
    if (fields.empty()) continue;
    calls.push_back({fields[0], std::vector<std::string>(fields.begin() + 1, fields.end())});
  }
  return calls;
}

std::vector<CommandStubs::Call> CommandStubs::WaitForCalls(
    std::size_t count, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<Call> calls = Calls();
  // The result can hold fewer calls than count after a timeout, or more when others arrived
  // meanwhile, so callers check its size.
  while (calls.size() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    calls = Calls();
  }
  return calls;
}

}  // namespace plx::testing
