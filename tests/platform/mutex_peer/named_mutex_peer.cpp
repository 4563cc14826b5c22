// Another process of the device for the named mutex tests: named_mutex_peer RUNDIR, then
// one command a line on standard input, one answer a line on standard output:
//   create NAME OWNER   -> "existed=0|1" (OWNER 1: owned when this call creates it)
//   wait MS             -> "acquired", "timeout" or "failed"
//   release             -> "released" or "not owner"
//   die                 -> ends at once, releasing nothing itself
#include <unistd.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/process.h"
#include "platform/text.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string runDir = argv[1];
  std::unique_ptr<plx::NamedMutex> mutex;
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "create") {
      std::string name;
      int owner = 0;
      words >> name >> owner;
      bool existed = false;
      mutex = plx::CreateNamedMutexIn(runDir, plx::W(name), owner != 0, &existed, nullptr);
      std::cout << (mutex ? (existed ? "existed=1" : "existed=0") : "failed") << std::endl;
    } else if (command == "wait") {
      std::uint32_t ms = 0;
      words >> ms;
      const plx::MutexWait result = mutex->Wait(ms);
      std::cout << (result == plx::MutexWait::kAcquired  ? "acquired"
                    : result == plx::MutexWait::kTimeout ? "timeout"
                                                         : "failed")
                << std::endl;
    } else if (command == "release") {
      std::cout << (mutex->Release() ? "released" : "not owner") << std::endl;
    } else if (command == "die") {
      _exit(0);
    }
  }
  return 0;
}
