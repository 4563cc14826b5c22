// Starting the programs installed in a device's file system.
#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/process.h"
#include "platform/text.h"

namespace plx {
namespace {

// The entry of dir named component: exact first, then ignoring case. Empty when none.
std::string FindEntry(const std::string& dir, const std::u16string& component) {
  const std::string exact = N(component);
  struct stat st {};
  if (lstat((dir + "/" + exact).c_str(), &st) == 0) return exact;
  DIR* d = opendir(dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = readdir(d)) {
    if (EqualIgnoringCase(W(e->d_name), component)) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

class DeviceProcesses : public Processes {
 public:
  explicit DeviceProcesses(const DevicePaths& paths) : paths_(paths) {}

  bool StartProgram(const std::u16string& devicePath) override {
    std::string host;
    if (!HostPathOf(devicePath, &host)) return false;
    struct stat st {};
    if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(host.c_str(), X_OK) != 0) {
      return false;
    }
    // Everything the child needs is built before fork: between fork and exec only
    // async-signal-safe calls run.
    const std::string deviceEnv = "PLX_DEVICE=" + paths_.root;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      if (std::string(*e).rfind("PLX_DEVICE=", 0) != 0) env.emplace_back(*e);
    }
    env.push_back(deviceEnv);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {host.data(), nullptr};

    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
      // The intermediate child leaves at once, so the program is nobody's zombie.
      if (fork() == 0) {
        setsid();
        execve(argv[0], argv, envp.data());
        _exit(127);
      }
      _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  // The host path of a device path below fs/; false for a path that is not absolute or
  // names "." or "..".
  bool HostPathOf(const std::u16string& path, std::string* host) const {
    if (path.empty() || path[0] != u'\\') return false;
    std::string dir = paths_.fs;
    std::size_t start = 1;
    while (start <= path.size()) {
      std::size_t end = path.find(u'\\', start);
      if (end == std::u16string::npos) end = path.size();
      const std::u16string component = path.substr(start, end - start);
      start = end + 1;
      if (component.empty()) continue;
      if (component == u"." || component == u"..") return false;
      const std::string name = FindEntry(dir, component);
      if (name.empty()) return false;
      dir += "/" + name;
    }
    *host = dir;
    return dir != paths_.fs;
  }

  const DevicePaths& paths_;
};

}  // namespace

std::unique_ptr<Processes> MakeDeviceProcesses(const DevicePaths& paths) {
  return std::make_unique<DeviceProcesses>(paths);
}

}  // namespace plx
