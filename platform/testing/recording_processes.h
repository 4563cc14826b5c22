// Programs started by path, for tests: notes every start; those listed as installed start.
#pragma once

#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/text.h"

namespace plx::testing {

class RecordingProcesses : public Processes {
 public:
  bool StartProgram(const std::u16string& path) override {
    started.push_back(N(path));
    for (const std::string& p : installed) {
      if (p == N(path)) return true;
    }
    return false;
  }
  std::vector<std::string> started;
  std::vector<std::string> installed;
};

}  // namespace plx::testing
