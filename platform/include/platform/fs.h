// The handheld file system over a device folder.
//
// Paths are absolute handheld paths with backslashes ("\Parlivox Pers\Record\a.wav"; "\"
// is the root). Only the backslash separates; empty components (a doubled or a trailing
// backslash, as in folder paths) are ignored. A path that does not start with a backslash
// is refused with kErrorInvalidName.
//
// Lookups are case-insensitive and case-preserving: per component an exact match first,
// then a scan of the folder (Unicode simple case folding); when a folder holds several
// names that differ only in case, the first in Find order is taken. Names are created as
// they are given.
//
// The root holds the entries of the device's fs/ folder and one folder per present storage
// card (a mount point with the folder and temporary attributes, backed by any host folder).
// A card hides an fs/ entry of the same name. Card roots and the root itself cannot be
// removed, moved or created.
//
// Confinement: no path reaches outside fs/ or a card's folder. "." and ".." components are
// refused with kErrorAccessDenied (never resolved), and so is every path through a host
// link whose real target lies outside the volume it was reached from (links inside are
// followed). Find does not list such links, nor host entries whose names the handheld
// cannot hold (invalid UTF-8, or one of \ / : * ? " < > | and control characters).
//
// Names created by CreateDirectory, Move and the creating Open modes must not be empty,
// hold one of \ / : * ? " < > | or a control character, or exceed 255 bytes as UTF-8:
// kErrorInvalidName. Wildcards are refused the same way in every component that Find does
// not match against.
//
// Attributes: kAttributeDirectory for folders, kAttributeReadOnly when the host entry
// grants the calling user no write permission (for root, whom the host lets write
// anything: when it has no write bit at all) or sits on a read-only mount, kAttributeTemporary on
// card roots, kAttributeNormal for a file with none of these. As on the handheld, a read-only file
// is neither opened for writing nor deleted (kErrorAccessDenied). Times are local FileTimes: the
// last-write time is the host's modification time; the creation time is the host's birth time
// (statx) where its file system records one, else the modification time.
//
// Every call returns false, null or an empty result on failure and leaves the reason in
// LastError() for the calling thread (the handheld's codes of errors.h); a call that
// succeeds leaves kErrorSuccess. The streams' errors land in the same per-thread slot.
// Any thread may call; the implementation keeps no per-call state.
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
  // Bytes moved; fewer than asked at the end of the file (LastError() kErrorHandleEof) or
  // on an error (kErrorDiskFull for a full volume, kErrorReadFault, kErrorWriteFault,
  // kErrorNotReady when the storage went away).
  virtual std::size_t Read(void* buffer, std::size_t length) = 0;
  virtual std::size_t Write(const void* buffer, std::size_t length) = 0;
  virtual bool Seek(std::int64_t offset, SeekOrigin origin) = 0;
  virtual std::int64_t Position() const = 0;
  virtual std::int64_t Size() const = 0;
  // Pushes written data to the storage itself (not only the host's cache).
  virtual bool Sync() = 0;
  // Drops the host's cached pages of this file, so the next reads come from the storage.
  virtual bool DropCache() = 0;
  // From now on Write may keep up to `bytes` of written data back and hand it on in larger
  // pieces: when that much is held, before any other call on the stream, and on Flush.
  // Position and Size count the held bytes. When the storage refuses held data, the
  // Write, Flush or Close that found it fails, the held data is dropped and Position is
  // where the storage stopped. 0 writes through again. Streams that cannot hold writes
  // back ignore it.
  virtual void HoldBackWrites(std::size_t bytes) { (void)bytes; }
  // Hands held-back data on; false when the storage refused some of it.
  virtual bool Flush() { return true; }
  // From now on a Read of fewer than `bytes` may read `bytes` from the storage and keep
  // the rest for the next reads; Write, Seek and a smaller setting forget it again. 0
  // reads only what is asked for. Streams that cannot read ahead ignore it.
  virtual void ReadAhead(std::size_t bytes) { (void)bytes; }
  // False when data written earlier was lost. Every call after Close fails with
  // kErrorInvalidHandle.
  virtual bool Close() = 0;
};

enum class OpenMode {
  kRead,          // existing file, read only
  kReadWrite,     // existing file, read and write
  kCreateAlways,  // create or truncate, read and write
  kCreateNew,     // create, fail with kErrorFileExists when it exists
  kOpenAlways,    // open or create, read and write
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
  // insensitive; "*.*" matches every name, with or without a dot). Order: by name,
  // compared case-insensitively (exact code units break ties); in the root, the fs/
  // entries in that order come first, then the present cards in device.ini order. A last
  // component without wildcards finds that one entry, with its stored name. No match:
  // empty and kErrorFileNotFound; a missing folder: empty and kErrorPathNotFound.
  virtual std::vector<FindData> Find(const std::u16string& pattern) = 0;
  // Creates a folder under an existing parent: kErrorAlreadyExists when the name is
  // taken (in any case), kErrorPathNotFound when the parent is missing.
  virtual bool CreateDirectory(const std::u16string& path) = 0;
  // Refuses a folder that is not empty (kErrorDirNotEmpty).
  virtual bool RemoveDirectory(const std::u16string& path) = 0;
  // Moves or renames a file or folder. Never replaces an existing target
  // (kErrorAlreadyExists); a rename that changes only the case of the same entry works. A
  // file moves between volumes (internal memory and a card) by copy and delete; a folder
  // does not (kErrorNotSupported).
  virtual bool Move(const std::u16string& from, const std::u16string& to) = 0;
  // Deletes a file (a folder or a read-only file: kErrorAccessDenied; a file that a
  // stream of any program holds open: kErrorSharingViolation).
  virtual bool DeleteFile(const std::u16string& path) = 0;
  // Free bytes (available to the caller) and total bytes of the host volume that holds
  // path: the device folder's file system for internal memory, the card's host folder's
  // for a card. path must exist.
  virtual bool DiskFreeSpace(const std::u16string& path, std::uint64_t* freeBytes,
                             std::uint64_t* totalBytes) = 0;
  // The host path behind a handheld path (for the few peers that need a real file, such
  // as the program starter): the entry's real path when it exists, else where it would
  // be created; empty when it does not resolve.
  virtual std::string HostPath(const std::u16string& path) = 0;

  // Storage cards: their mount points now ("\SD Card", in device.ini order), and a
  // listener told of every insert and removal, whichever process made it. The listener
  // runs on a platform thread, one event at a time; after RemoveCardListener returns it
  // is not called again (a listener may remove itself). How changes travel is the
  // implementation's (fs_device.h).
  virtual std::vector<std::u16string> CardRoots() = 0;
  using CardListener = std::function<void(const CardEvent&)>;
  virtual int AddCardListener(CardListener listener) = 0;
  virtual void RemoveCardListener(int id) = 0;
};

}  // namespace plx
