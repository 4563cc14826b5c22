// The file system of a device folder (fs_device.h): the FileSystem operations over the
// resolver, which has already confined and looked up every path they get.
#include "platform/fs_device.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "fs_attributes.h"
#include "fs_cards.h"
#include "fs_errors.h"
#include "fs_move.h"
#include "fs_names.h"
#include "fs_resolver.h"
#include "fs_stream.h"
#include "platform/text.h"

namespace plx {
namespace {

using fs::Fail;
using fs::FailErrno;
using fs::Resolved;

// Clears the last error as well as returning true, so an error from an earlier call does not
// linger after a success.
bool Succeed() {
  fs::SetLastError(kErrorSuccess);
  return true;
}

// The operations share one pattern: resolve the path, check its kind and whether it exists, make
// the host call, then end in Fail, FailErrno or Succeed. When Resolve fails they return without
// setting an error of their own. Creating, renaming and removing act on r.entry, while reading and
// measuring go through r.real.
class DeviceFileSystem : public FileSystem {
 public:
  DeviceFileSystem(const DevicePaths& paths, const IniFile& config)
      : cards_(paths, config),
        resolver_(fs::AbsolutePath(paths.fs), &cards_),
        notifier_(paths, &cards_) {}

  ErrorCode LastError() const override { return fs::GetLastError(); }

  std::unique_ptr<FileStream> Open(const std::u16string& path, OpenMode mode) override {
    Resolved r;
    if (!resolver_.Resolve(path, &r)) return nullptr;
    // The root and the card roots are folders, so no mode can open them as a stream.
    if (r.kind != Resolved::Kind::kEntry) return Fail(kErrorAccessDenied), nullptr;
    bool creates = mode == OpenMode::kCreateAlways || mode == OpenMode::kCreateNew ||
                   mode == OpenMode::kOpenAlways;
    int fd = -1;
    if (!r.exists) {
      if (!creates) return Fail(kErrorFileNotFound), nullptr;
      // O_EXCL makes the open fail if something took the name after the lookup, so such a file is
      // reported as existing and not opened or overwritten.
      fd = ::open(r.entry.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd < 0) {
        if (errno == EEXIST) return Fail(kErrorFileExists), nullptr;
        return FailErrno(kErrorPathNotFound, fs::IoKind::kWrite), nullptr;
      }
    } else {
      // Folders, and devices or pipes that a host folder may hold.
      if (!S_ISREG(r.st.st_mode)) return Fail(kErrorAccessDenied), nullptr;
      if (mode == OpenMode::kCreateNew) return Fail(kErrorFileExists), nullptr;
      // Asked explicitly because the host lets root write to a file that has no write bits, while
      // the handheld's programs must see it as read-only.
      if (mode != OpenMode::kRead && fs::IsReadOnly(r.real, r.st.st_mode))
        return Fail(kErrorAccessDenied), nullptr;
      // Every mode but kRead opens for reading and writing. Only kCreateAlways empties the file;
      // kOpenAlways keeps its content.
      int flags = mode == OpenMode::kRead ? O_RDONLY : O_RDWR;
      if (mode == OpenMode::kCreateAlways) flags |= O_TRUNC;
      fd = ::open(r.real.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) return FailErrno(), nullptr;
    }
    struct stat st {};
    // Looks at the opened descriptor and not at the name, which may have come to mean something
    // else since the lookup.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return Fail(kErrorAccessDenied), nullptr;
    }
    // The file is in use while a stream holds it: DeleteFile in any program sees it.
    ::flock(fd, LOCK_SH | LOCK_NB);
    Succeed();
    // The shared lock belongs to the open file, so it lasts for as long as the descriptor handed
    // to the stream stays open.
    return std::make_unique<fs::PosixFileStream>(fd);
  }

  bool GetAttributes(const std::u16string& path, FindData* data) override {
    std::vector<std::u16string> components;
    if (ErrorCode e = fs::SplitPath(path, false, &components); e != kErrorSuccess) return Fail(e);
    return AttributesOf(components, data);
  }

