// Another program of the same user that abuses the window bus of a running recorder, for
// the end-to-end tests. It finds the recorder by its window titled "Parlivox" in the run
// folder and talks to its socket with raw frames.
//
//   window_bus_intruder RUN_DIR fuzz SEED FRAMES
//     FRAMES requests, one connection each: the first fifth messages 1079 and 1080 (whose
//     l is a record pointer inside the recorder) with any parameters, the rest every
//     message number the home and record screens handle, with random parameters, kinds,
//     payloads and targets (the recorder's windows, handles near them, made-up ones).
//     Then one real send. Prints "fuzz ..." lines; exits 0 when every request was answered,
//     none of 1079 and 1080 was taken, and the real send was answered.
//
//   window_bus_intruder RUN_DIR siege SECONDS IDLE
//     For SECONDS: IDLE silent connections held open by child processes (opened again
//     when the recorder drops them), processes flooding posts (plain and with 4 KiB of
//     payload), a window "PlxAlarm" that never answers the recorder's mode answer while the
//     recorder is asked for its mode again and again, so it waits in a send, and a real
//     send every 20 ms. Prints "siege ..." lines with the round trips, the posts' fate and
//     the recorder's resident memory before, during and after.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/shell.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "recorder/home/home_screen_ids.h"
#include "recorder/recordscreen/record_screen_ids.h"
#include "window_bus.h"
#include "window_bus_protocol.h"
#include "window_table.h"

namespace {

using namespace plx;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Recorder {
  int pid = 0;
  WindowHandle home = 0;
  std::vector<WindowHandle> windows;
};

std::optional<Recorder> FindRecorder(const std::string& runDir) {
  std::string error;
  auto folder = bus::RunFolder::Open(runDir, nullptr, &error);
  if (!folder) {
    std::fprintf(stderr, "intruder: %s\n", error.c_str());
    return std::nullopt;
  }
  for (const bus::ProcessTable& table : folder->ReadOthers()) {
    Recorder r;
    r.pid = table.pid;
    for (const bus::TableWindow& w : table.windows) {
      r.windows.push_back(w.handle);
      if (w.title == "Parlivox" && r.home == 0) r.home = w.handle;
    }
    if (r.home != 0) return r;
  }
  std::fprintf(stderr, "intruder: no window titled Parlivox in %s\n", runDir.c_str());
  return std::nullopt;
}

std::string SocketPath(const std::string& runDir, int pid) {
  return runDir + "/" + bus::SocketName(pid);
}

// A non-blocking connection; a full backlog is tried again until `patience` has passed.
int Connect(const std::string& path, std::chrono::milliseconds patience = 0ms) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof(addr.sun_path)) return -1;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  const auto until = Clock::now() + patience;
  while (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    if (errno == EINTR) continue;
    if (errno == EAGAIN && Clock::now() < until) {
      std::this_thread::sleep_for(2ms);
      continue;
    }
    close(fd);
    return -1;
  }
  return fd;
}

