/*
 * Publishes this process's windows in the run folder and reads those of the others, with a file
 * lock as the proof of life. Claim comes first: it sets pid_, which names the files WriteTable and
 * Release work on and which ReadOthers skips. ReadOthers goes from lock names to pids, tests each
 * lock, and only for a live owner reads and parses the table. Files are reached by name relative
 * to dirFd_, so they stay in the folder that Open checked even if its path is later renamed.
 */
#include "window_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "window_bus_protocol.h"

namespace plx::bus {
namespace {

constexpr std::string_view kPrefix = "win-";
constexpr std::string_view kLockSuffix = ".lock";

// Empty pieces are kept: "a\n" split at '\n' gives "a" and "". The pieces are views into text,
// which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    auto at = text.find(sep);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// The pid of a lock file name "win-<pid>.lock", or 0.
int PidOfLockName(std::string_view name) {
  // At least one character must stand between prefix and suffix. "win-.lock" has 9, just the sum
  // of both, and is refused; a shorter name would make the length below wrap around.
  if (name.size() <= kPrefix.size() + kLockSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kLockSuffix))
    return 0;
  name = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kLockSuffix.size());
  // A leading zero is refused so that the pid leads back to the same name: "win-007.lock" would
  // give 7, and LockName(7) is another file.
  if (name.size() > 10 || name[0] == '0') return 0;
  int pid = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (ec != std::errc() || end != name.data() + name.size() || pid <= 0) return 0;
  return pid;
}

// Inode numbers are unique only within one device, so both are compared.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string LockName(int pid) { return "win-" + std::to_string(pid) + ".lock"; }
std::string SocketName(int pid) { return "win-" + std::to_string(pid) + ".sock"; }
std::string TableName(int pid) { return "win-" + std::to_string(pid) + ".tbl"; }

std::string FormatTable(const ProcessTable& table) {
  std::string out = "program\t" + EscapeField(table.program) + "\n";
  for (const auto& w : table.windows) {
    // A 64-bit value has at most 16 hex digits, so to_chars cannot run out of room. It writes no
    // terminating zero, hence the string built from hex to end.
    char hex[17];
    auto [end, ec] = std::to_chars(hex, hex + sizeof(hex), w.handle, 16);
    (void)ec;
    out += "window\t" + std::string(hex, end) + "\t" + EscapeField(w.className) + "\t" +
           EscapeField(w.title) + "\n";
  }
  return out;
}

std::optional<ProcessTable> ParseTable(int pid, std::string_view text) {
  ProcessTable table;
  table.pid = pid;
  bool haveProgram = false;
  // Lines and fields are split before anything is unescaped, so a tab or line feed inside a title
  // cannot shift the fields.
  for (std::string_view line : Split(text, '\n')) {
    auto fields = Split(line, '\t');
    // The first program line counts; a second one, or a window before it, matches neither branch
    // and is skipped. A bad escape here loses the whole table, in a window line only that window.
    if (fields.size() == 2 && fields[0] == "program" && !haveProgram) {
      auto program = UnescapeField(fields[1]);
      if (!program) return std::nullopt;
      table.program = *program;
      haveProgram = true;
    } else if (fields.size() == 4 && fields[0] == "window" && haveProgram) {
      TableWindow w;
      auto [end, ec] =
          std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), w.handle, 16);
      auto cls = UnescapeField(fields[2]);
      auto title = UnescapeField(fields[3]);
      // The number must fill its whole field and carry the pid in its high half: 1200000005 hex
      // has 0x12 there, so it is kept for pid 18 and dropped for any other.
      if (ec != std::errc() || end != fields[1].data() + fields[1].size() || !cls || !title ||
          w.handle == 0 || HandlePid(w.handle) != static_cast<std::uint32_t>(pid))
        continue;
      w.className = *cls;
      w.title = *title;
      table.windows.push_back(std::move(w));
    }
  }
  if (!haveProgram) return std::nullopt;
  return table;
}

RunFolder::RunFolder(int dirFd, std::string path, RefusalLog* log)
    : dirFd_(dirFd), path_(std::move(path)), log_(log) {}

RunFolder::~RunFolder() {
  // Must run before the folder is closed, as it unlinks through dirFd_.
  Release();
  close(dirFd_);
}

