// The recorder's start while three other programs commit to the object store back to back,
// beside its start on an idle store in the same run.
//
//   bench_store_start [STARTS [SECONDS]]
//       STARTS: recorder starts under the writers, default 10; SECONDS: how long the
//       writers write, default 30 (the starts come one after another while they do).
//
// A start is timed from the program's launch to the first dump that shows the home screen
// (dialog 133), the script dumping every 50 ms. Lines:
//   start_ms idle median=.. worst=..   (the reference: no writer)
//   start_ms busy median=.. worst=.. reached=N/STARTS busy_timeout_ms=10000
//   writers committed=N lost=N gave_up=N/3 integrity=ok
// The writers are other programs on the same SQLite file, each with SQLite's own busy
// timeout, writing a table of their own.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "platform/store.h"
#include "store_child.h"
#include "temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string kBin = PLX_BIN_DIR;

std::string Run(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Milliseconds from launch to the home screen, or -1 when the program ended before it.
double TimeOneStart(const std::string& device, const std::string& script) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const Clock::time_point launched = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string program = kBin + "/Parlivox";
    execl(program.c_str(), program.c_str(), "--device", device.c_str(), "--script", script.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string seen;
  double ms = -1;
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
    seen.append(buffer, static_cast<std::size_t>(n));
    if (seen.find("dialog 133") != std::string::npos) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
      break;
    }
  }
  // The start is what is measured: the program goes as soon as its home screen is up.
  kill(pid, SIGKILL);
  close(out[0]);
  waitpid(pid, nullptr, 0);
  return ms;
}

struct Figures {
  double median = 0, worst = 0;
  int reached = 0;
};

Figures Summarise(std::vector<double> times) {
  Figures f;
  std::vector<double> ok;
  for (double t : times)
    if (t >= 0) ok.push_back(t);
  f.reached = static_cast<int>(ok.size());
  if (ok.empty()) return f;
  std::sort(ok.begin(), ok.end());
  f.median = ok[ok.size() / 2];
  f.worst = ok.back();
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int starts = argc > 1 ? std::atoi(argv[1]) : 10;
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 30;
  plx::testing::TempDir dir;
  const std::string device = dir / "device";
  std::printf("%s", Run(kBin + "/plxdevice init --device '" + device + "' >/dev/null").c_str());
  plx::IniFile ini;
  ini.Load(device + "/device.ini");
  ini.Set("audio", "backend", "virtual");
  ini.Set("audio", "output", "discard");
  ini.Save(device + "/device.ini");
  const std::string script = dir / "script.txt";
  {
    std::ofstream out(script);
    for (int i = 0; i < 400; ++i) out << "wait 50\ndump\n";
  }
  const std::string db = device + "/objectstore.db";

  std::vector<double> idle;
  for (int i = 0; i < 3; ++i) idle.push_back(TimeOneStart(device, script));

  Run("sqlite3 '" + db + "' 'CREATE TABLE other_writes(tag TEXT, n INTEGER)'");
  std::vector<std::unique_ptr<plx::testing::StoreChild>> writers;
  for (const char* tag : {"a", "b", "c"})
    writers.push_back(std::make_unique<plx::testing::StoreChild>(
        std::vector<std::string>{"commit", db, std::to_string(seconds), tag}));
  // Each writer says "started", then "wrote N"; one that gave up after N commits says
  // "error WHY at N" instead, and that may come first.
  std::vector<std::string> last(writers.size());
  for (std::size_t w = 0; w < writers.size(); ++w)
    if (std::string line = writers[w]->ReadLine(); line != "started") last[w] = line;
  std::vector<double> busy;
  for (int i = 0; i < starts; ++i) busy.push_back(TimeOneStart(device, script));
  long wrote = 0;
  int gaveUp = 0;
  for (std::size_t w = 0; w < writers.size(); ++w) {
    if (last[w].empty()) last[w] = writers[w]->ReadLine();
    writers[w]->Wait();
    if (last[w].rfind("wrote ", 0) == 0) {
      wrote += std::atol(last[w].c_str() + 6);
    } else if (std::size_t at = last[w].rfind(" at "); at != std::string::npos) {
      wrote += std::atol(last[w].c_str() + at + 4);
      ++gaveUp;
    }
  }

  const long stored =
      std::atol(Run("sqlite3 '" + db + "' 'SELECT count(*) FROM other_writes'").c_str());
  std::string check = Run("sqlite3 '" + db + "' 'PRAGMA integrity_check'");
  while (!check.empty() && check.back() == '\n') check.pop_back();

  const Figures i = Summarise(idle), b = Summarise(busy);
  std::printf("start_ms idle median=%.0f worst=%.0f\n", i.median, i.worst);
  std::printf("start_ms busy median=%.0f worst=%.0f reached=%d/%d busy_timeout_ms=%u\n", b.median,
              b.worst, b.reached, starts, plx::kDefaultStoreBusyTimeoutMs);
  // Writers on SQLite's own busy wait can starve one another; those that gave up are
  // counted, and what they committed before must be there too.
  std::printf("writers committed=%ld lost=%ld gave_up=%d/3 integrity=%s\n", wrote, wrote - stored,
              gaveUp, check.c_str());
  return b.reached == starts && wrote == stored && check == "ok" ? 0 : 1;
}
