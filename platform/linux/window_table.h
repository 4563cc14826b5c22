// The window table of a device: each live process's files in the run folder (see
// window_bus_protocol.h), who is alive, and the clean-up of those who died.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window_bus_refusals.h"

namespace plx::bus {

struct TableWindow {
  std::uint64_t handle = 0;
  std::string className;  // UTF-8
  std::string title;      // UTF-8
};

struct ProcessTable {
  int pid = 0;
  std::string program;
  std::vector<TableWindow> windows;
};

std::string FormatTable(const ProcessTable& table);
// Reads the table file of pid. Lines that do not parse, and windows whose handle does not
// belong to pid, are left out; nullopt when the program line is missing.
std::optional<ProcessTable> ParseTable(int pid, std::string_view text);

std::string LockName(int pid);
std::string SocketName(int pid);
std::string TableName(int pid);

// The run folder. Files of other processes that are links, not plain files (sockets for
// the .sock), or not ours are left alone and never followed: the process counts as absent
// and the refusal goes to the log.
class RunFolder {
 public:
  // Opens (creating it 0700) the run folder. Fails when it is not a folder owned by us;
  // takes group and other permissions off it. log must outlive the folder.
  static std::unique_ptr<RunFolder> Open(const std::string& path, RefusalLog* log,
                                         std::string* error);
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  int fd() const { return dirFd_; }
  const std::string& path() const { return path_; }

  // Takes the lock of pid (waiting for a cleaner that holds it) and removes what a former
  // process of the same pid left, links and files of others in its names included. False
  // when the lock file cannot be made.
  bool Claim(int pid, std::string* error);
  // Removes this process's files and lets the lock go.
  void Release();

  // Replaces this process's table file atomically.
  bool WriteTable(const ProcessTable& table);

  // The tables of the live processes other than the claimed one, by ascending pid.
  // Files of dead processes are removed on the way.
  std::vector<ProcessTable> ReadOthers();

  // Whether pid's socket is there and a socket of ours (not a link, not another user's).
  enum class SocketCheck { kOurs, kMissing, kRefused };
  SocketCheck CheckSocket(int pid);

 private:
  RunFolder(int dirFd, std::string path, RefusalLog* log);
  // True when the open fd is a plain file of ours; otherwise notes why name is refused.
  bool IsOurFile(int fd, const std::string& name);
  // Removes pid's files when nobody holds its lock; true when pid is dead.
  bool IsDeadAndCleaned(int pid, int lockFd);
  std::optional<std::string> ReadFile(const std::string& name);

  int dirFd_ = -1;
  std::string path_;
  RefusalLog* log_;
  int pid_ = 0;
  int lockFd_ = -1;
};

}  // namespace plx::bus