// One request on a connection of its own: the reply, or nullopt when none came in time.
std::optional<bus::Frame> Request(const std::string& path, const bus::Frame& frame,
                                  const std::string& payload, std::chrono::milliseconds wait) {
  int fd = Connect(path, wait);
  if (fd < 0) return std::nullopt;
  unsigned char header[bus::kFrameBytes];
  bus::EncodeFrame(frame, header);
  std::string bytes(reinterpret_cast<char*>(header), sizeof(header));
  bytes += payload;
  std::optional<bus::Frame> reply;
  if (send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
    unsigned char in[bus::kFrameBytes];
    std::size_t got = 0;
    const auto until = Clock::now() + wait;
    while (got < sizeof(in)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      pollfd p{fd, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      ssize_t n = read(fd, in + got, sizeof(in) - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got == sizeof(in)) reply = bus::DecodeFrame(in);
  }
  close(fd);
  return reply;
}

bus::Frame Frame(bus::FrameKind kind, WindowHandle target, std::uint32_t message, std::uint64_t w,
                 std::int64_t l, std::size_t payload = 0) {
  bus::Frame f;
  f.kind = kind;
  f.target = target;
  f.message = message;
  f.wParam = w;
  f.lParam = l;
  f.payloadSize = static_cast<std::uint32_t>(payload);
  return f;
}

// ---------------------------------------------------------------------------------------
// fuzz

// Every message number the home screen and the record screen handle, theirs and the
// window layer's.
std::vector<std::uint32_t> HandledMessages() {
  std::vector<std::uint32_t> m = {
      home::kMsgRunButton,
      home::kMsgBuildKeypad,
      home::kMsgLaunchKey,
      home::kMsgRepaint,
      home::kMsgModeQuery,
      home::kMsgAlarmSet,
      home::kMsgAlarmDeleted,
      recordscreen::kMsgModeChanged,
      recordscreen::kMsgAlarmPlayerQuery,
      recordscreen::kMsgStorageCard,
      recordscreen::kMsgPlayProgress,
      kMsgRecordCreated,
      kMsgDatabaseDeleted,
      kMsgRecordDeleted,
      kMsgRecordChanged,
      kMsgDriveChange,
      kMsgActivate,
      kMsgPaint,
      kMsgClose,
      kMsgNotify,
      kMsgContextMenu,
      kMsgKeyDown,
      kMsgKeyUp,
      kMsgChar,
      kMsgInitDialog,
      kMsgCommand,
      kMsgTimer,
      kMsgInitMenuPopup,
      kMsgLButtonDown,
      kMsgLButtonUp,
      kMsgLButtonDblClk,
      kMsgHotKey,
      1032,
      1035,
      1036,
  };
  std::sort(m.begin(), m.end());
  m.erase(std::unique(m.begin(), m.end()), m.end());
  return m;
}

struct Params {
  std::uint64_t w;
  std::int64_t l;
};

Params RandomParams(std::mt19937_64& rng, std::uint32_t message) {
  auto small = [&] { return static_cast<std::int64_t>(rng() % 33) - 16; };
  auto pointer = [&] {
    return static_cast<std::int64_t>(0x00007f0000000000ull | ((rng() & 0xffffffffffull) & ~7ull));
  };
  const bus::CrossingMessage* declared = bus::FindCrossing(bus::kCrossingMessages, message);
  switch (rng() % 4) {
    case 0:
      return {rng(), static_cast<std::int64_t>(rng())};
    case 1:
      return {static_cast<std::uint64_t>(small()), small()};
    case 2:
      return {static_cast<std::uint64_t>(pointer()), pointer()};
    default:
      if (!declared) return {rng() % 8, small()};
      return {declared->wMin + rng() % (declared->wMax - declared->wMin + 1),
              declared->lMin +
                  static_cast<std::int64_t>(
                      rng() % static_cast<std::uint64_t>(declared->lMax - declared->lMin + 1))};
  }
}

WindowHandle RandomTarget(std::mt19937_64& rng, const Recorder& r) {
  WindowHandle listed = r.windows[rng() % r.windows.size()];
  switch (rng() % 10) {
    case 0:
      return bus::MakeHandle(static_cast<std::uint32_t>(r.pid), static_cast<std::uint32_t>(rng()));
    case 1:
    case 2:
    case 3:
    case 4:
      return listed + rng() % 97 - 48;  // controls and dialogs near it
    default:
      return listed;
  }
}

int Fuzz(const std::string& runDir, std::uint64_t seed, int frames) {
  auto recorder = FindRecorder(runDir);
  if (!recorder) return 2;
  const std::string path = SocketPath(runDir, recorder->pid);
  const std::vector<std::uint32_t> handled = HandledMessages();
  std::mt19937_64 rng(seed);
  long answered = 0, refused = 0, noWindow = 0, busy = 0, noReply = 0;
  long pointerFrames = 0, pointerTaken = 0, declaredTaken = 0;
  for (int i = 0; i < frames; ++i) {
    const bool pointerPhase = i < frames / 5;
    std::uint32_t message = pointerPhase ? (rng() % 2 ? home::kMsgAlarmSet : home::kMsgAlarmDeleted)
                                         : handled[rng() % handled.size()];
    Params p = RandomParams(rng, message);
    std::string payload;
    if (rng() % 8 == 0) payload.assign(1 + rng() % 64, static_cast<char>(rng()));
    bus::FrameKind kind = rng() % 2 ? bus::FrameKind::kSend : bus::FrameKind::kPost;
    bus::Frame frame = Frame(kind, RandomTarget(rng, *recorder), message, p.w, p.l, payload.size());
    frame.callId = static_cast<std::uint64_t>(i) + 1;
    auto reply = Request(path, frame, payload, 10s);
    if (!reply) {
      ++noReply;
      continue;
    }
    const bool isPointerMessage =
        message == home::kMsgAlarmSet || message == home::kMsgAlarmDeleted;
    pointerFrames += isPointerMessage;
    switch (reply->status) {
      case bus::ReplyStatus::kOk:
        ++answered;
        if (isPointerMessage) ++pointerTaken;
        if (bus::FindCrossing(bus::kCrossingMessages, message)) ++declaredTaken;
        break;
      case bus::ReplyStatus::kRejected:
        ++refused;
        break;
      case bus::ReplyStatus::kNoWindow:
        ++noWindow;
        break;
      case bus::ReplyStatus::kBusy:
        ++busy;
        break;
    }
  }
  auto last =
      Request(path, Frame(bus::FrameKind::kSend, recorder->home, home::kMsgRepaint, 0, 0), "", 10s);
  const bool lastAnswered = last && last->status == bus::ReplyStatus::kOk;
  std::printf("fuzz frames=%d answered=%ld refused=%ld nowindow=%ld busy=%ld noreply=%ld\n", frames,
              answered, refused, noWindow, busy, noReply);
  std::printf("fuzz pointer_frames=%ld pointer_taken=%ld declared_taken=%ld\n", pointerFrames,
              pointerTaken, declaredTaken);
  std::printf("fuzz final_send=%s\n", lastAnswered ? "answered" : "failed");
  return noReply == 0 && pointerTaken == 0 && lastAnswered ? 0 : 1;
}

// ---------------------------------------------------------------------------------------
// siege

// Counters the child processes share with the parent.
struct Shared {
  static constexpr int kChildren = 128;
  std::atomic<long> open[kChildren];
  std::atomic<long> connects;
  std::atomic<long> postsOk, postsBusy, postsRefused, postsUnanswered;
};

long ResidentKb(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

std::string OpenFilesLimit(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("Max open files", 0) == 0) {
      std::string rest = line.substr(14);
      rest.erase(0, rest.find_first_not_of(' '));
      return rest.substr(0, rest.find(' '));
    }
  return "?";
}

// A child that keeps `count` silent connections open until `end`.
[[noreturn]] void HoldIdle(const std::string& path, int count, Clock::time_point end,
                           std::atomic<long>& open, std::atomic<long>& connects) {
  std::vector<int> fds(static_cast<std::size_t>(count), -1);
  while (Clock::now() < end) {
    long held = 0;
    for (int& fd : fds) {
      if (fd < 0) {
        fd = Connect(path);
        if (fd >= 0) connects.fetch_add(1);
      }
      held += fd >= 0;
    }
    open.store(held);
    std::vector<pollfd> polls;
    for (int fd : fds)
      if (fd >= 0) polls.push_back({fd, POLLIN, 0});
    if (poll(polls.data(), polls.size(), 50) > 0) {
      for (const pollfd& p : polls) {
        if (!p.revents) continue;
        close(p.fd);
        std::replace(fds.begin(), fds.end(), p.fd, -1);
      }
      std::this_thread::sleep_for(20ms);  // the bus dropped some: come back a little later
    }
  }
  open.store(0);
  _exit(0);
}

// A child that posts message 1049 as fast as it is taken until `end`.
[[noreturn]] void FloodPosts(const std::string& path, WindowHandle home, std::size_t payload,
                             Clock::time_point end, Shared& shared) {
  const std::string bytes(payload, 'F');
  while (Clock::now() < end) {
    auto reply = Request(path, Frame(bus::FrameKind::kPost, home, home::kMsgRepaint, 0, 0, payload),
                         bytes, 5s);
    if (!reply) {
      shared.postsUnanswered.fetch_add(1);
    } else if (reply->status == bus::ReplyStatus::kOk) {
      shared.postsOk.fetch_add(1);
      continue;
    } else if (reply->status == bus::ReplyStatus::kBusy) {
      shared.postsBusy.fetch_add(1);
    } else {
      shared.postsRefused.fetch_add(1);
    }
    // Refused: try again soon, without taking a whole core of a small machine for it.
    std::this_thread::sleep_for(1ms);
  }
  _exit(0);
}

int Siege(const std::string& runDir, int seconds, int idle) {
  auto recorder = FindRecorder(runDir);
  if (!recorder) return 2;
  const int pid = recorder->pid;
  const std::string path = SocketPath(runDir, pid);

  long start = 0;
  for (int i = 0; i < 10; ++i) {
    start = std::max(start, ResidentKb(pid));
    std::this_thread::sleep_for(50ms);
  }

  auto* shared = static_cast<Shared*>(
      mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  if (shared == MAP_FAILED) return 2;
  new (shared) Shared{};
  // Children first, while this process has one thread. 25 connections each keeps every
  // child below the connections one process may hold.
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  std::vector<pid_t> children;
  const int perChild = 25;
  const int holders = std::min(Shared::kChildren, (idle + perChild - 1) / perChild);
  auto spawn = [&](auto body) {
    pid_t child = fork();
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      body();
    }
    if (child > 0) children.push_back(child);
  };
  for (int i = 0; i < holders; ++i) {
    int count = std::min(perChild, idle - i * perChild);
    spawn([&] { HoldIdle(path, count, end, shared->open[i], shared->connects); });
  }
  for (std::size_t payload : {std::size_t{0}, std::size_t{0}, std::size_t{0}, std::size_t{0},
                              std::size_t{4096}, std::size_t{4096}})
    spawn([&] { FloodPosts(path, recorder->home, payload, end, *shared); });

  // A window "PlxAlarm" that never answers: the recorder, asked for its mode, sends its
  // answer there and waits.
  WindowBus::Options options;
  options.runDir = runDir;
  std::string error;
  auto own = WindowBus::Start(options, &error);
  if (!own) {
    std::fprintf(stderr, "intruder: %s\n", error.c_str());
    return 2;
  }
  own->RegisterWindow(own->NewHandle(), u"Dialog", u"PlxAlarm");
  std::atomic<long> queries{0};
  std::thread asker([&] {
    while (Clock::now() < end) {
      Request(path, Frame(bus::FrameKind::kSend, recorder->home, home::kMsgModeQuery, 0, 0), "",
              15s);
      queries.fetch_add(1);
    }
  });

  std::vector<double> roundTrips;
  long probes = 0, failed = 0;
  std::thread prober([&] {
    while (Clock::now() < end) {
      auto before = Clock::now();
      auto reply = Request(
          path, Frame(bus::FrameKind::kSend, recorder->home, home::kMsgRepaint, 0, 0), "", 5s);
      auto ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
      ++probes;
      if (reply && reply->status == bus::ReplyStatus::kOk)
        roundTrips.push_back(ms);
      else
        ++failed;
      std::this_thread::sleep_until(before + 20ms);
    }
  });

  long peak = start;
  long heldPeak = 0;
  while (Clock::now() < end) {
    peak = std::max(peak, ResidentKb(pid));
    long held = 0;
    for (int i = 0; i < holders; ++i) held += shared->open[i].load();
    heldPeak = std::max(heldPeak, held);
    std::this_thread::sleep_for(50ms);
  }
  prober.join();
  for (pid_t child : children) waitpid(child, nullptr, 0);
  asker.join();
  // The queue drains once the recorder is left alone.
  long after = 0;
  for (int i = 0; i < 40; ++i) {
    after = ResidentKb(pid);
    peak = std::max(peak, after);
    std::this_thread::sleep_for(50ms);
  }

  std::sort(roundTrips.begin(), roundTrips.end());
  double median = roundTrips.empty() ? -1 : roundTrips[roundTrips.size() / 2];
  double worst = roundTrips.empty() ? -1 : roundTrips.back();
  double p99 = roundTrips.empty() ? -1 : roundTrips[roundTrips.size() * 99 / 100];
  long over50 =
      std::count_if(roundTrips.begin(), roundTrips.end(), [](double ms) { return ms > 50; });
  std::printf("siege seconds=%d idle=%d idle_held_peak=%ld idle_connects=%ld mode_queries=%ld\n",
              seconds, idle, heldPeak, shared->connects.load(), queries.load());
  std::printf("siege recorder_open_files=%s connection_limit_note=%s\n",
              OpenFilesLimit(pid).c_str(),
              heldPeak + 64 < idle ? "fewer_held_than_asked" : "all_held");
  std::printf(
      "siege probes=%ld answered=%zu failed=%ld median_ms=%.2f p99_ms=%.2f worst_ms=%.2f "
      "over_50ms=%ld\n",
      probes, roundTrips.size(), failed, median, p99, worst, over50);
  std::printf("siege posts ok=%ld busy=%ld refused=%ld unanswered=%ld\n", shared->postsOk.load(),
              shared->postsBusy.load(), shared->postsRefused.load(),
              shared->postsUnanswered.load());
  std::printf("siege rss_kb start=%ld max=%ld after=%ld\n", start, peak, after);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s RUN_DIR fuzz SEED FRAMES | RUN_DIR siege SECONDS IDLE\n",
                 argv[0]);
    return 2;
  }
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string runDir = argv[1];
  const std::string mode = argv[2];
  if (mode == "fuzz") return Fuzz(runDir, std::strtoull(argv[3], nullptr, 10), std::atoi(argv[4]));
  if (mode == "siege") return Siege(runDir, std::atoi(argv[3]), std::atoi(argv[4]));
  std::fprintf(stderr, "intruder: unknown mode %s\n", mode.c_str());
  return 2;
}
