// The other process of the window bus tests: lists its windows, then pumps its bus until
// told to quit, answering the messages of window_bus_peer_messages.h.
//
//   window_bus_peer RUN_DIR PARTNER_TITLE CLASS:TITLE...
//
// Prints "ready" on standard output once its windows are listed.
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/text.h"
#include "window_bus.h"
#include "window_bus_peer_messages.h"

using namespace plx;
using namespace plx::testing;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s RUN_DIR PARTNER_TITLE CLASS:TITLE...\n", argv[0]);
    return 2;
  }
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
  std::string error;
  WindowBus::Options options;
  options.runDir = argv[1];
  options.programPath = argv[0];
  options.crossing = kTestCrossing;
  auto bus = WindowBus::Start(options, &error);
  if (!bus) {
    std::fprintf(stderr, "window_bus_peer: %s\n", error.c_str());
    return 1;
  }
  const std::u16string partnerTitle = W(argv[2]);

  std::mutex mutex;
  std::condition_variable woken;
  bool wake = false;
  bool quit = false;
  std::vector<std::intptr_t> records;
  std::vector<WindowHandle> mine;

  auto partner = [&] { return bus->FindWindow(std::nullopt, partnerTitle); };
  bus->SetDispatcher([&](const BusMessage& m) -> DispatchResult {
    if (std::find(mine.begin(), mine.end(), m.target) == mine.end()) return {false, 0};
    switch (m.message) {
      case kQueryMode: {
        SendResult r =
            bus->SendMessage(partner(), kMode, 0, static_cast<std::intptr_t>(m.wParam * 2));
        return {true, r.ok() ? r.result * 100 : -1};
      }
      case kBounce: {
        if (m.lParam == 0) return {true, 0};
        SendResult r = bus->SendMessage(partner(), kBounce, 0, m.lParam - 1);
        return {true, r.ok() ? r.result + 1 : -1000};
      }
      case kRecord:
        records.push_back(m.lParam);
        return {true, 0};
      case kReport: {
        for (std::size_t i = 0; i < records.size(); ++i)
          if (records[i] != static_cast<std::intptr_t>(i)) return {true, -1};
        return {true, static_cast<std::intptr_t>(records.size())};
      }
      case kPostBack: {
        WindowHandle to = partner();
        for (std::uintptr_t i = 0; i < m.wParam; ++i)
          if (bus->PostMessage(to, kRecord, 0, static_cast<std::intptr_t>(i)) != BusStatus::kOk)
            return {true, -1};
        return {true, static_cast<std::intptr_t>(m.wParam)};
      }
      case kHang:
        for (;;) pause();
      case kDie:
        _exit(3);
      case kEcho: {
        std::intptr_t sum = m.lParam;
        for (unsigned char c : m.payload) sum += c;
        return {true, sum};
      }
      case kQuit:
        quit = true;
        return {true, 0};
      case kLocalOnly:
        return {true, 1};
    }
    return {false, 0};
  });
  bus->SetWakeUp([&] {
    std::lock_guard lock(mutex);
    wake = true;
    woken.notify_one();
  });

  for (int i = 3; i < argc; ++i) {
    std::string window = argv[i];
    auto colon = window.find(':');
    WindowHandle handle = bus->NewHandle();
    if (colon == std::string::npos ||
        !bus->RegisterWindow(handle, W(window.substr(0, colon)), W(window.substr(colon + 1))))
      return 1;
    mine.push_back(handle);
  }
  std::printf("ready\n");
  std::fflush(stdout);

  while (!quit) {
    {
      std::unique_lock lock(mutex);
      woken.wait(lock, [&] { return wake; });
      wake = false;
    }
    bus->Pump();
  }
  return 0;
}
