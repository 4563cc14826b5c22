/*
 * Keeps files and folders under folded paths and serves them through streams, all guarded by one
 * mutex. Each public call that looks at a path folds it first, then searches folders_ and files_
 * by that key. Open hands out a Stream that shares the File with the map, so what one stream
 * writes is seen at once by the others and by FileBytes. Calls note their outcome per thread
 * through Fail and Succeed, and LastError reads it back. The mutex is not recursive: Fail, Succeed
 * and UsedBytesLocked expect it held, so a method that locks must not call another that does.
 */
#include "in_memory_file_system.h"

#include <algorithm>
#include <cstring>

namespace plx::testing {
namespace {

// What DiskFreeSpace reports as the total when no capacity is set, 2^40 bytes. Write does not look
// at it, so it limits nothing.
constexpr std::uint64_t kUnlimitedTotal = 1ull << 40;

// The lookup key of a path: ASCII letters folded, empty components dropped.
std::u16string Fold(const std::u16string& path) {
  std::u16string key;
  for (char16_t c : path) {
    if (c == u'\\' && !key.empty() && key.back() == u'\\') continue;
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    key.push_back(c);
  }
  // The length test keeps the root, a lone backslash, from becoming an empty key.
  if (key.size() > 1 && key.back() == u'\\') key.pop_back();
  return key;
}

// Needs a folded path, since the result is looked up in folders_: \a\b gives \a. For \a the slash
// is at 0, and cutting there would give an empty string instead of the root's key.
std::u16string ParentOf(const std::u16string& folded) {
  const std::size_t slash = folded.rfind(u'\\');
  if (slash == 0 || slash == std::u16string::npos) return u"\\";
  return folded.substr(0, slash);
}

// Works on the path as the caller wrote it, not on the key, so that the name keeps its case.
std::u16string NameOf(const std::u16string& path) {
  const std::size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

bool IsAbsolute(const std::u16string& path) { return !path.empty() && path[0] == u'\\'; }

}  // namespace

struct InMemoryFileSystem::File {
  std::u16string name;  // as created
  std::vector<std::uint8_t> bytes;
  // Raised by Open, lowered by Close or by the stream's destructor. DeleteFile refuses while it is
  // above 0.
  int openStreams = 0;
};

class InMemoryFileSystem::Stream : public FileStream {
 public:
  Stream(InMemoryFileSystem* fs, std::shared_ptr<File> file, bool writable)
      : fs_(fs), file_(std::move(file)), writable_(writable) {}
  ~Stream() override {
    std::lock_guard lock(fs_->mutex_);
    // A closed stream has let go of its file, so the count is not lowered twice.
    if (file_) --file_->openStreams;
  }

  std::size_t Read(void* buffer, std::size_t length) override {
    std::lock_guard lock(fs_->mutex_);
    if (!file_) return Fail(kErrorInvalidHandle), 0;
    const auto size = static_cast<std::int64_t>(file_->bytes.size());
    // Seek may have left the position past the end. Testing that first keeps size - position_ from
    // going negative and turning into a huge unsigned length. At the end a read gives 0 bytes and
    // still counts as a success.
    const std::size_t n =
        position_ >= size
            ? 0
            : std::min<std::size_t>(length, static_cast<std::size_t>(size - position_));
    if (n > 0) std::memcpy(buffer, file_->bytes.data() + position_, n);
    position_ += static_cast<std::int64_t>(n);
    fs_->Succeed();
    return n;
  }

  // Overwriting bytes costs no space; only growth past the file's end is held against the
  // capacity. With capacity 10, this file at 5 bytes and others at 3, writing 4 bytes at position
  // 5 gives growth 4 and room 2: end drops from 9 to 7, 2 bytes are written, and the call returns
  // 2 with kErrorDiskFull.
  std::size_t Write(const void* buffer, std::size_t length) override {
    std::lock_guard lock(fs_->mutex_);
    if (!file_) return Fail(kErrorInvalidHandle), 0;
    if (!writable_) return Fail(kErrorAccessDenied), 0;
    const auto start = static_cast<std::uint64_t>(position_);
    std::uint64_t end = start + length;
    bool full = false;
    if (fs_->capacity_) {
      const std::uint64_t used = fs_->UsedBytesLocked();
      const std::uint64_t growth = end > file_->bytes.size() ? end - file_->bytes.size() : 0;
      // A capacity set below what is already used leaves no room, rather than wrapping round to a
      // huge number.
      const std::uint64_t room = *fs_->capacity_ > used ? *fs_->capacity_ - used : 0;
      if (growth > room) {
        end -= growth - room;
        full = true;
      }
    }
    // When the position lies past the file's end, the gap counts as growth too and can use up the
    // room before start is reached. The file then keeps its size and the position stays.
    if (end <= start) return Fail(kErrorDiskFull), 0;
    if (end > file_->bytes.size()) file_->bytes.resize(end);  // a gap reads as zeros
    const std::size_t n = end - start;
    std::memcpy(file_->bytes.data() + start, buffer, n);
    position_ = static_cast<std::int64_t>(end);
    if (full)
      Fail(kErrorDiskFull);
    else
      fs_->Succeed();
    return n;
  }

