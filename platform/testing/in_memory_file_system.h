// A file system held in memory, for tests of code that reads and writes files.
//
// Files are byte vectors, names case-insensitive and case-preserving. Folders exist once
// created (the root always does); a file can only be made in an existing folder. A
// capacity, when set, limits the bytes of all files together: a write that does not fit
// moves what fits and fails with kErrorDiskFull, as a full card does. Paths follow fs.h:
// a leading backslash (else kErrorInvalidName), empty components ignored. An open file
// cannot be deleted (kErrorSharingViolation). Find, Move, RemoveDirectory and the card
// calls are not supported (kErrorNotSupported). Safe to use from several threads; its
// streams must not outlive it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs.h"

namespace plx::testing {

class InMemoryFileSystem : public FileSystem {
 public:
  InMemoryFileSystem();
  ~InMemoryFileSystem() override;

  ErrorCode LastError() const override;
  std::unique_ptr<FileStream> Open(const std::u16string& path, OpenMode mode) override;
  bool GetAttributes(const std::u16string& path, FindData* data) override;
  std::vector<FindData> Find(const std::u16string& pattern) override;
  bool CreateDirectory(const std::u16string& path) override;
  bool RemoveDirectory(const std::u16string& path) override;
  bool Move(const std::u16string& from, const std::u16string& to) override;
  bool DeleteFile(const std::u16string& path) override;
  bool DiskFreeSpace(const std::u16string& path, std::uint64_t* freeBytes,
                     std::uint64_t* totalBytes) override;
  std::string HostPath(const std::u16string& path) override;
  std::vector<std::u16string> CardRoots() override;
  int AddCardListener(CardListener listener) override;
  void RemoveCardListener(int id) override;

  // Test helpers: put a file in place (its folder need not exist), read one back, limit
  // the space, count the streams not yet closed.
  void SetFile(const std::u16string& path, std::vector<std::uint8_t> bytes);
  std::optional<std::vector<std::uint8_t>> FileBytes(const std::u16string& path) const;
  void SetCapacity(std::uint64_t bytes);
  int OpenStreamCount() const;

  struct File;
  class Stream;

 private:
  friend class Stream;
  bool Fail(ErrorCode code) const;
  void Succeed() const;
  std::uint64_t UsedBytesLocked() const;

  mutable std::mutex mutex_;
  std::map<std::u16string, std::shared_ptr<File>> files_;  // by folded path
  std::set<std::u16string> folders_;                       // folded paths
  std::optional<std::uint64_t> capacity_;
  mutable std::map<std::thread::id, ErrorCode> lastErrors_;
};

}  // namespace plx::testing
