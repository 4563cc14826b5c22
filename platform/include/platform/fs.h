// The handheld file system over a device folder.
//
// Paths are absolute handheld paths with backslashes ("\Parlivox Pers\Record\a.wav"; "\"
// is the root). Lookups are case-insensitive and case-preserving: an exact match first,
// then a scan of the folder. The root holds the device's fs/ folder and one folder per
// inserted storage card (a mount point with the temporary attribute, backed by any host
// folder). No path reaches outside fs/ or a card's folder: ".." components and links that
// lead out are refused with kErrorAccessDenied.
//
// Every call returns false, null or an empty result on failure and leaves the reason in
// LastError() for the calling thread (the handheld's codes of errors.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/system.h"

namespace plx {

inline constexpr std::uint32_t kAttributeReadOnly = 0x01;
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeNormal = 0x80;
inline constexpr std::uint32_t kAttributeTemporary = 0x100;  // a storage card's mount point

struct FindData {
  std::uint32_t attributes = 0;
  FileTime creationTime = 0;
  FileTime lastWriteTime = 0;
  std::uint64_t size = 0;
  std::u16string name;  // the entry's own name, as stored
};

enum class SeekOrigin { kStart, kCurrent, kEnd };

// An open binary file. Not shared between threads without the owner's care. Closing
// happens in Close() or the destructor.
class FileStream {
 public:
  virtual ~FileStream() = default;
  // Bytes moved; fewer than asked at the end of the file or on an error (LastError()).
  virtual std::size_t Read(void* buffer, std::size_t length) = 0;
  virtual std::size_t Write(const void* buffer, std::size_t length) = 0;
  virtual bool Seek(std::int64_t offset, SeekOrigin origin) = 0;
  virtual std::int64_t Position() const = 0;
  virtual std::int64_t Size() const = 0;
  // Pushes written data to the storage itself (not only the host's cache).
  virtual bool Sync() = 0;
  // Drops the host's cached pages of this file, so the next reads come from the storage.
  virtual bool DropCache() = 0;
  virtual bool Close() = 0;
};

enum class OpenMode {
  kRead,            // existing file, read only
  kReadWrite,       // existing file, read and write
  kCreateAlways,    // create or truncate, read and write
  kCreateNew,       // create, fail with kErrorFileExists when it exists
  kOpenAlways,      // open or create, read and write
};

// A card inserted or removed; root is the card's folder, as "\SD Card".
struct CardEvent {
  bool inserted = false;
  std::u16string root;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The reason for the calling thread's last failure.
  virtual ErrorCode LastError() const = 0;

  virtual std::unique_ptr<FileStream> Open(const std::u16string& path, OpenMode mode) = 0;
  // Attributes of a file or folder; false when it does not exist.
  virtual bool GetAttributes(const std::u16string& path, FindData* data) = 0;
  // Every entry of the folder that path's last component matches ('*' and '?', case
  // insensitive; "*.*" matches every name), in the order documented by the implementation.
  virtual std::vector<FindData> Find(const std::u16string& pattern) = 0;
  virtual bool CreateDirectory(const std::u16string& path) = 0;
  // Refuses a folder that is not empty (kErrorDirNotEmpty).
  virtual bool RemoveDirectory(const std::u16string& path) = 0;
  // Never replaces an existing target (kErrorAlreadyExists); a rename that changes only
  // the case of the same entry works.
  virtual bool Move(const std::u16string& from, const std::u16string& to) = 0;
  virtual bool DeleteFile(const std::u16string& path) = 0;
  // Free and total bytes of the volume that holds path.
  virtual bool DiskFreeSpace(const std::u16string& path, std::uint64_t* freeBytes,
                             std::uint64_t* totalBytes) = 0;
  // The host path behind a handheld path (for the few peers that need a real file, such
  // as the program starter); empty when it does not resolve.
  virtual std::string HostPath(const std::u16string& path) = 0;

  // Storage cards: their mount points now, and a listener told of every insert and
  // removal, whichever process made it. The listener runs on a platform thread.
  virtual std::vector<std::u16string> CardRoots() = 0;
  using CardListener = std::function<void(const CardEvent&)>;
  virtual int AddCardListener(CardListener listener) = 0;
  virtual void RemoveCardListener(int id) = 0;
};

}  // namespace plx
