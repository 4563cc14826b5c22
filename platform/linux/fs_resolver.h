// Turns handheld paths into host paths, confined to the volume they start in: the device's
// fs/ folder or a present card's host folder. Every operation of the file system goes
// through here first, so the operations rely on what Resolved promises.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "fs_cards.h"

namespace plx::fs {

struct Resolved {
  enum class Kind { kRoot, kCardRoot, kEntry };
  Kind kind = Kind::kEntry;
  std::string volume;  // real path of the volume's top folder
  std::string parent;  // real path of the folder that holds the entry (kEntry only)
  std::string name;    // the entry's host name: as stored, or as given when it is missing
  std::string entry;   // parent/name: the entry itself (a link stays a link)
  std::string real;    // where its content is: links followed (inside the volume)
  bool exists = false;
  struct stat st {};        // of real, when it exists
  std::u16string cardName;  // kCardRoot: the card's name as device.ini has it
};

class Resolver {
 public:
  Resolver(std::string fsFolder, CardTable* cards)
      : fsFolder_(std::move(fsFolder)), cards_(cards) {}

  // Resolves split components (SplitPath). Every folder on the way must exist (else
  // kErrorPathNotFound); the last component may be missing (exists false). Links are
  // followed only when their real target stays inside the volume (else kErrorAccessDenied).
  // False with the thread's last error set.
  bool Resolve(const std::vector<std::u16string>& components, Resolved* out);

  // Splits and resolves a path; wildcards are refused.
  bool Resolve(const std::u16string& path, Resolved* out);

  // The real path of a folder's entry, when it can be shown: not a link that leads out
  // of volume (or nowhere). Empty otherwise.
  static std::string RealEntry(const std::string& volume, const std::string& entry);

  // The present cards with their real top folders (cards whose folder vanished since are
  // left out).
  struct Mount {
    std::u16string name;
    std::string real;
  };
  std::vector<Mount> Mounts();

  // The real path of fs/; empty (and kErrorPathNotFound) when it is missing.
  std::string FsRoot();

 private:
  // The stored name in dir for a handheld component: exact first, then a scan; empty
  // when there is none. False with the last error set when dir cannot be read.
  bool Lookup(const std::string& dir, const std::u16string& component, std::string* name);

  std::string fsFolder_;
  CardTable* cards_;
};

// True when path is base or below it.
bool IsInside(const std::string& path, const std::string& base);

}  // namespace plx::fs
