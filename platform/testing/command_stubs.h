// Host commands replaced for a test: stub programs of the given names in a folder of their
// own, put first in PATH (for the test and every program it starts) while the object
// lives. Each stub notes the arguments it was called with and exits 0.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace plx::testing {

class CommandStubs {
 public:
  struct Call {
    std::string program;            // the stub's name
    std::vector<std::string> args;  // argv[1] onwards, exactly as received
  };

  explicit CommandStubs(const std::vector<std::string>& names);
  ~CommandStubs();
  CommandStubs(const CommandStubs&) = delete;
  CommandStubs& operator=(const CommandStubs&) = delete;

  const std::string& folder() const { return dir_.path(); }
  // The calls so far, in the order they were made.
  std::vector<Call> Calls() const;
  // Waits (up to timeout) until count calls were made; returns the calls then.
  std::vector<Call> WaitForCalls(
      std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  TempDir dir_;
  std::string oldPath_;
  bool hadPath_ = false;
};

}  // namespace plx::testing
