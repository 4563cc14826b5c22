// What a process's window bus refused from outside: counted per kind, and the first of
// each kind told on standard error, so a flood of bad frames cannot flood the log too.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace plx::bus {

enum class Refusal {
  kOtherUser,           // a connection from a process of another user
  kMalformed,           // a frame that does not decode, a reply as a request, extra bytes
  kIncomplete,          // the connection ended, or its time ran out, before the frame was whole
  kOtherProcess,        // a frame for a window of another process
  kNotCrossing,         // a message (or parameters, or payload) that does not cross processes
  kQueueFull,           // a post beyond what the queue takes from its sender or from all
  kTooManyConnections,  // beyond the connections one process, or all, may hold open
  kBadRunFile,          // a run-folder file that is a link, not a plain file or socket, or not ours
};
inline constexpr std::size_t kRefusalKinds = 8;

class RefusalLog {
 public:
  // Counts one refusal; the first of its kind is told on standard error with detail.
  void Note(Refusal why, const std::string& detail);
  std::uint64_t Count(Refusal why) const;

 private:
  std::array<std::atomic<std::uint64_t>, kRefusalKinds> counts_{};
};

}  // namespace plx::bus
