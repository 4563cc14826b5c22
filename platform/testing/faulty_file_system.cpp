/*
 * Checks each path or stream operation against the faults switched on, then either records an
 * error for the calling thread or passes the call to the target. The switches live in a State
 * shared by the file system and the streams it opened, so a card that vanishes or a disk that
 * fills also affects files already open. Errors travel through two thread-local variables that
 * LastError reads. Card listeners are registered with the target for real events and kept here as
 * well, so that simulated events reach them.
 */
#include "faulty_file_system.h"

#include <algorithm>

namespace plx::testing {
namespace {

// One pair per thread, shared by every FaultyFileSystem and its streams on that thread. The code
// counts only while the flag is set, and the next checked call on the thread clears the flag.
thread_local bool injected = false;
thread_local ErrorCode injectedCode = kErrorSuccess;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; }

// Compares plain text, not path components: the prefix "\SD Card" also matches "\SD Card2\a.txt".
// An empty prefix matches everything.
bool StartsWithNoCase(const std::u16string& text, const std::u16string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  return true;
}

bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() && StartsWithNoCase(a, b);
}

// The first component of a handheld path with its backslash, "\SD Card".
std::u16string RootOf(const std::u16string& path) {
  // For "\SD Card\a.txt" start is 1 and end is 8, so the 7 characters between them give "\SD
  // Card". An empty path or one of backslashes alone gives "\".
  std::size_t start = path.find_first_not_of(u'\\');
  if (start == std::u16string::npos) return u"\\";
  std::size_t end = path.find(u'\\', start);
  return u"\\" + path.substr(start, end == std::u16string::npos ? end : end - start);
}

}  // namespace

// The mutex guards all three fields. No value in freeBytes means no limit, while 0 means a full
// disk.
struct FaultyFileSystem::State {
  mutable std::mutex mutex;
  std::optional<std::uint64_t> freeBytes;
  std::vector<std::pair<std::u16string, ErrorCode>> openFailures;
  std::vector<std::u16string> vanished;

  // Takes the mutex itself, as Full does, so neither may be called with it held: std::mutex cannot
  // be locked twice by one thread.
  bool Vanished(const std::u16string& root) const {
    std::lock_guard lock(mutex);
    return std::any_of(vanished.begin(), vanished.end(),
                       [&](const std::u16string& v) { return EqualNoCase(v, root); });
  }
  bool Full() const {
    std::lock_guard lock(mutex);
    return freeBytes && *freeBytes == 0;
  }
};

namespace {

class FaultyStream : public FileStream {
 public:
  FaultyStream(std::unique_ptr<FileStream> target, std::shared_ptr<FaultyFileSystem::State> state,
               std::u16string root)
      : target_(std::move(target)), state_(std::move(state)), root_(std::move(root)) {}

  std::size_t Read(void* buffer, std::size_t length) override {
    if (Gone()) return 0;
    return target_->Read(buffer, length);
  }
  std::size_t Write(const void* buffer, std::size_t length) override {
    if (Gone()) return 0;
    // With 10 bytes free, a write of 25 passes 10 to the target, brings freeBytes to 0, records
    // kErrorDiskFull and returns 10.
    std::size_t allowed = length;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->freeBytes)
        allowed = static_cast<std::size_t>(std::min<std::uint64_t>(length, *state_->freeBytes));
    }
    std::size_t written = allowed ? target_->Write(buffer, allowed) : 0;
    {
      // The lock was released during the target's write, so the limit may have changed. Capping
      // the subtraction keeps the unsigned count from wrapping below 0.
      std::lock_guard lock(state_->mutex);
      if (state_->freeBytes)
        *state_->freeBytes -= std::min<std::uint64_t>(written, *state_->freeBytes);
    }
    // The disk counts as full only if the target stored all it was allowed. If it stored less, the
    // failure is the target's own and LastError keeps reporting that.
    if (written == allowed && allowed < length) return Fail(kErrorDiskFull), written;
    return written;
  }
  bool Seek(std::int64_t offset, SeekOrigin origin) override {
    return !Gone() && target_->Seek(offset, origin);
  }
  std::int64_t Position() const override { return Gone() ? -1 : target_->Position(); }
  std::int64_t Size() const override { return Gone() ? -1 : target_->Size(); }
  bool Sync() override { return !Gone() && target_->Sync(); }
  bool DropCache() override { return !Gone() && target_->DropCache(); }
  // Passed on without the Gone check, so a fault recorded earlier stays as it is; ReadAhead does
  // the same.
  void HoldBackWrites(std::size_t bytes) override { target_->HoldBackWrites(bytes); }
  bool Flush() override { return !Gone() && target_->Flush(); }
  void ReadAhead(std::size_t bytes) override { target_->ReadAhead(bytes); }
  // The target is closed even when the card is gone, so its stream still gets its Close; only the
  // reported result changes.
  bool Close() override {
    bool gone = Gone();
    bool closed = target_->Close();
    return gone ? Fail(kErrorNotReady) : closed;
  }

 private:
  // Sets the same variables as FaultyFileSystem::Inject, which is how LastError of the file system
  // comes to report stream faults.
  static bool Fail(ErrorCode code) {
    injected = true;
    injectedCode = code;
    return false;
  }
  // Every call starts here: clears an old fault, reports a vanished card.
  bool Gone() const {
    injected = false;
    if (root_.empty() || !state_->Vanished(root_)) return false;
    Fail(kErrorNotReady);
    return true;
  }

  std::unique_ptr<FileStream> target_;
  std::shared_ptr<FaultyFileSystem::State> state_;
  std::u16string root_;  // the card the file is on, empty for internal memory
};

}  // namespace

