/*
 * Turns card sections into Card values, keeps them in step with device.ini and tells listeners
 * when a card comes or goes. CardTable loads the file again when its signature changes;
 * CardNotifier's thread asks the table for the present cards, compares them with its last look and
 * dispatches the differences. SetCardInserted touches neither object: it rewrites device.ini, and
 * the tables of running programs learn of it from the file. Code that needs both of the notifier's
 * mutexes takes dispatchMutex_ before listenersMutex_.
 */
#include "fs_cards.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "device_ini_lock.h"
#include "fs_names.h"
#include "platform/text.h"

namespace plx::fs {
namespace {

constexpr char kSectionPrefix[] = "card ";
// How often the watcher looks at the card folders when nothing else wakes it.
constexpr int kPollMs = 500;

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// An unusable section is skipped without a message and the other cards still load.
std::vector<Card> CardsFromConfig(const IniFile& config, const DevicePaths& paths) {
  std::vector<Card> cards;
  for (const std::string& section : config.Sections(kSectionPrefix)) {
    // sizeof counts the terminating zero, so 6 - 1 = 5 characters are cut off: "card SD Card"
    // gives "SD Card".
    std::u16string name = W(Trim(section.substr(sizeof kSectionPrefix - 1)));
    std::string folder = config.GetOr(section, "folder", "");
    if (CheckNewName(name) != kErrorSuccess || folder.empty()) continue;
    // Names are compared without case, so of "SD" and "sd" the section that comes first in the
    // list wins.
    bool duplicate = std::any_of(cards.begin(), cards.end(),
                                 [&](const Card& c) { return EqualIgnoringCase(c.name, name); });
    if (duplicate) continue;
    // A relative folder is taken from the device's root, not from the working folder. front()
    // needs a non-empty string, which the check above ensures.
    if (folder.front() != '/') folder = AbsolutePath(paths.root + "/" + folder);
    cards.push_back(Card{section, name, folder, config.GetBool(section, "inserted", true)});
  }
  return cards;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

bool IsPresent(const Card& card) { return card.inserted && IsFolder(card.hostFolder); }

// Members are initialised in the order the class declares them, so paths_ must stay ahead of seen_
// and cards_, which both read it.
CardTable::CardTable(DevicePaths paths, const IniFile& config)
    : paths_(std::move(paths)), seen_(Look()), cards_(CardsFromConfig(config, paths_)) {}

FileSignature CardTable::Look() const { return LookAtFile(paths_.ini); }

// The result is a copy, so callers can go through it after the mutex is released.
std::vector<Card> CardTable::All() {
  std::lock_guard lock(mutex_);
  FileSignature now = Look();
  // A device.ini that went missing keeps the cards last known.
  if (now.exists && !(now == seen_)) {
    IniFile config;
    if (config.Load(paths_.ini)) cards_ = CardsFromConfig(config, paths_);
  }
  // Updated even when the file is missing or Load failed. A file that fails is thus not read again
  // until it changes, and one that comes back after being missing is always read.
  seen_ = now;
  return cards_;
}

std::vector<Card> CardTable::Present() {
  std::vector<Card> present;
  // The list is this call's own copy, so its cards can be moved out. The host folders are looked
  // at after All has released the table's mutex.
  for (Card& card : All())
    if (IsPresent(card)) present.push_back(std::move(card));
  return present;
}

CardNotifier::CardNotifier(DevicePaths paths, CardTable* table)
    : paths_(std::move(paths)), table_(table) {}

// The order matters: stop_ is set before the wake-up so that the woken thread sees it, and the
// eventfd is closed only after the join, as the thread polls it until then.
CardNotifier::~CardNotifier() {
  if (thread_.joinable()) {
    stop_ = true;
    std::uint64_t one = 1;
    if (wakeFd_ >= 0 && ::write(wakeFd_, &one, sizeof one) < 0) {
      // Without the wake-up the thread still sees stop_ at its next look.
    }
    thread_.join();
  }
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

std::vector<CardNotifier::Mounted> CardNotifier::PresentNow() {
  std::vector<Mounted> mounted;
  for (const Card& card : table_->Present()) mounted.push_back(Mounted{card.name, card.hostFolder});
  return mounted;
}

int CardNotifier::Add(FileSystem::CardListener listener) {
  std::lock_guard lock(listenersMutex_);
  int id = nextId_++;
  listeners_[id] = std::move(listener);
  if (!started_.exchange(true)) {
    // What is present now is the state later changes are told against.
    last_ = PresentNow();
    // last_ and wakeFd_ are written before the thread starts, so the thread can read both without
    // a lock.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread([this] { Run(); });
  }
  return id;
}

void CardNotifier::Remove(int id) {
  // While a listener runs, this thread already holds dispatchMutex_, which is not recursive;
  // taking it again below would hang.
  if (std::this_thread::get_id() == watcherId_.load()) {
    // A listener removing itself or another one: Dispatch looks each one up before it
    // calls it, so erasing is enough.
    std::lock_guard lock(listenersMutex_);
    listeners_.erase(id);
    return;
  }
  // Waits for a running dispatch, so the listener is not called after this returns.
  std::lock_guard dispatching(dispatchMutex_);
  std::lock_guard lock(listenersMutex_);
  listeners_.erase(id);
}

void CardNotifier::Run() {
  watcherId_ = std::this_thread::get_id();
  int inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotifyFd >= 0) {
    // device.ini is replaced by a rename; watching the folder sees every way it changes.
    ::inotify_add_watch(inotifyFd, paths_.root.c_str(),
                        IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE);
  }
  // A change between Add and the start of this thread is found by the first Check.
  Check();
  while (!stop_) {
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {inotifyFd, POLLIN, 0}};
    // With no inotify descriptor only the first entry is polled and the timeout does the work. The
    // timeout is needed in any case, as a card's host folder can appear or vanish outside the
    // watched folder. poll skips a negative wakeFd_.
    int n = ::poll(fds, inotifyFd >= 0 ? 2 : 1, kPollMs);
    if (stop_ || (n > 0 && (fds[0].revents & POLLIN))) break;
    if (n > 0 && (fds[1].revents & POLLIN)) {
      alignas(inotify_event) char buffer[4096];
      // The events themselves do not matter, but they must be drained or the next poll would
      // return at once. IN_NONBLOCK ends the loop when the queue is empty.
      while (::read(inotifyFd, buffer, sizeof buffer) > 0) {
      }
    }
    Check();
  }
  if (inotifyFd >= 0) ::close(inotifyFd);
}

void CardNotifier::Check() {
  std::vector<Mounted> now = PresentNow();
  auto same = [](const Mounted& a, const Mounted& b) {
    // The host folder counts too: a card moved from /a to /b under the same name is reported as
    // removed and then inserted.
    return EqualIgnoringCase(a.name, b.name) && a.hostFolder == b.hostFolder;
  };
  auto holds = [&](const std::vector<Mounted>& list, const Mounted& m) {
    return std::any_of(list.begin(), list.end(), [&](const Mounted& x) { return same(x, m); });
  };
  std::vector<Mounted> before = std::move(last_);
  last_ = now;
  for (const Mounted& m : before)
    if (!holds(now, m)) Dispatch(CardEvent{false, u"\\" + m.name});
  for (const Mounted& m : now)
    if (!holds(before, m)) Dispatch(CardEvent{true, u"\\" + m.name});
}

// The ids are collected first and each listener is copied out, so listenersMutex_ is free during
// the call and a listener may add or remove others. One added meanwhile does not get this event.
void CardNotifier::Dispatch(const CardEvent& event) {
  std::lock_guard dispatching(dispatchMutex_);
  std::vector<int> ids;
  {
    std::lock_guard lock(listenersMutex_);
    for (const auto& [id, listener] : listeners_) ids.push_back(id);
  }
  for (int id : ids) {
    FileSystem::CardListener listener;
    {
      std::lock_guard lock(listenersMutex_);
      auto it = listeners_.find(id);
      if (it == listeners_.end()) continue;
      listener = it->second;
    }
    listener(event);
  }
}

bool SetCardInserted(const DevicePaths& paths, const std::string& name, bool inserted,
                     std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Taken before the file is loaded, so no other holder of the lock can rewrite it between this
  // read and the save.
  DeviceIniLock lock(paths);
  IniFile config;
  if (!config.Load(paths.ini)) return fail("cannot read " + paths.ini);
  for (const Card& card : CardsFromConfig(config, paths)) {
    if (!EqualIgnoringCase(card.name, W(name))) continue;
    // Nothing is written when the state is already right, which spares the watching programs a
    // reload.
    if (card.inserted == inserted) return true;
    // Uses the section's name as it stands in the file, since card.name has been trimmed.
    config.Set(card.section, "inserted", inserted ? "yes" : "no");
    if (!config.Save(paths.ini)) return fail("cannot write " + paths.ini);
    return true;
  }
  return fail("no card named '" + name + "' in " + paths.ini);
}

}  // namespace plx::fs
