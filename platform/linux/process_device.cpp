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
#include "process_windows.h"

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

  bool StartProgram(const std::u16string& devicePath, const std::u16string& commandLine) override {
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
    std::string argument = N(commandLine);
    char* argv[] = {host.data(), commandLine.empty() ? nullptr : argument.data(), nullptr};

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

  std::unique_ptr<NamedMutex> CreateNamedMutex(const std::u16string& name, bool initialOwner,
                                               bool* existed, ErrorCode* error) override {
    return CreateNamedMutexIn(paths_.run, name, initialOwner, existed, error);
  }

  std::vector<ProgramWindow> ListTopLevelWindows() override {
    return ListWindowsOfRunFolder(paths_.run);
  }
  std::u16string CurrentProgramFile() override { return RunningProgramFile(); }
  bool SetCurrentThreadPriority(ThreadPriority priority) override {
    return SetCallingThreadPriority(priority);
  }

 private:
  // The host path of a device path below fs/; false for a path that is not absolute or
  // names "." or "..", or a component holding the host's separator.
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
      // A host separator inside a component would walk the host's folders ("a/../..").
      if (component.find_first_of(std::u16string_view(u"/\0", 2)) != std::u16string::npos)
        return false;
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

std::string HostProgramFolder() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  const std::string exe(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

}  // namespace plx
