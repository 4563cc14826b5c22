#include "store_process_identity.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace plx {
namespace {

// State letter and start time of a process; false when it has no /proc entry.
bool ReadStat(std::int64_t pid, char* state, std::int64_t* startTime) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return false;
  // The command name is in parentheses and may hold blanks: fields start after the last ')'.
  auto close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  fields >> *state;
  // Field 3 is the state; the start time is field 22.
  for (int n = 4; n < 22; ++n) fields >> field;
  fields >> *startTime;
  return !fields.fail();
}

}  // namespace

ProcessIdentity CurrentProcess() {
  ProcessIdentity self;
  self.pid = getpid();
  char state = 0;
  ReadStat(self.pid, &state, &self.startTime);
  return self;
}

bool IsProcessRunning(const ProcessIdentity& process) {
  char state = 0;
  std::int64_t startTime = 0;
  if (!ReadStat(process.pid, &state, &startTime)) return false;
  return state != 'Z' && state != 'X' && startTime == process.startTime;
}

}  // namespace plx
