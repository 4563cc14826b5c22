/*
 * Note and Count share only the atomic counters, so a refusal can be noted from one thread while
 * another reads the numbers, without a lock.
 */
#include "window_bus_refusals.h"

#include <cstdio>

namespace plx::bus {
namespace {

const char* Describe(Refusal why) {
  switch (why) {
    case Refusal::kOtherUser:
      return "a connection from another user";
    case Refusal::kMalformed:
      return "a malformed frame";
    case Refusal::kIncomplete:
      return "a frame that never came whole";
    case Refusal::kOtherProcess:
      return "a frame for a window of another process";
    case Refusal::kNotCrossing:
      return "a message that does not cross between processes";
    case Refusal::kQueueFull:
      return "a post that does not fit in the queue";
    case Refusal::kTooManyConnections:
      return "a connection beyond the limit";
    case Refusal::kBadRunFile:
      return "a file of the run folder";
  }
  return "?";
}

}  // namespace

void RefusalLog::Note(Refusal why, const std::string& detail) {
  // fetch_add gives the value before the addition, so when several threads note the same kind at
  // once just one sees 0 and prints. The kind is the index: a new one needs kRefusalKinds raised
  // too.
  if (counts_[static_cast<std::size_t>(why)].fetch_add(1) != 0) return;
  std::fprintf(stderr, "window bus: refused %s (%s); more of these are only counted\n",
               Describe(why), detail.c_str());
  std::fflush(stderr);
}

std::uint64_t RefusalLog::Count(Refusal why) const {
  return counts_[static_cast<std::size_t>(why)].load();
}

}  // namespace plx::bus