FaultyFileSystem::FaultyFileSystem(FileSystem* target)
    : target_(target), state_(std::make_shared<State>()) {}

// The target knows the listeners by its own ids, the first half of each entry. It must still exist
// at this point.
FaultyFileSystem::~FaultyFileSystem() {
  std::lock_guard lock(listenersMutex_);
  for (auto& [id, entry] : listeners_) target_->RemoveCardListener(entry.first);
}

void FaultyFileSystem::SetFreeSpace(std::uint64_t bytes) {
  std::lock_guard lock(state_->mutex);
  state_->freeBytes = bytes;
}

void FaultyFileSystem::ClearFreeSpace() {
  std::lock_guard lock(state_->mutex);
  state_->freeBytes.reset();
}

void FaultyFileSystem::FailOpens(const std::u16string& prefix, ErrorCode code) {
  std::lock_guard lock(state_->mutex);
  // Rules add up, and Open uses the first one that matches, so an earlier rule wins over a later
  // one with a longer prefix.
  state_->openFailures.emplace_back(prefix, code);
}

void FaultyFileSystem::ClearOpenFailures() {
  std::lock_guard lock(state_->mutex);
  state_->openFailures.clear();
}

// The card is marked as gone before the listeners are told, so they already find it missing. The
// lock is released first because a listener may call back into this object, which locks the same
// mutex.
void FaultyFileSystem::VanishCard(const std::u16string& root) {
  {
    std::lock_guard lock(state_->mutex);
    state_->vanished.push_back(root);
  }
  Tell(CardEvent{false, root});
}

void FaultyFileSystem::RestoreCard(const std::u16string& root) {
  {
    std::lock_guard lock(state_->mutex);
    auto& v = state_->vanished;
    // Removes every matching entry, so one restore is enough even after the card was made to
    // vanish twice.
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const std::u16string& r) { return EqualNoCase(r, root); }),
            v.end());
  }
  Tell(CardEvent{true, root});
}

bool FaultyFileSystem::Inject(ErrorCode code) {
  injected = true;
  injectedCode = code;
  return false;
}

void FaultyFileSystem::PassThrough() { injected = false; }

ErrorCode FaultyFileSystem::LastError() const {
  return injected ? injectedCode : target_->LastError();
}

ErrorCode FaultyFileSystem::PathFault(const std::u16string& path) const {
  std::u16string root = RootOf(path);
  // The root "\" itself cannot vanish, so listing it still works while a card is gone.
  if (root != u"\\" && state_->Vanished(root)) return kErrorPathNotFound;
  return kErrorSuccess;
}

std::unique_ptr<FileStream> FaultyFileSystem::Open(const std::u16string& path, OpenMode mode) {
  PassThrough();
  // The checks have a fixed order: a vanished card hides an open failure, and an open failure
  // hides a full disk.
  if (ErrorCode e = PathFault(path)) return Inject(e), nullptr;
  {
    std::lock_guard lock(state_->mutex);
    for (const auto& [prefix, code] : state_->openFailures)
      if (StartsWithNoCase(path, prefix)) return Inject(code), nullptr;
  }
  // Opens with kRead and kReadWrite still work on a full disk; any other mode is refused, whether
  // or not the file exists.
  if (mode != OpenMode::kRead && mode != OpenMode::kReadWrite && state_->Full())
    return Inject(kErrorDiskFull), nullptr;
  auto stream = target_->Open(path, mode);
  if (!stream) return nullptr;
  std::u16string root = RootOf(path);
  std::vector<std::u16string> cards = target_->CardRoots();
  // Decided once, at open: a stream whose root the target does not list as a card gets an empty
  // root and never reports kErrorNotReady for a vanished one.
  bool onCard = std::any_of(cards.begin(), cards.end(),
                            [&](const std::u16string& r) { return EqualNoCase(r, root); });
  return std::make_unique<FaultyStream>(std::move(stream), state_, onCard ? root : u"");
}

