// A FileSystem that forwards every call to another one and injects the faults a test
// switches on: a disk that fills up, opens that fail, a storage card that vanishes. A test
// may also subclass it, override any call and report its own failure with Inject().
//
// Faults are reported through this object's LastError (per thread, as the real one);
// calls that pass through report the target's.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs.h"

namespace plx::testing {

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem* target);
  ~FaultyFileSystem() override;

  // From now on the disk holds only bytes more: every byte written through a stream
  // opened here counts, a write that does not fit stores what fits and fails with
  // kErrorDiskFull, and once nothing is left creating a file or a folder fails the same
  // way. DiskFreeSpace reports what is left (the total stays the target's).
  void SetFreeSpace(std::uint64_t bytes);
  void ClearFreeSpace();

  // Opens of paths that start with prefix (ignoring ASCII case; empty: every path) fail
  // with code.
  void FailOpens(const std::u16string& prefix, ErrorCode code);
  void ClearOpenFailures();

  // The card at root ("\SD Card") vanishes: calls on paths below it fail with
  // kErrorPathNotFound, streams opened on it fail with kErrorNotReady, it leaves
  // CardRoots and the root's listing, and this object's card listeners hear of the removal
  // on the calling thread. RestoreCard brings it back with an insert event.
  void VanishCard(const std::u16string& root);
  void RestoreCard(const std::u16string& root);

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

  // Shared with the streams opened here, which may outlive this object.
  struct State;

 protected:
  FileSystem* target() const { return target_; }
  // Records code as the calling thread's last error of this file system; returns false.
  static bool Inject(ErrorCode code);
  // Clears an injected error, so LastError reports the target's again.
  static void PassThrough();

 private:
  // kErrorSuccess when path may go on to the target, else the fault to report.
  ErrorCode PathFault(const std::u16string& path) const;
  void Tell(const CardEvent& event);

  FileSystem* target_;
  std::shared_ptr<State> state_;
  std::mutex listenersMutex_;
  std::map<int, std::pair<int, CardListener>> listeners_;  // own id -> target's id, listener
  int nextId_ = 1;
};

}  // namespace plx::testing