std::unique_ptr<RunFolder> RunFolder::Open(const std::string& path, RefusalLog* log,
                                           std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "run folder " + path + ": " + why;
    return nullptr;
  };
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return fail(std::strerror(errno));
  // The checks below are made on the open descriptor, not on the path, so the folder checked is
  // the one used from then on.
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    return fail("not a folder of this user");
  }
  // For example 0755 & 077 leaves 055, so the mode is set to 0700.
  if ((st.st_mode & 077) != 0 && fchmod(fd, 0700) != 0) {
    close(fd);
    return fail(std::strerror(errno));
  }
  return std::unique_ptr<RunFolder>(new RunFolder(fd, path, log));
}

bool RunFolder::Claim(int pid, std::string* error) {
  std::string name = LockName(pid);
  // A cleaner may hold the lock of a dead process of the same pid and unlink the file
  // under us: retry until the lock we hold is on the file that is there.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // An flock belongs to the open file, which child processes inherit; O_CLOEXEC keeps a program
    // started from here from holding the lock after we are gone.
    int fd =
        openat(dirFd_, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0 && errno != ELOOP && errno != ENXIO) break;
    // Our name, but a link or something that is not our file: take it away and start over.
    if (fd < 0 || !IsOurFile(fd, name)) {
      if (fd >= 0) close(fd);
      if (fd < 0 && log_) log_->Note(Refusal::kBadRunFile, path_ + "/" + name + " is a link");
      if (unlinkat(dirFd_, name.c_str(), 0) != 0) break;
      continue;
    }
    // Blocks until the present holder lets go; a signal only starts the wait again.
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // If a cleaner unlinked the file while we waited, the name is now missing or leads to another
    // inode. The lock we got would then protect nothing, and the next turn makes a new file.
    struct stat held, there;
    if (fstat(fd, &held) == 0 && fstatat(dirFd_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(held, there)) {
      // The mode given to openat applies only to a file it creates, so one left from before is set
      // here.
      fchmod(fd, 0600);
      pid_ = pid;
      // The descriptor stays open, since closing it would drop the lock; a value of 0 or more also
      // tells Release that there is something to remove.
      lockFd_ = fd;
      unlinkat(dirFd_, SocketName(pid).c_str(), 0);
      unlinkat(dirFd_, TableName(pid).c_str(), 0);
      return true;
    }
    close(fd);
  }
  if (error) *error = "cannot lock " + path_ + "/" + name + ": " + std::strerror(errno);
  return false;
}

void RunFolder::Release() {
  if (lockFd_ < 0) return;
  unlinkat(dirFd_, SocketName(pid_).c_str(), 0);
  unlinkat(dirFd_, TableName(pid_).c_str(), 0);
  unlinkat(dirFd_, (TableName(pid_) + ".tmp").c_str(), 0);
  // The lock itself goes last: a process waiting for it in Claim then finds the name gone and
  // retries on a new file.
  unlinkat(dirFd_, LockName(pid_).c_str(), 0);
  close(lockFd_);
  lockFd_ = -1;
}

