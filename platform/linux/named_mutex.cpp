// Named mutexes shared by the processes of a device: one file per mutex in run/, named
// after the mutex's case-folded name, with three byte-range locks of the open file
// description (OFD locks, so that they belong to the handle, not to the process):
//
//   byte 0  presence: every process holding a handle keeps a shared lock on it, so a
//           process that gets it exclusively knows nobody else has the mutex open;
//   byte 1  ownership: held exclusively by the process whose thread owns the mutex;
//   byte 2  gate: taken around opening, so that two processes opening at once cannot
//           both believe they created the mutex.
//
// Within a process every handle of one mutex shares one open file: the kernel sees the
// process once, and the threads are told apart here (owner thread, recursion count).
// The files stay in run/ after the last handle closes; only the locks say whether a
// mutex exists.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "platform/process.h"
#include "platform/text.h"

namespace plx {
namespace {

enum LockByte : off_t { kPresence = 0, kOwnership = 1, kGate = 2 };

// F_OFD_SETLK(W) on one byte; type is F_RDLCK, F_WRLCK or F_UNLCK.
bool LockByteOf(int fd, LockByte byte, short type, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  for (;;) {
    if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// The file name of a mutex: "mutex-" and the folded name, with every byte other than
// lower-case letters, digits, '-' and '_' written as %XX. Very long names keep a prefix
// and a hash of the whole, to stay within the host's name length.
std::string FileNameOf(const std::u16string& name) {
  const std::string folded = N(FoldCase(name));
  std::string encoded;
  for (unsigned char c : folded) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      encoded += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      encoded += hex;
    }
  }
  if (encoded.size() > 200) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the folded name
    for (unsigned char c : folded) hash = (hash ^ c) * 1099511628211ull;
    char tail[24];
    std::snprintf(tail, sizeof tail, "~%016llx", static_cast<unsigned long long>(hash));
    encoded = encoded.substr(0, 150) + tail;
  }
  return "mutex-" + encoded;
}

// One mutex as this process holds it: the open file and which thread owns it.
class MutexObject {
 public:
  explicit MutexObject(int fd) : fd_(fd) {}
  ~MutexObject() { ::close(fd_); }  // drops every lock of this process
  MutexObject(const MutexObject&) = delete;
  MutexObject& operator=(const MutexObject&) = delete;

  // Called once, right after the file was opened and while the gate is held: owns the
  // mutex for the calling thread.
  bool TakeInitialOwnership() {
    if (!LockByteOf(fd_, kOwnership, F_WRLCK, false)) return false;
    std::lock_guard lock(mutex_);
    owner_ = std::this_thread::get_id();
    count_ = 1;
    return true;
  }

  MutexWait Wait(std::uint32_t timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const bool forever = timeoutMs == kMutexWaitForever;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const std::thread::id me = std::this_thread::get_id();
    {
      std::unique_lock lock(mutex_);
      if (owner_ == me) {
        ++count_;
        return MutexWait::kAcquired;
      }
      auto free = [&] { return owner_ == std::thread::id(); };
      if (forever) {
        changed_.wait(lock, free);
      } else if (!changed_.wait_until(lock, deadline, free)) {
        return MutexWait::kTimeout;
      }
      owner_ = me;  // claimed within the process; the file lock follows
      count_ = 0;
    }
    MutexWait result = LockFile(forever, deadline);
    std::lock_guard lock(mutex_);
    if (result == MutexWait::kAcquired) {
      count_ = 1;
    } else {
      owner_ = std::thread::id();
      changed_.notify_one();
    }
    return result;
  }

  bool Release() {
    std::lock_guard lock(mutex_);
    if (owner_ != std::this_thread::get_id() || count_ == 0) return false;
    if (--count_ > 0) return true;
    LockByteOf(fd_, kOwnership, F_UNLCK, false);
    owner_ = std::thread::id();
    changed_.notify_one();
    return true;
  }

 private:
  // The ownership byte, waiting as long as the caller may. The kernel cannot wait with a
  // limit, so a limited wait tries again at short, growing intervals.
  MutexWait LockFile(bool forever, std::chrono::steady_clock::time_point deadline) {
    if (forever)
      return LockByteOf(fd_, kOwnership, F_WRLCK, true) ? MutexWait::kAcquired : MutexWait::kFailed;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
      if (LockByteOf(fd_, kOwnership, F_WRLCK, false)) return MutexWait::kAcquired;
      if (errno != EAGAIN && errno != EACCES) return MutexWait::kFailed;
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) return MutexWait::kTimeout;
      std::this_thread::sleep_for(
          std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
      pause = std::min(pause * 2, std::chrono::milliseconds(10));
    }
  }

  const int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread::id owner_;
  std::uint32_t count_ = 0;
};

class MutexHandle : public NamedMutex {
 public:
  explicit MutexHandle(std::shared_ptr<MutexObject> object) : object_(std::move(object)) {}
  MutexWait Wait(std::uint32_t timeoutMs) override { return object_->Wait(timeoutMs); }
  bool Release() override { return object_->Release(); }

 private:
  std::shared_ptr<MutexObject> object_;
};

// The mutexes this process has open, by their file's path.
std::mutex openMutexesLock;
std::map<std::string, std::weak_ptr<MutexObject>> openMutexes;

bool ValidName(const std::u16string& name) {
  if (name.empty() || name.size() > kMaxMutexName) return false;
  for (char16_t c : name) {
    if (c < 0x20 || c == 0x7F || c == u'\\') return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<NamedMutex> CreateNamedMutexIn(const std::string& runDir,
                                               const std::u16string& name, bool initialOwner,
                                               bool* existed, ErrorCode* error) {
  auto fail = [&](ErrorCode code) -> std::unique_ptr<NamedMutex> {
    if (error) *error = code;
    return nullptr;
  };
  if (error) *error = kErrorSuccess;
  if (!ValidName(name)) return fail(kErrorInvalidName);
  const std::string path = runDir + "/" + FileNameOf(name);

  std::lock_guard lock(openMutexesLock);
  if (auto open = openMutexes[path].lock()) {
    if (existed) *existed = true;  // initialOwner counts only for the creator
    return std::make_unique<MutexHandle>(open);
  }
  ::mkdir(runDir.c_str(), 0700);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail(kErrorAccessDenied);
  auto object = std::make_shared<MutexObject>(fd);
  if (!LockByteOf(fd, kGate, F_WRLCK, true)) return fail(kErrorAccessDenied);
  // Alone with the presence byte: nobody else has the mutex open, so this call made it.
  const bool created = LockByteOf(fd, kPresence, F_WRLCK, false);
  const bool present = LockByteOf(fd, kPresence, F_RDLCK, true);
  const bool owned = present && created && initialOwner && object->TakeInitialOwnership();
  LockByteOf(fd, kGate, F_UNLCK, false);
  if (!present || (created && initialOwner && !owned)) return fail(kErrorAccessDenied);
  openMutexes[path] = object;
  if (existed) *existed = !created;
  return std::make_unique<MutexHandle>(std::move(object));
}

}  // namespace plx
