// Storage cards of a device: the [card NAME] sections of device.ini, the table a file
// system keeps in step with that file, and the platform thread that reports changes.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "file_signature.h"
#include "platform/device.h"
#include "platform/fs.h"
#include "platform/ini_file.h"

namespace plx::fs {

struct Card {
  std::string section;     // "card SD Card"
  std::u16string name;     // "SD Card": the root folder's name
  std::string hostFolder;  // absolute; may be missing
  bool inserted = false;
};

// The usable card sections of config, in file order (see fs_device.h for the rules).
std::vector<Card> CardsFromConfig(const IniFile& config, const DevicePaths& paths);

// path made absolute against the working folder (unchanged when that fails).
std::string AbsolutePath(const std::string& path);

// True when the card is inserted and its host folder is a folder now.
bool IsPresent(const Card& card);

// The cards as device.ini says now. Any thread.
class CardTable {
 public:
  // Starts from config (what the device read at open); device.ini is read again whenever
  // the file changes after that.
  CardTable(DevicePaths paths, const IniFile& config);

  std::vector<Card> All();
  // The present cards, in file order.
  std::vector<Card> Present();

 private:
  FileSignature Look() const;

  DevicePaths paths_;
  std::mutex mutex_;
  FileSignature seen_;
  std::vector<Card> cards_;
};

// Listeners of card changes and the thread that finds them. The thread starts with the
// first listener and ends with this object (never destroy it from a listener).
class CardNotifier {
 public:
  CardNotifier(DevicePaths paths, CardTable* table);
  ~CardNotifier();
  CardNotifier(const CardNotifier&) = delete;
  CardNotifier& operator=(const CardNotifier&) = delete;

  int Add(FileSystem::CardListener listener);
  void Remove(int id);

 private:
  struct Mounted {
    std::u16string name;
    std::string hostFolder;
  };
  std::vector<Mounted> PresentNow();
  void Run();
  // Compares the present cards with the last look and reports the differences.
  void Check();
  void Dispatch(const CardEvent& event);

  DevicePaths paths_;
  CardTable* table_;
  std::mutex listenersMutex_;
  std::map<int, FileSystem::CardListener> listeners_;
  int nextId_ = 1;
  std::mutex dispatchMutex_;   // held while listeners run
  std::vector<Mounted> last_;  // the watcher thread's alone once it runs
  std::thread thread_;
  std::atomic<std::thread::id> watcherId_{};
  std::atomic<bool> started_{false};
  std::atomic<bool> stop_{false};
  int wakeFd_ = -1;  // eventfd that wakes the thread to stop
};

// Sets inserted = yes|no of the named card in device.ini, under the device's card lock.
bool SetCardInserted(const DevicePaths& paths, const std::string& name, bool inserted,
                     std::string* error);

}  // namespace plx::fs