  std::vector<FindData> Find(const std::u16string& pattern) override {
    std::vector<std::u16string> components;
    if (ErrorCode e = fs::SplitPath(pattern, true, &components); e != kErrorSuccess)
      return Fail(e), std::vector<FindData>{};
    // The root alone leaves no last component to match against, so there is nothing to find.
    if (components.empty()) return Fail(kErrorFileNotFound), std::vector<FindData>{};
    std::u16string wanted = components.back();
    // A name without wildcards needs no folder scan; the plain lookup yields the one entry or sets
    // the error.
    if (!fs::HasWildcards(wanted)) {
      FindData data;
      if (!AttributesOf(components, &data)) return {};
      return {data};
    }
    // What is left is the folder to search: for "\Docs\*.txt" the pattern is "*.txt" and the
    // folder "\Docs".
    components.pop_back();
    Resolved folder;
    if (!resolver_.Resolve(components, &folder)) return {};
    if (!folder.exists || !S_ISDIR(folder.st.st_mode))
      return Fail(kErrorPathNotFound), std::vector<FindData>{};
    bool root = folder.kind == Resolved::Kind::kRoot;
    std::vector<fs::Resolver::Mount> mounts;
    if (root) mounts = resolver_.Mounts();

    // The folded name is kept beside the data so that the sort does not have to fold both names
    // again at each comparison.
    struct Found {
      std::u16string folded;
      FindData data;
    };
    std::vector<Found> found;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.real.c_str()), ::closedir);
    if (!dir) return FailErrno(kErrorPathNotFound), std::vector<FindData>{};
    while (dirent* e = ::readdir(dir.get())) {
      std::string host = e->d_name;
      if (host == "." || host == ".." || !fs::IsShowableHostName(host)) continue;
      std::u16string name = W(host);
      if (!fs::MatchesPattern(name, wanted)) continue;
      // A card hides an fs/ entry of its name.
      if (root && std::any_of(mounts.begin(), mounts.end(), [&](const fs::Resolver::Mount& m) {
            return EqualIgnoringCase(m.name, name);
          }))
        continue;
      std::string real = fs::Resolver::RealEntry(folder.volume, folder.real + "/" + host);
      FindData data;
      // An entry that has no real path or can no longer be read, such as one deleted during the
      // scan, is left out and does not fail the search.
      if (real.empty() || !fs::ReadFindData(real, &data)) continue;
      data.name = name;
      found.push_back(Found{FoldCase(name), std::move(data)});
    }
    // readdir gives no particular order, so the entries are sorted to make the result repeatable.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
      return fs::FindOrderLess(a.folded, a.data.name, b.folded, b.data.name);
    });
    std::vector<FindData> result;
    for (Found& f : found) result.push_back(std::move(f.data));
    // Cards are added after the sort and so come last, in the order of Mounts. They get the same
    // temporary attribute as in AttributesOf, so both ways of asking agree.
    for (const fs::Resolver::Mount& mount : mounts) {
      FindData data;
      if (!fs::MatchesPattern(mount.name, wanted) || !fs::ReadFindData(mount.real, &data)) continue;
      data.attributes |= kAttributeTemporary;
      data.name = mount.name;
      result.push_back(std::move(data));
    }
    // An empty result counts as a failure, which lets callers tell it from a search that worked.
    if (result.empty()) return Fail(kErrorFileNotFound), result;
    Succeed();
    return result;
  }

  bool CreateDirectory(const std::u16string& path) override {
    Resolved r;
    if (!resolver_.Resolve(path, &r)) return false;
    if (r.exists) return Fail(kErrorAlreadyExists);
    if (::mkdir(r.entry.c_str(), 0777) != 0) {
      // The folder may have been made by another program after the lookup; the caller gets the
      // same error as if it had been there before.
      if (errno == EEXIST) return Fail(kErrorAlreadyExists);
      return FailErrno(kErrorPathNotFound, fs::IoKind::kWrite);
    }
    return Succeed();
  }

  bool RemoveDirectory(const std::u16string& path) override {
    Resolved r;
    if (!resolver_.Resolve(path, &r)) return false;
    if (r.kind != Resolved::Kind::kEntry) return Fail(kErrorAccessDenied);
    if (!r.exists) return Fail(kErrorFileNotFound);
    if (!S_ISDIR(r.st.st_mode)) return Fail(kErrorPathNotFound);
    if (::rmdir(r.entry.c_str()) != 0) {
      // POSIX allows either code for a folder that still has entries.
      if (errno == ENOTEMPTY || errno == EEXIST) return Fail(kErrorDirNotEmpty);
      return FailErrno();
    }
    return Succeed();
  }

  bool Move(const std::u16string& from, const std::u16string& to) override {
    Resolved source;
    if (!resolver_.Resolve(from, &source)) return false;
    if (source.kind != Resolved::Kind::kEntry) return Fail(kErrorAccessDenied);
    if (!source.exists) return Fail(kErrorFileNotFound);
    std::vector<std::u16string> components;
    // The target is split here, and not inside Resolve, because its last component is needed below
    // with the caller's own spelling.
    if (ErrorCode e = fs::SplitPath(to, false, &components); e != kErrorSuccess) return Fail(e);
    Resolved target;
    if (!resolver_.Resolve(components, &target)) return false;
    if (target.kind != Resolved::Kind::kEntry) return Fail(kErrorAlreadyExists);
    std::string destination = target.entry;
    if (target.exists) {
      // The lookup found the source itself: a rename that changes only the case.
      if (target.entry != source.entry) return Fail(kErrorAlreadyExists);
      std::string newName = N(components.back());
      if (newName == source.name) return Succeed();
      destination = source.parent + "/" + newName;
    }
    bool folder = S_ISDIR(source.st.st_mode);
    if (!fs::MoveNoReplace(source.entry, destination, folder)) return false;
    return Succeed();
  }

  bool DeleteFile(const std::u16string& path) override {
    Resolved r;
    if (!resolver_.Resolve(path, &r)) return false;
    if (r.kind != Resolved::Kind::kEntry) return Fail(kErrorAccessDenied);
    if (!r.exists) return Fail(kErrorFileNotFound);
    // unlink asks for write permission on the folder, not on the file, so without this test the
    // host would let a read-only file go.
    if (S_ISDIR(r.st.st_mode) || fs::IsReadOnly(r.real, r.st.st_mode))
      return Fail(kErrorAccessDenied);
    // As on the handheld, a file that a stream holds open, in this program or another
    // (a recording being made), is in use and not deleted.
    const int fd = ::open(r.real.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // The exclusive lock conflicts with the shared one Open takes. flock treats separately opened
    // descriptors as separate holders even within one process, so this program's own streams count
    // as well.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(fd);
      return Fail(kErrorSharingViolation);
    }
    const bool removed = ::unlink(r.entry.c_str()) == 0;
    // Saved before close, which may change errno, and put back for FailErrno.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!removed) {
      errno = error;
      return FailErrno();
    }
    return Succeed();
  }

  bool DiskFreeSpace(const std::u16string& path, std::uint64_t* freeBytes,
                     std::uint64_t* totalBytes) override {
    Resolved r;
    if (!resolver_.Resolve(path, &r)) return false;
    if (!r.exists) return Fail(kErrorPathNotFound);
    struct statvfs vfs {};
    if (::statvfs(r.real.c_str(), &vfs) != 0) return FailErrno(kErrorPathNotFound);
    // f_bavail leaves out the blocks the host reserves for root. The cast comes before the
    // multiplication so that it is done in 64 bits: 1000 blocks of 4096 bytes give 4,096,000.
    // Either pointer may be null.
    if (freeBytes) *freeBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    if (totalBytes) *totalBytes = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    return Succeed();
  }

  // Existence is not checked, so a path that resolves succeeds even when nothing is there yet.
  std::string HostPath(const std::u16string& path) override {
    Resolved r;
    if (!resolver_.Resolve(path, &r)) return "";
    Succeed();
    return r.real;
  }

  std::vector<std::u16string> CardRoots() override {
    std::vector<std::u16string> roots;
    for (const fs::Card& card : cards_.Present()) roots.push_back(u"\\" + card.name);
    Succeed();
    return roots;
  }

  int AddCardListener(CardListener listener) override { return notifier_.Add(std::move(listener)); }
  void RemoveCardListener(int id) override { notifier_.Remove(id); }

 private:
  // Shared by GetAttributes and by Find for a name without wildcards. The result is built in a
  // local and handed over at the end, so *data is untouched on failure; a null data only asks
  // whether the entry exists.
  bool AttributesOf(const std::vector<std::u16string>& components, FindData* data) {
    Resolved r;
    if (!resolver_.Resolve(components, &r)) return false;
    if (!r.exists) return Fail(kErrorFileNotFound);
    FindData found;
    if (!fs::ReadFindData(r.real, &found)) return false;
    switch (r.kind) {
      // The root has no name of its own, so the field stays as ReadFindData left it.
      case Resolved::Kind::kRoot:
        break;
      case Resolved::Kind::kCardRoot:
        found.attributes |= kAttributeTemporary;
        found.name = r.cardName;
        break;
      case Resolved::Kind::kEntry:
        found.name = W(r.name);
        break;
    }
    if (data) *data = std::move(found);
    return Succeed();
  }

  // Must be declared before the two members below, as both are given its address at construction
  // and are destroyed before it.
  fs::CardTable cards_;
  fs::Resolver resolver_;
  fs::CardNotifier notifier_;  // last: its thread stops before the table goes
};

}  // namespace

std::unique_ptr<FileSystem> MakeDeviceFileSystem(const DevicePaths& paths, const IniFile& config) {
  ::mkdir(paths.fs.c_str(), 0755);
  return std::make_unique<DeviceFileSystem>(paths, config);
}

// Reads device.ini afresh and needs no open file system. Cards that are taken out or whose folder
// is missing are listed too, with the two flags telling these cases apart.
std::vector<CardInfo> ListCards(const DevicePaths& paths) {
  IniFile config;
  config.Load(paths.ini);
  std::vector<CardInfo> cards;
  for (const fs::Card& card : fs::CardsFromConfig(config, paths))
    cards.push_back(CardInfo{N(card.name), card.hostFolder, card.inserted, fs::IsPresent(card)});
  return cards;
}

// Changes only device.ini. A running program notices the new file through its CardNotifier and
// then tells its listeners.
bool InsertCard(const DevicePaths& paths, const std::string& name, std::string* error) {
  return fs::SetCardInserted(paths, name, true, error);
}

bool RemoveCard(const DevicePaths& paths, const std::string& name, std::string* error) {
  return fs::SetCardInserted(paths, name, false, error);
}

}  // namespace plx
