// The second program of bench_window_bus: a window "BenchPeer" on the window bus of
// RUN_DIR that answers window_bus_bench_messages.h, and a plain echo on the Unix socket
// ECHO_SOCKET (48 bytes back for every 48, on as many requests as a connection brings).
//
//   bench_window_bus_peer RUN_DIR ECHO_SOCKET
//
// Prints "ready" once both listen.
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "window_bus.h"
#include "window_bus_bench_messages.h"

using namespace plx;

namespace {

// Serves one connection at a time: while one client is being answered, others wait in the listen
// backlog until the descriptor is closed.
void Echo(int listenFd) {
  for (;;) {
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    unsigned char frame[bus::kFrameBytes];
    for (;;) {
      std::size_t got = 0;
      // A stream read may return fewer bytes than asked, so the frame is gathered piece by piece.
      // End of stream or an error leaves got short, and the test below then ends the connection.
      while (got < sizeof(frame)) {
        ssize_t n = read(fd, frame + got, sizeof(frame) - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
      if (got < sizeof(frame) || write(fd, frame, sizeof(frame)) != ssize_t(sizeof(frame))) break;
    }
    close(fd);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  // The kernel kills this process when the thread that started it ends, so an aborted bench leaves
  // no peer running.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // addr starts zeroed and the copy stops one byte early, so sun_path stays terminated.
  std::strncpy(addr.sun_path, argv[2], sizeof(addr.sun_path) - 1);
  int echoFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (bind(echoFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      listen(echoFd, SOMAXCONN) != 0)
    return 1;
  // Echo never returns, so its thread can't be joined; it ends with the process.
  std::thread(Echo, echoFd).detach();

  WindowBus::Options options;
  options.runDir = argv[1];
  std::string error;
  auto windowBus = WindowBus::Start(options, &error);
  if (!windowBus) {
    std::fprintf(stderr, "bench peer: %s\n", error.c_str());
    return 1;
  }
  std::mutex mutex;
  std::condition_variable woken;
  bool wake = false;
  bool quit = false;
  std::intptr_t counted = 0;
  WindowHandle window = windowBus->NewHandle();
  windowBus->SetDispatcher([&](const BusMessage& m) -> DispatchResult {
    if (m.target != window) return {false, 0};
    switch (m.message) {
      case bench::kAddOne:
        return {true, m.lParam + 1};
      case bench::kCount:
        ++counted;
        return {true, 0};
      case bench::kHowMany:
        return {true, counted};
      case bench::kStartCount:
        counted = 0;
        return {true, 0};
      case bench::kQuit:
        quit = true;
        return {true, 0};
    }
    return {false, 0};
  });
  // Setting the flag under the mutex keeps a wake-up from falling between the waiter's test and
  // its sleep.
  windowBus->SetWakeUp([&] {
    std::lock_guard lock(mutex);
    wake = true;
    woken.notify_one();
  });
  // The dispatcher and the wake-up are in place before the window can be found by others.
  if (!windowBus->RegisterWindow(window, u"Bench", u"BenchPeer")) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  while (!quit) {
    {
      std::unique_lock lock(mutex);
      woken.wait(lock, [&] { return wake; });
      // Cleared before Pump, so a wake-up that comes while pumping causes another round.
      wake = false;
    }
    windowBus->Pump();
  }
  return 0;
}
