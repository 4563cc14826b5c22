// The window bus between two programs (this one and bench_window_bus_peer): the round
// trip of a send and the posts per second, median and worst, beside a plain Unix-socket
// echo of the same 48-byte frames on the same machine in the same run, both with a
// connection per request as the bus makes them and on one kept connection. Last, the
// round trip of a send while 1,000 silent connections are held open and four processes
// flood the peer with posts.
//
//   bench_window_bus [SENDS [POSTS [ROUNDS]]]      (defaults 5000, 20000, 5)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"
#include "window_bus.h"
#include "window_bus_bench_messages.h"
#include "window_bus_protocol.h"
#include "window_table.h"

extern char** environ;

namespace {

using namespace plx;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kSilent = 1000;
constexpr int kSilentPerChild = 25;  // below what one process may hold open
constexpr int kFlooders = 4;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Spread {
  double median = 0;
  double worst = 0;
};

// Median and largest (times) or smallest (rates) of the values.
Spread Of(std::vector<double> values, bool largerIsWorse) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], largerIsWorse ? values.back() : values.front()};
}

int Connect(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool Exchange(int fd, const unsigned char* frame) {
  unsigned char back[bus::kFrameBytes];
  if (send(fd, frame, bus::kFrameBytes, MSG_NOSIGNAL) != ssize_t(bus::kFrameBytes)) return false;
  std::size_t got = 0;
  while (got < sizeof(back)) {
    ssize_t n = read(fd, back + got, sizeof(back) - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// One 48-byte request and its answer on a connection of its own, as the bus does it.
bool EchoOnce(const std::string& path, const unsigned char* frame) {
  int fd = Connect(path);
  if (fd < 0) return false;
  bool ok = Exchange(fd, frame);
  close(fd);
  return ok;
}

// Children that keep silent connections to the peer open, or flood it with posts, from
// the moment a byte can be read from `go` until they are killed.
[[noreturn]] void HoldSilent(int go, const std::string& path) {
  char byte;
  if (read(go, &byte, 1) != 1) _exit(1);
  int fds[kSilentPerChild];
  for (int& fd : fds) fd = -1;
  for (;;) {
    for (int& fd : fds)
      if (fd < 0) fd = Connect(path);
    pollfd polls[kSilentPerChild];
    int n = 0;
    for (int fd : fds)
      if (fd >= 0) polls[n++] = {fd, POLLIN, 0};
    if (poll(polls, static_cast<nfds_t>(n), 100) > 0) {
      for (int i = 0; i < n; ++i) {
        if (!polls[i].revents) continue;
        close(polls[i].fd);
        for (int& fd : fds)
          if (fd == polls[i].fd) fd = -1;
      }
      usleep(20000);
    }
  }
}

[[noreturn]] void FloodPosts(int go, const std::string& path, WindowHandle target) {
  char byte;
  if (read(go, &byte, 1) != 1) _exit(1);
  bus::Frame post;
  post.kind = bus::FrameKind::kPost;
  post.target = target;
  post.message = bench::kCount;
  unsigned char frame[bus::kFrameBytes];
  bus::EncodeFrame(post, frame);
  for (;;) EchoOnce(path, frame);
}

}  // namespace

int main(int argc, char** argv) {
  const int sends = argc > 1 ? std::atoi(argv[1]) : 5000;
  const int posts = argc > 2 ? std::atoi(argv[2]) : 20000;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  plx::testing::TempDir dir;
  const std::string run = dir / "run";
  const std::string echo = dir / "echo.sock";

  // The peer, and the siege's children while this process still has one thread.
  std::string peerPath = PLX_BIN_DIR "/bench_window_bus_peer";
  char* peerArgv[] = {peerPath.data(), const_cast<char*>(run.c_str()),
                      const_cast<char*>(echo.c_str()), nullptr};
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return 1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  pid_t peer = 0;
  if (posix_spawn(&peer, peerArgv[0], &actions, nullptr, peerArgv, environ) != 0) return 1;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char ready[8] = {};
  if (read(out[0], ready, 6) != 6) {
    std::fprintf(stderr, "bench_window_bus: the peer did not start\n");
    return 1;
  }
  const std::string peerSocket = run + "/" + bus::SocketName(peer);
  WindowHandle target = 0;
  {
    std::string error;
    auto folder = bus::RunFolder::Open(run, nullptr, &error);
    for (const auto& table : folder ? folder->ReadOthers() : std::vector<bus::ProcessTable>{})
      if (table.pid == peer && !table.windows.empty()) target = table.windows[0].handle;
  }
  if (target == 0) return 1;
  int go[2];
  if (pipe2(go, O_CLOEXEC) != 0) return 1;
  std::vector<pid_t> children;
  for (int i = 0; i < kSilent / kSilentPerChild + kFlooders; ++i) {
    pid_t child = fork();
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (i < kSilent / kSilentPerChild) HoldSilent(go[0], peerSocket);
      FloodPosts(go[0], peerSocket, target);
    }
    children.push_back(child);
  }

  WindowBus::Options options;
  options.runDir = run;
  std::string error;
  auto windowBus = WindowBus::Start(options, &error);
  if (!windowBus) {
    std::fprintf(stderr, "bench_window_bus: %s\n", error.c_str());
    return 1;
  }
  windowBus->SetDispatcher([](const BusMessage&) { return DispatchResult{}; });

  // Round trips.
  std::vector<double> busTrips, echoTrips, keptTrips;
  for (int i = 0; i < sends; ++i) {
    auto start = Clock::now();
    SendResult r = windowBus->SendMessage(target, bench::kAddOne, 0, i % 4);
    if (!r.ok() || r.result != i % 4 + 1) {
      std::fprintf(stderr, "bench_window_bus: a send failed\n");
      return 1;
    }
    busTrips.push_back(Micros(Clock::now() - start));
  }
  unsigned char frame[bus::kFrameBytes];
  bus::EncodeFrame(bus::Frame{}, frame);
  for (int i = 0; i < sends; ++i) {
    auto start = Clock::now();
    if (!EchoOnce(echo, frame)) return 1;
    echoTrips.push_back(Micros(Clock::now() - start));
  }
  int kept = Connect(echo);
  for (int i = 0; i < sends; ++i) {
    auto start = Clock::now();
    if (!Exchange(kept, frame)) return 1;
    keptTrips.push_back(Micros(Clock::now() - start));
  }
  close(kept);

  // Posts per second, until the peer has handled them all; refused ones are posted again.
  std::vector<double> busRates, echoRates;
  long refusedPosts = 0;
  for (int round = 0; round < rounds; ++round) {
    windowBus->SendMessage(target, bench::kStartCount, 0, 0);
    auto start = Clock::now();
    for (int i = 0; i < posts; ++i) {
      BusStatus status;
      while ((status = windowBus->PostMessage(target, bench::kCount, 0, 0)) == BusStatus::kBusy) {
        ++refusedPosts;
        std::this_thread::yield();
      }
      if (status != BusStatus::kOk) return 1;
    }
    while (windowBus->SendMessage(target, bench::kHowMany, 0, 0).result < posts) {
    }
    busRates.push_back(posts / std::chrono::duration<double>(Clock::now() - start).count());

    start = Clock::now();
    for (int i = 0; i < posts; ++i)
      if (!EchoOnce(echo, frame)) return 1;
    echoRates.push_back(posts / std::chrono::duration<double>(Clock::now() - start).count());
  }

  // Under siege.
  close(go[0]);
  for (std::size_t i = 0; i < children.size(); ++i)
    if (write(go[1], "g", 1) != 1) return 1;
  std::this_thread::sleep_for(1s);  // the silent connections pile up
  std::vector<double> siegeTrips;
  int siegeSends = 0;
  for (auto end = Clock::now() + 5s; Clock::now() < end; ++siegeSends) {
    auto start = Clock::now();
    if (windowBus->SendMessage(target, bench::kAddOne, 0, 1).ok())
      siegeTrips.push_back(Micros(Clock::now() - start));
    std::this_thread::sleep_until(start + 5ms);
  }
  for (pid_t child : children) kill(child, SIGKILL);
  for (pid_t child : children) waitpid(child, nullptr, 0);
  windowBus->PostMessage(target, bench::kQuit, 0, 0);
  waitpid(peer, nullptr, 0);

  Spread b = Of(busTrips, true), e = Of(echoTrips, true), k = Of(keptTrips, true);
  std::printf(
      "send_roundtrip_us bus median=%.1f worst=%.1f | echo_per_connection median=%.1f "
      "worst=%.1f | echo_kept_connection median=%.1f worst=%.1f (%d each)\n",
      b.median, b.worst, e.median, e.worst, k.median, k.worst, sends);
  Spread bp = Of(busRates, false), ep = Of(echoRates, false);
  std::printf(
      "posts_per_s bus median=%.0f worst=%.0f (refused and posted again: %ld) | "
      "echo_per_connection median=%.0f worst=%.0f (%d posts, %d rounds)\n",
      bp.median, bp.worst, refusedPosts, ep.median, ep.worst, posts, rounds);
  Spread s = Of(siegeTrips, true);
  std::printf(
      "send_roundtrip_us under_siege (%d silent connections, %d flooding processes) "
      "median=%.1f worst=%.1f answered=%zu/%d\n",
      kSilent, kFlooders, s.median, s.worst, siegeTrips.size(), siegeSends);
  return 0;
}
