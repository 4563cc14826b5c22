/*
 * Walks a handheld path down the host's folders one component at a time and keeps the result
 * inside one volume. Resolve picks the volume from the first component, a present card's or else
 * the device folder's. For each component left, Lookup finds the stored name, and a link is
 * followed only after IsInside has accepted its target. The folder reached so far is held as a
 * real path, so the comparison with the volume is between like forms.
 */
#include "fs_resolver.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>

#include <cerrno>
#include <memory>

#include "fs_errors.h"
#include "fs_names.h"
#include "platform/text.h"

namespace plx::fs {
namespace {

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (!::realpath(path.c_str(), buffer)) return "";
  return buffer;
}

}  // namespace

bool IsInside(const std::string& path, const std::string& base) {
  if (base == "/") return !path.empty() && path.front() == '/';
  // This compares text only, so both paths must be real ones already. The character after the base
  // has to be a slash: "/data/fs2" starts with "/data/fs" but is not inside it.
  return path.compare(0, base.size(), base) == 0 &&
         (path.size() == base.size() || path[base.size()] == '/');
}

std::string Resolver::FsRoot() {
  std::string real = RealPath(fsFolder_);
  if (real.empty()) Fail(kErrorPathNotFound);
  return real;
}

std::vector<Resolver::Mount> Resolver::Mounts() {
  std::vector<Mount> mounts;
  for (const Card& card : cards_->Present()) {
    std::string real = RealPath(card.hostFolder);
    if (!real.empty()) mounts.push_back(Mount{card.name, real});
  }
  return mounts;
}

std::string Resolver::RealEntry(const std::string& volume, const std::string& entry) {
  struct stat st {};
  if (::lstat(entry.c_str(), &st) != 0) return "";
  if (!S_ISLNK(st.st_mode)) return entry;
  std::string real = RealPath(entry);
  return !real.empty() && IsInside(real, volume) ? real : "";
}

bool Resolver::Lookup(const std::string& dir, const std::u16string& component, std::string* name) {
  name->clear();
  // An exact hit wins even where another case variant would sort first, and it saves reading the
  // folder. With lstat a link counts as found wherever it points.
  std::string exact = N(component);
  struct stat st {};
  if (::lstat((dir + "/" + exact).c_str(), &st) == 0) {
    *name = exact;
    return true;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(dir.c_str()), ::closedir);
  if (!folder) return FailErrno(kErrorPathNotFound);
  std::u16string wanted = FoldCase(component);
  std::u16string bestFolded, bestWide;
  while (dirent* e = ::readdir(folder.get())) {
    std::string host = e->d_name;
    if (host == "." || host == ".." || !IsShowableHostName(host)) continue;
    std::u16string wide = W(host);
    std::u16string folded = FoldCase(wide);
    if (folded != wanted) continue;
    // Several case variants: the first in Find order, whatever readdir's order is.
    if (name->empty() || FindOrderLess(folded, wide, bestFolded, bestWide)) {
      *name = host;
      bestFolded = folded;
      bestWide = wide;
    }
  }
  return true;
}

bool Resolver::Resolve(const std::u16string& path, Resolved* out) {
  std::vector<std::u16string> components;
  if (ErrorCode e = SplitPath(path, false, &components); e != kErrorSuccess) return Fail(e);
  return Resolve(components, out);
}

bool Resolver::Resolve(const std::vector<std::u16string>& components, Resolved* out) {
  *out = Resolved{};
  std::size_t first = 0;
  std::string volume;
  // A present card hides an entry of the same name in the device folder. If a card is called
  // "Card", \Card\a.txt starts in the card's folder at component 1; without that card the same
  // path is looked up from component 0 as Card/a.txt under the device folder.
  if (!components.empty()) {
    for (const Mount& mount : Mounts()) {
      if (!EqualIgnoringCase(mount.name, components[0])) continue;
      volume = mount.real;
      out->cardName = mount.name;
      first = 1;
      break;
    }
  }
  if (volume.empty()) {
    volume = FsRoot();
    if (volume.empty()) return false;
  }
  out->volume = volume;
  // No component is left to look up: first is 0 for an empty list and 1 for a card name alone.
  // parent and name stay empty here.
  if (first == components.size()) {
    out->kind = first == 0 ? Resolved::Kind::kRoot : Resolved::Kind::kCardRoot;
    out->real = out->entry = volume;
    if (::stat(volume.c_str(), &out->st) != 0) return FailErrno(kErrorPathNotFound);
    out->exists = true;
    return true;
  }

  std::string dir = volume;
  for (std::size_t i = first; i < components.size(); ++i) {
    bool last = i + 1 == components.size();
    std::string name;
    if (!Lookup(dir, components[i], &name)) return false;
    if (name.empty()) {
      if (!last) return Fail(kErrorPathNotFound);
      out->parent = dir;
      out->name = N(components[i]);
      out->entry = out->real = dir + "/" + out->name;
      return true;
    }
    std::string entry = dir + "/" + name;
    struct stat st {};
    if (::lstat(entry.c_str(), &st) != 0)
      return FailErrno(last ? kErrorFileNotFound : kErrorPathNotFound);
    std::string real = entry;
    if (S_ISLNK(st.st_mode)) {
      // realpath follows a whole chain of links, so the final target is what gets checked. A
      // dangling link gives an empty string and is refused as access denied, not reported as
      // missing.
      real = RealPath(entry);
      // A link that leads out of the volume, or to nothing that could be checked.
      if (real.empty() || !IsInside(real, volume)) return Fail(kErrorAccessDenied);
    }
    // Replaces the link's own data with its target's, so that a link to a folder passes the
    // S_ISDIR test and out->st describes real.
    if (::stat(real.c_str(), &st) != 0)
      return FailErrno(last ? kErrorFileNotFound : kErrorPathNotFound);
    if (!last) {
      if (!S_ISDIR(st.st_mode)) return Fail(kErrorPathNotFound);
      dir = real;
      continue;
    }
    out->parent = dir;
    out->name = name;
    out->entry = entry;
    out->real = real;
    out->st = st;
    out->exists = true;
  }
  return true;
}

}  // namespace plx::fs
