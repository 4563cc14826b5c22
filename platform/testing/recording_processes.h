// Programs started by path, for tests: notes every start; those listed as installed start.
// Named mutexes are the real ones, kept in runDir when a test gives one.
#pragma once

#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/text.h"

namespace plx::testing {

class RecordingProcesses : public Processes {
 public:
  using Processes::StartProgram;
  bool StartProgram(const std::u16string& path, const std::u16string& commandLine) override {
    started.push_back(N(path));
    commandLines.push_back(N(commandLine));
    for (const std::string& p : installed) {
      if (p == N(path)) return true;
    }
    return false;
  }
  std::unique_ptr<NamedMutex> CreateNamedMutex(const std::u16string& name, bool initialOwner,
                                               bool* existed, ErrorCode* error) override {
    if (runDir.empty()) {
      if (error) *error = kErrorNotSupported;
      return nullptr;
    }
    return CreateNamedMutexIn(runDir, name, initialOwner, existed, error);
  }
  std::vector<ProgramWindow> ListTopLevelWindows() override {
    ++windowListings;
    return windows;
  }
  std::u16string CurrentProgramFile() override { return programFile; }
  bool SetCurrentThreadPriority(ThreadPriority priority) override {
    priorities.push_back(priority);
    return true;
  }
  std::vector<std::string> started;
  std::vector<std::string> commandLines;  // beside started, one each
  std::vector<std::string> installed;
  std::string runDir;  // where the named mutexes live; empty: CreateNamedMutex fails
  std::vector<ProgramWindow> windows;  // what ListTopLevelWindows gives
  int windowListings = 0;
  std::u16string programFile = u"/bin/test-program";
  std::vector<ThreadPriority> priorities;  // every SetCurrentThreadPriority, in order
};

}  // namespace plx::testing