bool FaultyFileSystem::GetAttributes(const std::u16string& path, FindData* data) {
  PassThrough();
  if (ErrorCode e = PathFault(path)) return Inject(e);
  return target_->GetAttributes(path, data);
}

std::vector<FindData> FaultyFileSystem::Find(const std::u16string& pattern) {
  PassThrough();
  if (ErrorCode e = PathFault(pattern)) return Inject(e), std::vector<FindData>{};
  std::vector<FindData> found = target_->Find(pattern);
  // "\*" has no backslash after the first character and so lists the root; "\SD Card\*" has one at
  // index 8 and does not.
  bool inRoot = pattern.find(u'\\', 1) == std::u16string::npos;
  if (inRoot) {
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](const FindData& d) {
                                 // Only entries with the temporary attribute are taken for cards,
                                 // so an ordinary root folder survives even if its name is among
                                 // the vanished.
                                 return (d.attributes & kAttributeTemporary) &&
                                        state_->Vanished(u"\\" + d.name);
                               }),
                found.end());
    // The target may have succeeded before its entries were removed here, so the error for an
    // empty listing has to be set on this side.
    if (found.empty()) Inject(kErrorFileNotFound);
  }
  return found;
}

bool FaultyFileSystem::CreateDirectory(const std::u16string& path) {
  PassThrough();
  if (ErrorCode e = PathFault(path)) return Inject(e);
  if (state_->Full()) return Inject(kErrorDiskFull);
  return target_->CreateDirectory(path);
}

bool FaultyFileSystem::RemoveDirectory(const std::u16string& path) {
  PassThrough();
  if (ErrorCode e = PathFault(path)) return Inject(e);
  return target_->RemoveDirectory(path);
}

bool FaultyFileSystem::Move(const std::u16string& from, const std::u16string& to) {
  PassThrough();
  // Both ends are checked before the target is called, so a move to or from a vanished card
  // changes nothing.
  if (ErrorCode e = PathFault(from)) return Inject(e);
  if (ErrorCode e = PathFault(to)) return Inject(e);
  return target_->Move(from, to);
}

bool FaultyFileSystem::DeleteFile(const std::u16string& path) {
  PassThrough();
  if (ErrorCode e = PathFault(path)) return Inject(e);
  return target_->DeleteFile(path);
}

bool FaultyFileSystem::DiskFreeSpace(const std::u16string& path, std::uint64_t* freeBytes,
                                     std::uint64_t* totalBytes) {
  PassThrough();
  if (ErrorCode e = PathFault(path)) return Inject(e);
  // Locals let the caller pass null for either result, and leave its variables untouched when the
  // call fails.
  std::uint64_t free = 0, total = 0;
  if (!target_->DiskFreeSpace(path, &free, &total)) return false;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->freeBytes) free = *state_->freeBytes;
  }
  if (freeBytes) *freeBytes = free;
  if (totalBytes) *totalBytes = total;
  return true;
}

std::string FaultyFileSystem::HostPath(const std::u16string& path) {
  PassThrough();
  if (ErrorCode e = PathFault(path)) return Inject(e), std::string();
  return target_->HostPath(path);
}

std::vector<std::u16string> FaultyFileSystem::CardRoots() {
  PassThrough();
  std::vector<std::u16string> roots = target_->CardRoots();
  roots.erase(std::remove_if(roots.begin(), roots.end(),
                             [&](const std::u16string& r) { return state_->Vanished(r); }),
              roots.end());
  return roots;
}

int FaultyFileSystem::AddCardListener(CardListener listener) {
  std::lock_guard lock(listenersMutex_);
  int id = nextId_++;
  // The target gets its own copy and calls it directly for real card events; the copy stored below
  // serves Tell. The two ids can differ, so the map ties them together.
  int targetId = target_->AddCardListener(listener);
  listeners_[id] = {targetId, std::move(listener)};
  return id;
}

void FaultyFileSystem::RemoveCardListener(int id) {
  int targetId = 0;
  {
    std::lock_guard lock(listenersMutex_);
    auto it = listeners_.find(id);
    // An unknown id, or one removed before, is ignored.
    if (it == listeners_.end()) return;
    targetId = it->second.first;
    listeners_.erase(it);
  }
  target_->RemoveCardListener(targetId);
}

void FaultyFileSystem::Tell(const CardEvent& event) {
  std::vector<CardListener> listeners;
  {
    std::lock_guard lock(listenersMutex_);
    // Listeners run from a copy, without the lock, so they may add or remove listeners. One
    // removed after the copy was made is still called for this event.
    for (const auto& [id, entry] : listeners_) listeners.push_back(entry.second);
  }
  for (const CardListener& listener : listeners) listener(event);
}

}  // namespace plx::testing