bool RunFolder::WriteTable(const ProcessTable& table) {
  std::string name = TableName(pid_);
  std::string tmp = name + ".tmp";
  // Always a new file of ours, whatever was left under the name.
  unlinkat(dirFd_, tmp.c_str(), 0);
  // O_EXCL makes this fail rather than open something that came under the name after the unlink.
  int fd = openat(dirFd_, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::string text = FormatTable(table);
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    // write may take only part of the text, so p and left move on by what it took.
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      unlinkat(dirFd_, tmp.c_str(), 0);
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  close(fd);
  // Readers open the table by name, so they get the old text or the new one whole, never a
  // half-written file.
  return renameat(dirFd_, tmp.c_str(), dirFd_, name.c_str()) == 0;
}

bool RunFolder::IsOurFile(int fd, const std::string& name) {
  struct stat st;
  // Looks at the descriptor and not the name, so the file judged is the one the caller goes on to
  // lock or read.
  if (fstat(fd, &st) != 0) return false;
  if (S_ISREG(st.st_mode) && st.st_uid == geteuid()) return true;
  if (log_) {
    log_->Note(Refusal::kBadRunFile,
               path_ + "/" + name +
                   (S_ISREG(st.st_mode) ? " belongs to uid " + std::to_string(st.st_uid)
                                        : std::string(" is not a plain file")));
  }
  return false;
}

RunFolder::SocketCheck RunFolder::CheckSocket(int pid) {
  std::string name = SocketName(pid);
  struct stat st;
  // A link is looked at itself, not its target, so it ends below as "not a socket".
  if (fstatat(dirFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return SocketCheck::kMissing;
  if (S_ISSOCK(st.st_mode) && st.st_uid == geteuid()) return SocketCheck::kOurs;
  if (log_) {
    log_->Note(Refusal::kBadRunFile,
               path_ + "/" + name +
                   (S_ISSOCK(st.st_mode) ? " belongs to uid " + std::to_string(st.st_uid)
                                         : std::string(" is not a socket")));
  }
  return SocketCheck::kRefused;
}

std::optional<std::string> RunFolder::ReadFile(const std::string& name) {
  // O_NONBLOCK: a FIFO put in the file's place must not hold the reader up.
  int fd = openat(dirFd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP && log_) log_->Note(Refusal::kBadRunFile, path_ + "/" + name + " is a link");
    return std::nullopt;
  }
  struct stat st;
  std::string text;
  // The size is held against the limit before any memory is taken for it.
  if (IsOurFile(fd, name) && fstat(fd, &st) == 0 &&
      static_cast<std::size_t>(st.st_size) <= kMaxTableBytes) {
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
      ssize_t n = read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      // The file can end before the size fstat gave; text is then cut to the bytes that came.
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    close(fd);
    return text;
  }
  close(fd);
  return std::nullopt;
}

bool RunFolder::IsDeadAndCleaned(int pid, int lockFd) {
  // The owner holds its lock exclusively for life: a shared lock we can take means it died.
  if (flock(lockFd, LOCK_SH | LOCK_NB) != 0) return false;
  // Only one cleaner at a time, and only while the name still is the file we locked: a new
  // process of the same pid makes a new lock file after this one is gone.
  struct stat held, there;
  // Turns the shared lock into an exclusive one. When two readers hold the shared lock at once
  // this can fail for both: each still reports the process dead, and a later ReadOthers removes
  // the files.
  if (flock(lockFd, LOCK_EX | LOCK_NB) == 0 && fstat(lockFd, &held) == 0 &&
      fstatat(dirFd_, LockName(pid).c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameFile(held, there)) {
    unlinkat(dirFd_, SocketName(pid).c_str(), 0);
    unlinkat(dirFd_, TableName(pid).c_str(), 0);
    unlinkat(dirFd_, (TableName(pid) + ".tmp").c_str(), 0);
    // The lock file goes last because dead processes are found by its name: a clean-up broken off
    // earlier can still be finished by the next reader.
    unlinkat(dirFd_, LockName(pid).c_str(), 0);
  }
  return true;
}

std::vector<ProcessTable> RunFolder::ReadOthers() {
  std::vector<int> pids;
  // Opened anew because closedir closes the descriptor it was given, and dirFd_ must stay open;
  // the new one also has its own read position.
  int listFd = openat(dirFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return {};
  DIR* dir = fdopendir(listFd);
  if (!dir) {
    close(listFd);
    return {};
  }
  while (dirent* entry = readdir(dir)) {
    int pid = PidOfLockName(entry->d_name);
    // The pids are gathered first, as the loop below deletes files from the folder being listed.
    // Before Claim pid_ is 0 and no process is skipped.
    if (pid > 0 && pid != pid_) pids.push_back(pid);
  }
  closedir(dir);
  std::sort(pids.begin(), pids.end());

  std::vector<ProcessTable> tables;
  for (int pid : pids) {
    std::string lockName = LockName(pid);
    int lockFd = openat(dirFd_, lockName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (lockFd < 0) {
      if (errno == ELOOP && log_)
        log_->Note(Refusal::kBadRunFile, path_ + "/" + lockName + " is a link");
      continue;
    }
    // Not our lock file: not a process of ours, and nothing of its names is touched.
    if (!IsOurFile(lockFd, lockName)) {
      close(lockFd);
      continue;
    }
    bool dead = IsDeadAndCleaned(pid, lockFd);
    close(lockFd);
    if (dead) continue;
    // A live process that has claimed its pid but not yet written a table has no file here and is
    // left out.
    auto text = ReadFile(TableName(pid));
    if (!text) continue;
    if (auto table = ParseTable(pid, *text)) tables.push_back(std::move(*table));
  }
  return tables;
}

}  // namespace plx::bus