  // An origin other than kCurrent or kEnd counts from 0. Going past the end is allowed and does
  // not grow the file until something is written there; a refused seek leaves the position as it
  // was.
  bool Seek(std::int64_t offset, SeekOrigin origin) override {
    std::lock_guard lock(fs_->mutex_);
    if (!file_) return Fail(kErrorInvalidHandle);
    std::int64_t base = 0;
    if (origin == SeekOrigin::kCurrent) base = position_;
    if (origin == SeekOrigin::kEnd) base = static_cast<std::int64_t>(file_->bytes.size());
    if (base + offset < 0) return Fail(kErrorInvalidParameter);
    position_ = base + offset;
    fs_->Succeed();
    return true;
  }

  std::int64_t Position() const override {
    std::lock_guard lock(fs_->mutex_);
    return position_;
  }

  // Gives 0 once closed and, like Position, leaves the last error alone.
  std::int64_t Size() const override {
    std::lock_guard lock(fs_->mutex_);
    return file_ ? static_cast<std::int64_t>(file_->bytes.size()) : 0;
  }

  bool Sync() override {
    std::lock_guard lock(fs_->mutex_);
    return file_ ? (fs_->Succeed(), true) : Fail(kErrorInvalidHandle);
  }
  // Takes no lock here because Sync takes it.
  bool DropCache() override { return Sync(); }

  bool Close() override {
    std::lock_guard lock(fs_->mutex_);
    if (!file_) return Fail(kErrorInvalidHandle);
    --file_->openStreams;
    // The null pointer is what marks the stream as closed: later reads, writes and a second Close
    // fail with kErrorInvalidHandle. The bytes live on in files_.
    file_.reset();
    fs_->Succeed();
    return true;
  }

 private:
  bool Fail(ErrorCode code) const { return fs_->Fail(code); }

