/*
 * Resolves a command name to an executable and launches it detached from the caller.
 * StartHostCommand looks argv[0] up through FindHostProgram, prepares the argument array, then
 * forks twice. The grandchild becomes the program, and the caller waits just for the short-lived
 * process in between.
 */
#include "host_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace plx {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindHostProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The bound includes size(), so a trailing ':' still yields one last empty entry. An empty entry
  // means the current folder: in "/bin::/usr/bin" the second pass has start 5 and end 5 and tries
  // "./name".
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    const std::string candidate = folder + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

bool StartHostCommand(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::string program = FindHostProgram(argv[0]);
  if (program.empty()) return false;
  // Everything the child needs is built before fork: between fork and exec only
  // async-signal-safe calls run.
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  // These pointers refer to the strings in args, which must stay unchanged until execv.
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // The intermediate child leaves at once, so the program is nobody's zombie.
    if (fork() == 0) {
      setsid();
      const int null = open("/dev/null", O_RDONLY);
      if (null >= 0) {
        dup2(null, 0);
        if (null != 0) close(null);
      }
      execv(program.c_str(), pointers.data());
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  // A signal can interrupt the wait, so EINTR means trying again.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace plx