  // Not owned. Even the destructor locks its mutex.
  InMemoryFileSystem* fs_;
  std::shared_ptr<File> file_;  // null once closed
  bool writable_;
  std::int64_t position_ = 0;
};

// ParentOf gives this key for top-level paths; without it no file or folder could be created.
InMemoryFileSystem::InMemoryFileSystem() { folders_.insert(u"\\"); }
InMemoryFileSystem::~InMemoryFileSystem() = default;

// Returns false so that a bool method can return the call itself; others write `return Fail(code),
// nullptr`. Const methods can use it because lastErrors_ is mutable.
bool InMemoryFileSystem::Fail(ErrorCode code) const {
  lastErrors_[std::this_thread::get_id()] = code;
  return false;
}

void InMemoryFileSystem::Succeed() const {
  lastErrors_[std::this_thread::get_id()] = kErrorSuccess;
}

ErrorCode InMemoryFileSystem::LastError() const {
  std::lock_guard lock(mutex_);
  auto it = lastErrors_.find(std::this_thread::get_id());
  return it == lastErrors_.end() ? kErrorSuccess : it->second;
}

// Adds up the sizes anew on each call, so there is no running total to keep in step with writes,
// truncation and deletion.
std::uint64_t InMemoryFileSystem::UsedBytesLocked() const {
  std::uint64_t used = 0;
  for (const auto& [path, file] : files_) used += file->bytes.size();
  return used;
}

std::unique_ptr<FileStream> InMemoryFileSystem::Open(const std::u16string& path, OpenMode mode) {
  std::lock_guard lock(mutex_);
  if (!IsAbsolute(path)) return Fail(kErrorInvalidName), nullptr;
  const std::u16string key = Fold(path);
  if (folders_.count(key)) return Fail(kErrorAccessDenied), nullptr;
  auto it = files_.find(key);
  const bool exists = it != files_.end();
  // These two modes need an existing file; the others create a missing one.
  if (!exists && (mode == OpenMode::kRead || mode == OpenMode::kReadWrite)) {
    return Fail(kErrorFileNotFound), nullptr;
  }
  if (exists && mode == OpenMode::kCreateNew) return Fail(kErrorFileExists), nullptr;
  std::shared_ptr<File> file;
  if (exists) {
    file = it->second;
    // The bytes are shared, so streams already open on the file find it empty too, while their
    // positions stay where they were.
    if (mode == OpenMode::kCreateAlways) file->bytes.clear();
  } else {
    // Checked just for new files: one that SetFile put in a missing folder can still be opened.
    if (!folders_.count(ParentOf(key))) return Fail(kErrorPathNotFound), nullptr;
    file = std::make_shared<File>();
    file->name = NameOf(path);
    files_[key] = file;
  }
  // Counted under the same lock as the lookup, so that DeleteFile cannot remove the file in
  // between.
  ++file->openStreams;
  Succeed();
  return std::make_unique<Stream>(this, file, mode != OpenMode::kRead);
}

bool InMemoryFileSystem::GetAttributes(const std::u16string& path, FindData* data) {
  std::lock_guard lock(mutex_);
  const std::u16string key = Fold(path);
  if (folders_.count(key)) {
    *data = {};
    data->attributes = kAttributeDirectory;
    // folders_ holds folded keys alone, so a folder's name comes back in the case the caller used,
    // while a file's comes back as created.
    data->name = key == u"\\" ? u"" : NameOf(path);
    Succeed();
    return true;
  }
  auto it = files_.find(key);
  if (it == files_.end()) return Fail(kErrorFileNotFound);
  *data = {};
  data->attributes = kAttributeNormal;
  data->size = it->second->bytes.size();
  data->name = it->second->name;
  Succeed();
  return true;
}

std::vector<FindData> InMemoryFileSystem::Find(const std::u16string&) {
  std::lock_guard lock(mutex_);
  Fail(kErrorNotSupported);
  return {};
}

bool InMemoryFileSystem::CreateDirectory(const std::u16string& path) {
  std::lock_guard lock(mutex_);
  if (!IsAbsolute(path)) return Fail(kErrorInvalidName);
  const std::u16string key = Fold(path);
  // Files and folders share one set of names, so neither can take a path the other has.
  if (folders_.count(key) || files_.count(key)) return Fail(kErrorAlreadyExists);
  // Makes one level at a time: \a\b needs \a to exist.
  if (!folders_.count(ParentOf(key))) return Fail(kErrorPathNotFound);
  folders_.insert(key);
  Succeed();
  return true;
}

bool InMemoryFileSystem::RemoveDirectory(const std::u16string&) {
  std::lock_guard lock(mutex_);
  return Fail(kErrorNotSupported);
}

bool InMemoryFileSystem::Move(const std::u16string&, const std::u16string&) {
  std::lock_guard lock(mutex_);
  return Fail(kErrorNotSupported);
}

bool InMemoryFileSystem::DeleteFile(const std::u16string& path) {
  std::lock_guard lock(mutex_);
  const std::u16string key = Fold(path);
  if (folders_.count(key)) return Fail(kErrorAccessDenied);
  auto it = files_.find(key);
  if (it == files_.end()) return Fail(kErrorFileNotFound);
  // This also keeps each file with an open stream in files_, on which UsedBytesLocked and
  // OpenStreamCount rely.
  if (it->second->openStreams > 0) return Fail(kErrorSharingViolation);
  files_.erase(it);
  Succeed();
  return true;
}

bool InMemoryFileSystem::DiskFreeSpace(const std::u16string&, std::uint64_t* freeBytes,
                                       std::uint64_t* totalBytes) {
  std::lock_guard lock(mutex_);
  const std::uint64_t total = capacity_.value_or(kUnlimitedTotal);
  const std::uint64_t used = UsedBytesLocked();
  *freeBytes = total > used ? total - used : 0;
  *totalBytes = total;
  Succeed();
  return true;
}

std::string InMemoryFileSystem::HostPath(const std::u16string&) {
  std::lock_guard lock(mutex_);
  Fail(kErrorNotSupported);
  return {};
}

std::vector<std::u16string> InMemoryFileSystem::CardRoots() { return {}; }

int InMemoryFileSystem::AddCardListener(CardListener) {
  std::lock_guard lock(mutex_);
  Fail(kErrorNotSupported);
  return 0;
}

void InMemoryFileSystem::RemoveCardListener(int) {}

// Skips the checks of Open and Write: no absolute path, folder or capacity is asked for, and the
// last error stays. An existing File is refilled, not replaced, so open streams see the new bytes
// and the name keeps its first spelling.
void InMemoryFileSystem::SetFile(const std::u16string& path, std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  const std::u16string key = Fold(path);
  auto& file = files_[key];
  if (!file) {
    file = std::make_shared<File>();
    file->name = NameOf(path);
  }
  file->bytes = std::move(bytes);
}

// Gives a copy; nullopt means no such file, an empty vector an empty one. The last error stays, so
// a test can look at the bytes before checking it.
std::optional<std::vector<std::uint8_t>> InMemoryFileSystem::FileBytes(
    const std::u16string& path) const {
  std::lock_guard lock(mutex_);
  auto it = files_.find(Fold(path));
  if (it == files_.end()) return std::nullopt;
  return it->second->bytes;
}

// Files already over the limit keep their bytes; they just cannot grow.
void InMemoryFileSystem::SetCapacity(std::uint64_t bytes) {
  std::lock_guard lock(mutex_);
  capacity_ = bytes;
}

int InMemoryFileSystem::OpenStreamCount() const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const auto& [path, file] : files_) count += file->openStreams;
  return count;
}

}  // namespace plx::testing
