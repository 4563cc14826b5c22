#include "window_bus.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/device.h"
#include "platform/process.h"
#include "platform/text.h"
#include "temp_dir.h"
#include "window_bus_peer_messages.h"
#include "window_bus_protocol.h"
#include "window_table.h"

extern char** environ;

namespace plx {
namespace {

using namespace std::chrono_literals;
using namespace plx::testing;

// Safety net for waits that should end long before it.
constexpr auto kSafety = 20s;

// A window_bus_peer process, killed when the test ends.
class Peer {
 public:
  Peer(const std::string& runDir, const std::string& partnerTitle,
       std::vector<std::string> windows) {
    std::vector<std::string> args = {PLX_BIN_DIR "/window_bus_peer", runDir, partnerTitle};
    args.insert(args.end(), windows.begin(), windows.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    ready_ = pid_ > 0 && ReadLine(out[0]) == "ready";
    close(out[0]);
  }
  ~Peer() { Kill(); }

  bool ready() const { return ready_; }
  int pid() const { return pid_; }

  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Reap();
  }
  // Stops the process (SIGSTOP) and waits until it is stopped.
  bool Stop() {
    if (kill(pid_, SIGSTOP) != 0) return false;
    int status = 0;
    return waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
  }
  // Waits for the end of the process and returns its exit code (-1 when killed).
  int Reap() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  static std::string ReadLine(int fd) {
    std::string line;
    char c;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kSafety).count())) > 0 &&
           read(fd, &c, 1) == 1 && c != '\n')
      line += c;
    return line;
  }
  pid_t pid_ = 0;
  bool ready_ = false;
};

// This process's bus with one window titled "BusTest" that answers kMode, kBounce and
// kRecord the way the peer does.
class WindowBusTest : public ::testing::Test {
 protected:
  void SetUp() override { StartBus(dir_ / "run"); }

  void StartBus(const std::string& runDir) {
    runDir_ = runDir;
    std::string error;
    WindowBus::Options options;
    options.runDir = runDir;
    options.programPath = "window_bus_test";
    options.crossing = kTestCrossing;
    options.limits = limits_;
    bus_ = WindowBus::Start(options, &error);
    ASSERT_NE(bus_, nullptr) << error;
    window_ = bus_->NewHandle();
    ASSERT_TRUE(bus_->RegisterWindow(window_, u"Main", u"BusTest"));
    bus_->SetDispatcher([this](const BusMessage& m) -> DispatchResult {
      if (m.target != window_) return {false, 0};
      switch (m.message) {
        case kMode:
          recordsAtMode_ = records_.size();
          return {true, m.lParam + 7};
        case kBounce: {
          if (m.lParam == 0) return {true, 0};
          SendResult r = bus_->SendMessage(peerWindow_, kBounce, 0, m.lParam - 1);
          return {true, r.ok() ? r.result + 1 : -1000};
        }
        case kRecord:
          records_.push_back(m.lParam);
          return {true, 0};
      }
      return {false, 0};
    });
    bus_->SetWakeUp([this] { Nudge(); });
  }

  // Starts a peer with the given windows and finds the first by its title.
  std::unique_ptr<Peer> StartPeer(std::vector<std::string> windows = {"Dialog:Peer"}) {
    auto peer = std::make_unique<Peer>(runDir_, "BusTest", windows);
    EXPECT_TRUE(peer->ready());
    std::string first = windows[0];
    peerWindow_ = bus_->FindWindow(std::nullopt, W(first.substr(first.find(':') + 1)));
    EXPECT_NE(peerWindow_, 0u);
    return peer;
  }

  // Pumps as the window layer would until done() holds (or the safety net runs out).
  bool PumpUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + kSafety;
    for (;;) {
      bus_->Pump();
      if (done()) return true;
      std::unique_lock lock(mutex_);
      if (!wake_.wait_until(lock, deadline, [this] { return woken_; })) return false;
      woken_ = false;
    }
  }

  // Wakes PumpUntil, as the bus's wake-up does.
  void Nudge() {
    std::lock_guard lock(mutex_);
    woken_ = true;
    wake_.notify_one();
  }

  std::vector<std::string> FilesOf(int pid) {
    std::vector<std::string> names;
    std::string prefix = "win-" + std::to_string(pid) + ".";
    for (const auto& entry : std::filesystem::directory_iterator(runDir_))
      if (entry.path().filename().string().starts_with(prefix))
        names.push_back(entry.path().filename().string());
    return names;
  }

  plx::testing::TempDir dir_;
  std::string runDir_;
  BusLimits limits_;  // for the next StartBus
  // Declared before the bus, whose listener calls Nudge until the bus is gone.
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  std::vector<std::intptr_t> records_;
  std::size_t recordsAtMode_ = 0;  // records_.size() when the last kMode came
  std::unique_ptr<WindowBus> bus_;
  WindowHandle window_ = 0;
  WindowHandle peerWindow_ = 0;
};

TEST_F(WindowBusTest, SendsBothWaysAndAnswersWhileWaiting) {
  auto peer = StartPeer();
  // The peer's handler asks us kMode(2 * 5) while we wait: we answer 17, it answers 1700.
  SendResult r = bus_->SendMessage(peerWindow_, kQueryMode, 5, 0);
  ASSERT_EQ(r.status, BusStatus::kOk);
  EXPECT_EQ(r.result, 1700);
}

TEST_F(WindowBusTest, NestedSendsBounceBetweenTheProcesses) {
  auto peer = StartPeer();
  for (std::intptr_t depth : {1, 2, 9}) {
    SendResult r = bus_->SendMessage(peerWindow_, kBounce, 0, depth);
    ASSERT_EQ(r.status, BusStatus::kOk) << "depth " << depth;
    EXPECT_EQ(r.result, depth) << "depth " << depth;
  }
}

TEST_F(WindowBusTest, PostsKeepTheirOrderBothWays) {
  auto peer = StartPeer();
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(bus_->PostMessage(peerWindow_, kRecord, 0, i), BusStatus::kOk);
  std::intptr_t arrived = 0;
  auto deadline = std::chrono::steady_clock::now() + kSafety;
  while (arrived >= 0 && arrived < 200 && std::chrono::steady_clock::now() < deadline) {
    arrived = bus_->SendMessage(peerWindow_, kReport, 0, 0).result;
    if (arrived < 200) std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(arrived, 200);

  // The peer posts back while we wait for its answer: posts wait for our next Pump.
  ASSERT_EQ(bus_->SendMessage(peerWindow_, kPostBack, 50, 0).result, 50);
  EXPECT_TRUE(records_.empty());
  ASSERT_TRUE(PumpUntil([&] { return records_.size() >= 50; }));
  ASSERT_EQ(records_.size(), 50u);
  for (std::size_t i = 0; i < records_.size(); ++i) EXPECT_EQ(records_[i], std::intptr_t(i));
}

TEST_F(WindowBusTest, PayloadCrossesUpToItsLimit) {
  auto peer = StartPeer();
  std::string payload(bus::kMaxPayload, '\x02');
  SendResult r = bus_->SendMessage(peerWindow_, kEcho, 0, 5, payload);
  ASSERT_EQ(r.status, BusStatus::kOk);
  EXPECT_EQ(r.result, 5 + 2 * std::intptr_t(bus::kMaxPayload));
  payload += 'x';
  EXPECT_EQ(bus_->SendMessage(peerWindow_, kEcho, 0, 5, payload).status, BusStatus::kTooLarge);
  EXPECT_EQ(bus_->PostMessage(peerWindow_, kEcho, 0, 5, payload), BusStatus::kTooLarge);
}

TEST_F(WindowBusTest, FailedSendsReturnAnErrorInsteadOfHanging) {
  enum class Setup { kDiesWhileHandling, kNeverAnswers, kStopped, kKilledBefore, kUnknownWindow };
  struct Case {
    const char* name;
    Setup setup;
    BusStatus expected;
  };
  const Case cases[] = {
      {"peer dies while handling", Setup::kDiesWhileHandling, BusStatus::kPeerGone},
      {"peer never answers", Setup::kNeverAnswers, BusStatus::kTimeout},
      {"peer stopped", Setup::kStopped, BusStatus::kTimeout},
      {"peer killed before the send", Setup::kKilledBefore, BusStatus::kPeerGone},
      {"handle the live peer does not own", Setup::kUnknownWindow, BusStatus::kNoWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the peer that never answers waits for the timeout; the others must fail
    // without it, so they keep a long one.
    bool waitsForTimeout = c.setup == Setup::kNeverAnswers || c.setup == Setup::kStopped;
    bus_->SetSendTimeout(waitsForTimeout ? 300ms : kSafety);
    auto peer = StartPeer();
    WindowHandle target = peerWindow_;
    std::uint32_t message = kEcho;
    switch (c.setup) {
      case Setup::kDiesWhileHandling:
        message = kDie;
        break;
      case Setup::kNeverAnswers:
        message = kHang;
        break;
      case Setup::kStopped:
        ASSERT_TRUE(peer->Stop());
        break;
      case Setup::kKilledBefore:
        peer->Kill();
        break;
      case Setup::kUnknownWindow:
        target = peerWindow_ + 1000;
        break;
    }
    SendResult r = bus_->SendMessage(target, message, 0, 0);
    EXPECT_EQ(r.status, c.expected);
    EXPECT_EQ(r.result, 0);
    if (c.setup == Setup::kKilledBefore) {
      EXPECT_EQ(bus_->PostMessage(target, kRecord, 0, 0), BusStatus::kPeerGone);
    }
  }
}

TEST_F(WindowBusTest, WindowsOfAKilledPeerAreNotFoundAndItsFilesGo) {
  auto peer = StartPeer({"Dialog:PlxAlarm"});
  int pid = peer->pid();
  ASSERT_TRUE(bus_->IsListed(peerWindow_));
  EXPECT_EQ(FilesOf(pid).size(), 3u);  // lock, socket, table

  peer->Kill();
  EXPECT_EQ(bus_->FindWindow(std::nullopt, u"PlxAlarm"), 0u);
  EXPECT_FALSE(bus_->IsListed(peerWindow_));
  EXPECT_TRUE(FilesOf(pid).empty());
  // Our own entry is still there.
  EXPECT_EQ(bus_->FindWindow(u"Main", u"BusTest"), window_);
}

// The device's Processes list what the window table holds, with each window's program
// file, for every live process of the device (this one's included).
TEST_F(WindowBusTest, TheDevicesProcessesListEveryProgramsWindowsWithItsProgramFile) {
  const DevicePaths paths = DevicePaths::For(dir_.path());
  ASSERT_EQ(paths.run, runDir_);
  std::unique_ptr<Processes> processes = MakeDeviceProcesses(paths);
  auto peer = StartPeer({"Dialog:PlxAlarm", "Menu:Options"});
  const WindowHandle peerMenu = bus_->FindWindow(u"Menu", u"Options");

  const ProgramWindow ours{window_, u"window_bus_test", u"Main", u"BusTest"};
  const std::u16string peerFile = W(PLX_BIN_DIR "/window_bus_peer");
  const std::vector<ProgramWindow> theirs = {{peerWindow_, peerFile, u"Dialog", u"PlxAlarm"},
                                             {peerMenu, peerFile, u"Menu", u"Options"}};
  std::vector<ProgramWindow> expected;
  if (getpid() < peer->pid()) expected.push_back(ours);
  expected.insert(expected.end(), theirs.begin(), theirs.end());
  if (getpid() > peer->pid()) expected.push_back(ours);
  EXPECT_EQ(processes->ListTopLevelWindows(), expected);

  peer->Kill();
  EXPECT_EQ(processes->ListTopLevelWindows(), std::vector<ProgramWindow>{ours});
  bus_.reset();
  EXPECT_TRUE(processes->ListTopLevelWindows().empty());
}

TEST_F(WindowBusTest, PeerThatQuitsRemovesItsFiles) {
  auto peer = StartPeer();
  int pid = peer->pid();
  ASSERT_EQ(bus_->SendMessage(peerWindow_, kQuit, 0, 0).status, BusStatus::kOk);
  EXPECT_EQ(peer->Reap(), 0);
  EXPECT_TRUE(FilesOf(pid).empty());
}

TEST_F(WindowBusTest, FindWindowComparesClassAndTitleExactly) {
  auto peer = StartPeer({"Dialog:PlxAlarm", "Main:Parlivox", "Main:"});
  WindowHandle local2 = bus_->NewHandle();
  ASSERT_TRUE(bus_->RegisterWindow(local2, u"Main", u"Second"));
  struct Case {
    std::optional<std::u16string> className;
    std::optional<std::u16string> title;
    int ownerIsPeer;  // -1: nothing found
    std::u16string foundTitle;
  };
  const Case cases[] = {
      {std::nullopt, u"PlxAlarm", 1, u"PlxAlarm"},
      {u"Dialog", std::nullopt, 1, u"PlxAlarm"},
      {u"Main", std::nullopt, 0, u"BusTest"},  // this process first
      {u"Main", u"Parlivox", 1, u"Parlivox"},
      {u"Main", u"Second", 0, u"Second"},
      {std::nullopt, u"", 1, u""},
      {u"dialog", u"PlxAlarm", -1, u""},
      {std::nullopt, u"plxalarm", -1, u""},
      {std::nullopt, u"PlxAlarm ", -1, u""},
      {u"Dialog", u"Parlivox", -1, u""},
  };
  auto windows = bus_->EnumWindows();
  ASSERT_EQ(windows.size(), 5u);
  for (const Case& c : cases) {
    SCOPED_TRACE(N(c.className.value_or(u"(any)")) + " / " + N(c.title.value_or(u"(any)")));
    WindowHandle found = bus_->FindWindow(c.className, c.title);
    if (c.ownerIsPeer < 0) {
      EXPECT_EQ(found, 0u);
      continue;
    }
    ASSERT_NE(found, 0u);
    EXPECT_EQ(WindowBus::OwnerPid(found), c.ownerIsPeer ? peer->pid() : getpid());
    auto it = std::find_if(windows.begin(), windows.end(),
                           [&](const BusWindow& w) { return w.handle == found; });
    ASSERT_NE(it, windows.end());
    EXPECT_EQ(it->title, c.foundTitle);
  }
  // Renaming and unlisting show at once.
  ASSERT_TRUE(bus_->RegisterWindow(local2, u"Main", u"Renamed"));
  EXPECT_EQ(bus_->FindWindow(std::nullopt, u"Second"), 0u);
  EXPECT_EQ(bus_->FindWindow(std::nullopt, u"Renamed"), local2);
  ASSERT_TRUE(bus_->UnregisterWindow(local2));
  EXPECT_EQ(bus_->FindWindow(std::nullopt, u"Renamed"), 0u);
}

TEST_F(WindowBusTest, MessagesToThisProcessGoThroughTheDispatcher) {
  // On the UI thread a send is a direct call.
  EXPECT_EQ(bus_->SendMessage(window_, kMode, 0, 1).result, 8);
  EXPECT_EQ(bus_->SendMessage(window_ + 1, kMode, 0, 1).status, BusStatus::kNoWindow);
  EXPECT_EQ(bus_->SendMessage(0, kMode, 0, 1).status, BusStatus::kNoWindow);

  // Posts wait for Pump.
  ASSERT_EQ(bus_->PostMessage(window_, kRecord, 0, 0), BusStatus::kOk);
  ASSERT_EQ(bus_->PostMessage(window_, kRecord, 0, 1), BusStatus::kOk);
  EXPECT_TRUE(records_.empty());
  EXPECT_EQ(bus_->Pump(), 2);
  EXPECT_EQ(records_, (std::vector<std::intptr_t>{0, 1}));

  // A send from another thread is answered by the UI thread's Pump.
  SendResult fromWorker;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    fromWorker = bus_->SendMessage(window_, kMode, 0, 10);
    done = true;
    Nudge();
  });
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(fromWorker.status, BusStatus::kOk);
  EXPECT_EQ(fromWorker.result, 17);
}

// Connects to the socket of pid (our own by default) as another process of ours would,
// without the bus.
int ConnectRaw(const std::string& runDir, int pid = getpid()) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string path = runDir + "/" + bus::SocketName(pid);
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Bytes read until the other end closes (or the safety net runs out).
std::size_t ReadToEnd(int fd) {
  std::size_t total = 0;
  char buffer[256];
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kSafety).count())) > 0) {
    ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n <= 0) break;
    total += static_cast<std::size_t>(n);
  }
  return total;
}

std::string Encoded(const bus::Frame& frame) {
  unsigned char bytes[bus::kFrameBytes];
  bus::EncodeFrame(frame, bytes);
  return std::string(reinterpret_cast<char*>(bytes), sizeof(bytes));
}

// The reply on fd, or nullopt when the other end closed (or the safety net ran out) first.
std::optional<bus::Frame> ReadReply(int fd) {
  unsigned char bytes[bus::kFrameBytes];
  std::size_t got = 0;
  pollfd p{fd, POLLIN, 0};
  while (got < sizeof(bytes) &&
         poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kSafety).count())) > 0) {
    ssize_t n = read(fd, bytes + got, sizeof(bytes) - got);
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  if (got < sizeof(bytes)) return std::nullopt;
  return bus::DecodeFrame(bytes);
}

// One raw request to the socket of pid: its reply, or nullopt when there was none.
std::optional<bus::Frame> RawRequest(const std::string& runDir, const std::string& bytes,
                                     int pid = getpid()) {
  int fd = ConnectRaw(runDir, pid);
  if (fd < 0) return std::nullopt;
  std::optional<bus::Frame> reply;
  if (write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size())) reply = ReadReply(fd);
  close(fd);
  return reply;
}

TEST_F(WindowBusTest, FromOutsideOnlyDeclaredMessagesWithTheirParametersGetThrough) {
  using bus::Refusal;
  using bus::ReplyStatus;
  int foreign = 0;
  const std::intptr_t address = reinterpret_cast<std::intptr_t>(&foreign);
  struct Case {
    const char* name;
    bus::FrameKind kind;
    std::uint32_t message;
    std::int64_t lParam;
    WindowHandle target;  // 0: our window
    std::string payload;  // sent after the frame, whose size says payloadSize
    std::string extra;    // sent beyond what the frame says
    ReplyStatus expected;
    std::optional<Refusal> refusal;
  };
  const Case cases[] = {
      {"declared post", bus::FrameKind::kPost, kRecord, 42, 0, "", "", ReplyStatus::kOk, {}},
      {"message with a pointer", bus::FrameKind::kPost, kLocalOnly, address, 0, "", "",
       ReplyStatus::kRejected, Refusal::kNotCrossing},
      {"send of one", bus::FrameKind::kSend, kLocalOnly, address, 0, "", "", ReplyStatus::kRejected,
       Refusal::kNotCrossing},
      {"parameter out of its range", bus::FrameKind::kSend, kMode, 100, 0, "", "",
       ReplyStatus::kRejected, Refusal::kNotCrossing},
      {"payload on a message without one", bus::FrameKind::kPost, kRecord, 1, 0, "x", "",
       ReplyStatus::kRejected, Refusal::kNotCrossing},
      {"window of another process", bus::FrameKind::kPost, kRecord, 1,
       bus::MakeHandle(static_cast<std::uint32_t>(getpid()) + 1, 5), "", "", ReplyStatus::kNoWindow,
       Refusal::kOtherProcess},
      {"more bytes than the frame says", bus::FrameKind::kPost, kRecord, 1, 0, "", "z",
       ReplyStatus::kRejected, Refusal::kMalformed},
      {"a reply as a request", bus::FrameKind::kReply, 0, 0, 0, "", "", ReplyStatus::kRejected,
       Refusal::kMalformed},
  };
  ::testing::internal::CaptureStderr();
  // Twice: the second refusal of a kind is counted but not told again.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      bus::Frame frame;
      frame.kind = c.kind;
      frame.target = c.target ? c.target : window_;
      frame.message = c.message;
      frame.lParam = c.lParam;
      frame.payloadSize = static_cast<std::uint32_t>(c.payload.size());
      std::uint64_t before = c.refusal ? bus_->Refused(*c.refusal) : 0;
      auto reply = RawRequest(runDir_, Encoded(frame) + c.payload + c.extra);
      ASSERT_TRUE(reply.has_value());
      EXPECT_EQ(reply->kind, bus::FrameKind::kReply);
      EXPECT_EQ(reply->status, c.expected);
      if (c.refusal) {
        EXPECT_EQ(bus_->Refused(*c.refusal), before + 1);
      }
    }
  }
  std::string told = ::testing::internal::GetCapturedStderr();
  // Only the declared post came through, once per round.
  EXPECT_EQ(bus_->Pump(), 2);
  EXPECT_EQ(records_, (std::vector<std::intptr_t>{42, 42}));
  EXPECT_EQ(foreign, 0);
  std::size_t lines = 0;
  for (std::size_t at = told.find("window bus: refused"); at != std::string::npos;
       at = told.find("window bus: refused", at + 1))
    ++lines;
  EXPECT_EQ(lines, 3u) << told;  // not crossing, another process, malformed
  // The sender's side refuses it too, without a word to the other process.
  auto peer = StartPeer();
  EXPECT_EQ(bus_->SendMessage(peerWindow_, kLocalOnly, 0, address).status, BusStatus::kRefused);
  EXPECT_EQ(bus_->PostMessage(peerWindow_, kLocalOnly, 0, address), BusStatus::kRefused);
}

TEST_F(WindowBusTest, TheOtherProcessDropsWhatMayNotCross) {
  auto peer = StartPeer();
  // Raw frames, as a program with another list of messages would send them: the peer
  // answers kLocalOnly with 1 and kEcho with l + the payload's bytes when they reach it.
  struct Case {
    const char* name;
    std::uint32_t message;
    std::int64_t lParam;
    std::string payload;
    bus::ReplyStatus expected;
    std::intptr_t result;
  };
  const Case cases[] = {
      {"declared", kEcho, 5, "\x02", bus::ReplyStatus::kOk, 7},
      {"not declared", kLocalOnly, 0, "", bus::ReplyStatus::kRejected, 0},
      {"payload on a message without one", kReport, 0, "x", bus::ReplyStatus::kRejected, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bus::Frame frame;
    frame.target = peerWindow_;
    frame.message = c.message;
    frame.lParam = c.lParam;
    frame.payloadSize = static_cast<std::uint32_t>(c.payload.size());
    auto reply = RawRequest(runDir_, Encoded(frame) + c.payload, peer->pid());
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, c.expected);
    EXPECT_EQ(reply->lParam, c.result);
  }
  EXPECT_EQ(bus_->SendMessage(peerWindow_, kEcho, 0, 1).result, 1);
}

TEST_F(WindowBusTest, SilentConnectionsDelayNoRequestAndAreDropped) {
  auto peer = StartPeer();
  // Twenty connections that never say a word; served one after the other for a second
  // each they would hold the request below past its timeout.
  std::vector<int> silent;
  for (int i = 0; i < 20; ++i) {
    int fd = ConnectRaw(runDir_, peer->pid());
    ASSERT_GE(fd, 0);
    silent.push_back(fd);
  }
  bus_->SetSendTimeout(5s);
  SendResult r = bus_->SendMessage(peerWindow_, kEcho, 0, 3);
  EXPECT_EQ(r.status, BusStatus::kOk);
  EXPECT_EQ(r.result, 3);
  // Each is dropped after its time.
  for (int fd : silent) {
    EXPECT_EQ(ReadToEnd(fd), 0u);
    close(fd);
  }

  bus_.reset();
  limits_.connections.requestTime = 100ms;
  StartBus(runDir_);
  int fd = ConnectRaw(runDir_);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "PLX", 3), 3);  // a frame begun, never finished
  EXPECT_EQ(ReadToEnd(fd), 0u);
  close(fd);
  EXPECT_EQ(bus_->Refused(bus::Refusal::kIncomplete), 1u);
}

TEST_F(WindowBusTest, ConnectionsAreCappedPerProcessAndInAll) {
  struct Case {
    const char* name;
    std::size_t perPeer;
    std::size_t total;
    int open;           // silent connections opened first
    int closedAtOnce;   // of them, the last ones, closed by the bus at once
    bool evictsOldest;  // a request beyond the total pushes the oldest silent one out
  };
  const Case cases[] = {
      {"per process", 4, 100, 10, 6, false},
      {"in all", 100, 4, 4, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bus_.reset();
    limits_.connections.perPeer = c.perPeer;
    limits_.connections.total = c.total;
    limits_.connections.requestTime = kSafety;
    StartBus(runDir_);
    std::vector<int> fds;
    for (int i = 0; i < c.open; ++i) {
      int fd = ConnectRaw(runDir_);
      ASSERT_GE(fd, 0);
      fds.push_back(fd);
    }
    for (int i = c.open - c.closedAtOnce; i < c.open; ++i) EXPECT_EQ(ReadToEnd(fds[i]), 0u);
    if (!c.evictsOldest) {
      for (int i = 0; i < c.open - c.closedAtOnce; ++i) close(fds[i]);  // room again
    }
    bus::Frame post;
    post.kind = bus::FrameKind::kPost;
    post.target = window_;
    post.message = kRecord;
    post.lParam = 9;
    auto reply = RawRequest(runDir_, Encoded(post));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, bus::ReplyStatus::kOk);
    if (c.evictsOldest) {
      EXPECT_EQ(ReadToEnd(fds[0]), 0u);
    }
    EXPECT_EQ(bus_->Refused(bus::Refusal::kTooManyConnections),
              std::uint64_t(c.closedAtOnce + (c.evictsOldest ? 1 : 0)));
    for (int i = 0; i < c.open; ++i) close(fds[i]);
    EXPECT_EQ(bus_->Pump(), 1);
  }
}

TEST_F(WindowBusTest, PostsBeyondTheQueueAreRefusedUntilItDrains) {
  struct Case {
    const char* name;
    std::size_t postsPerSender;
    std::size_t postBytesPerSender;
    std::size_t posts;
    std::size_t payload;
    std::size_t accepted;
  };
  const Case cases[] = {
      {"posts of one sender", 10, 1 << 20, 1000, 0, 10},
      {"bytes of one sender", 1000, 20 * 1024, 1000, 4096, 4},
      {"posts of all", 1000, 1 << 20, 7, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bus_.reset();
    limits_ = BusLimits{};
    limits_.postsPerSender = c.postsPerSender;
    limits_.postBytesPerSender = c.postBytesPerSender;
    limits_.posts = c.posts;
    StartBus(runDir_);
    records_.clear();
    bus::Frame post;
    post.kind = bus::FrameKind::kPost;
    post.target = window_;
    post.message = kEcho;
    post.payloadSize = static_cast<std::uint32_t>(c.payload);
    std::string bytes = Encoded(post) + std::string(c.payload, 'p');
    std::size_t accepted = 0;
    std::size_t busy = 0;
    for (int i = 0; i < 30; ++i) {
      auto reply = RawRequest(runDir_, bytes);
      ASSERT_TRUE(reply.has_value());
      if (reply->status == bus::ReplyStatus::kOk) ++accepted;
      if (reply->status == bus::ReplyStatus::kBusy) ++busy;
    }
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(busy, 30 - c.accepted);
    EXPECT_EQ(bus_->Refused(bus::Refusal::kQueueFull), busy);
    EXPECT_EQ(bus_->Pump(), int(c.accepted));
    // Drained: there is room again.
    EXPECT_EQ(RawRequest(runDir_, bytes)->status, bus::ReplyStatus::kOk);
    EXPECT_EQ(bus_->Pump(), 1);
  }

  // While this process waits in a send its queue fills with another's posts: what does
  // not fit is refused to that sender, what fits arrives in order afterwards.
  bus_.reset();
  limits_ = BusLimits{};
  limits_.posts = 15;
  StartBus(runDir_);
  records_.clear();
  auto peer = StartPeer();
  EXPECT_EQ(bus_->SendMessage(peerWindow_, kPostBack, 40, 0).result, -1);
  ASSERT_TRUE(PumpUntil([&] { return records_.size() >= 15; }));
  EXPECT_EQ(records_.size(), 15u);
  for (std::size_t i = 0; i < records_.size(); ++i) EXPECT_EQ(records_[i], std::intptr_t(i));
}

TEST_F(WindowBusTest, SentMessagesGoBeforeQueuedPosts) {
  bus::Frame post;
  post.kind = bus::FrameKind::kPost;
  post.target = window_;
  post.message = kRecord;
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(RawRequest(runDir_, Encoded(post))->status, bus::ReplyStatus::kOk);
  // A send from outside comes after the posts and is answered first.
  {
    std::lock_guard lock(mutex_);
    woken_ = false;
  }
  std::optional<bus::Frame> answer;
  std::atomic<bool> done{false};
  std::thread sender([&] {
    bus::Frame send;
    send.target = window_;
    send.message = kMode;
    send.lParam = 1;
    answer = RawRequest(runDir_, Encoded(send));
    done = true;
    Nudge();
  });
  {
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(wake_.wait_for(lock, kSafety, [this] { return woken_; }));  // it is queued
  }
  ASSERT_TRUE(PumpUntil([&] { return done.load() && records_.size() == 100; }));
  sender.join();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->lParam, 8);
  EXPECT_EQ(recordsAtMode_, 0u);
}

TEST_F(WindowBusTest, MalformedRequestsAreDroppedAndTheBusGoesOn) {
  bus::Frame valid;
  valid.kind = bus::FrameKind::kSend;
  valid.target = window_;
  valid.message = kMode;
  unsigned char good[bus::kFrameBytes];
  bus::EncodeFrame(valid, good);

  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string hugeLength(reinterpret_cast<char*>(good), sizeof(good));
  hugeLength[12] = '\xff';  // payload size 0x...ff, far above the limit
  hugeLength[13] = '\xff';
  std::string truncated(reinterpret_cast<char*>(good), 20);
  bus::Frame echo = valid;
  echo.message = kEcho;    // takes a payload
  echo.payloadSize = 100;  // claims 100 bytes, sends 3
  unsigned char echoBytes[bus::kFrameBytes];
  bus::EncodeFrame(echo, echoBytes);
  std::string shortPayload(reinterpret_cast<char*>(echoBytes), sizeof(echoBytes));
  shortPayload += "abc";
  const Case cases[] = {
      {"garbage", std::string(bus::kFrameBytes, 'x')},
      {"payload length above the limit", hugeLength},
      {"header cut short", truncated},
      {"payload cut short", shortPayload},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int fd = ConnectRaw(runDir_);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, c.bytes.data(), c.bytes.size()), ssize_t(c.bytes.size()));
    shutdown(fd, SHUT_WR);
    EXPECT_EQ(ReadToEnd(fd), 0u);
    close(fd);
    EXPECT_EQ(bus_->Pump(), 0);
  }
  // A well-formed raw post still goes through.
  valid.kind = bus::FrameKind::kPost;
  valid.message = kRecord;
  valid.lParam = 42;
  bus::EncodeFrame(valid, good);
  int fd = ConnectRaw(runDir_);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, good, sizeof(good)), ssize_t(sizeof(good)));
  EXPECT_EQ(ReadToEnd(fd), bus::kFrameBytes);  // the acknowledgement
  close(fd);
  EXPECT_EQ(bus_->Pump(), 1);
  EXPECT_EQ(records_, (std::vector<std::intptr_t>{42}));
}

TEST_F(WindowBusTest, RequestsFromAnotherUserAreRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  constexpr uid_t kNobody = 65534;
  // Open the way to the socket for that user, as a careless folder would.
  ASSERT_EQ(chmod(dir_.path().c_str(), 0711), 0);
  ASSERT_EQ(chmod(runDir_.c_str(), 0711), 0);
  std::string socketPath = runDir_ + "/" + bus::SocketName(getpid());
  ASSERT_EQ(chmod(socketPath.c_str(), 0666), 0);

  bus::Frame frame;
  frame.kind = bus::FrameKind::kPost;
  frame.target = window_;
  frame.message = kRecord;
  unsigned char bytes[bus::kFrameBytes];
  bus::EncodeFrame(frame, bytes);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socketPath.c_str(), sizeof(addr.sun_path) - 1);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only system calls here: exit 0 when the bus closed on us without a word.
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(10);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) _exit(11);
    // The bus may have closed already: a failed write is a refusal too.
    if (send(fd, bytes, sizeof(bytes), MSG_NOSIGNAL) != ssize_t(sizeof(bytes)))
      _exit(errno == EPIPE || errno == ECONNRESET ? 0 : 12);
    char reply[bus::kFrameBytes];
    _exit(read(fd, reply, sizeof(reply)) <= 0 ? 0 : 13);  // end of stream or reset
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(bus_->Pump(), 0);
  EXPECT_TRUE(records_.empty());
  EXPECT_EQ(bus_->Refused(bus::Refusal::kOtherUser), 1u);
}

TEST_F(WindowBusTest, RunFolderFilesOfOthersAreNotFollowed) {
  enum class Tamper { kSocketLinkedToOurs, kSocketOfAnotherUser, kLockOfAnotherUser, kTableLinked };
  struct Case {
    const char* name;
    Tamper tamper;
    bool needsRoot;
  };
  const Case cases[] = {
      {"socket replaced by a link to ours", Tamper::kSocketLinkedToOurs, false},
      {"socket of another user", Tamper::kSocketOfAnotherUser, true},
      {"lock file of another user", Tamper::kLockOfAnotherUser, true},
      {"table replaced by a link", Tamper::kTableLinked, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && geteuid() != 0) continue;  // cannot give files away
    auto peer = StartPeer();
    const std::string base = runDir_ + "/";
    const int pid = peer->pid();
    const std::string socket = base + bus::SocketName(pid);
    const std::string lock = base + bus::LockName(pid);
    const std::string table = base + bus::TableName(pid);
    std::uint64_t before = bus_->Refused(bus::Refusal::kBadRunFile);
    switch (c.tamper) {
      case Tamper::kSocketLinkedToOurs:
        ASSERT_EQ(unlink(socket.c_str()), 0);
        ASSERT_EQ(symlink(bus::SocketName(getpid()).c_str(), socket.c_str()), 0);
        break;
      case Tamper::kSocketOfAnotherUser:
        ASSERT_EQ(lchown(socket.c_str(), 65534, 65534), 0);
        break;
      case Tamper::kLockOfAnotherUser:
        ASSERT_EQ(unlink(lock.c_str()), 0);
        ASSERT_EQ(close(open(lock.c_str(), O_CREAT | O_WRONLY, 0600)), 0);
        ASSERT_EQ(chown(lock.c_str(), 65534, 65534), 0);
        break;
      case Tamper::kTableLinked:
        ASSERT_EQ(rename(table.c_str(), (table + ".real").c_str()), 0);
        ASSERT_EQ(symlink((bus::TableName(pid) + ".real").c_str(), table.c_str()), 0);
        break;
    }
    switch (c.tamper) {
      case Tamper::kSocketLinkedToOurs:
      case Tamper::kSocketOfAnotherUser:
        // Nothing reaches the peer, nor this process through the link.
        EXPECT_EQ(bus_->SendMessage(peerWindow_, kEcho, 0, 1).status, BusStatus::kNotAllowed);
        EXPECT_EQ(bus_->Refused(bus::Refusal::kOtherProcess), 0u);
        break;
      case Tamper::kLockOfAnotherUser:
      case Tamper::kTableLinked:
        EXPECT_EQ(bus_->FindWindow(std::nullopt, u"Peer"), 0u);
        break;
    }
    EXPECT_GT(bus_->Refused(bus::Refusal::kBadRunFile), before);
    // Whatever is there stays: not taken for a dead process's files.
    struct stat st;
    EXPECT_EQ(lstat(socket.c_str(), &st), 0);
    EXPECT_EQ(lstat(table.c_str(), &st), 0);
    peer->Kill();
    for (const std::string& name : {socket, lock, table, table + ".real"}) unlink(name.c_str());
  }
}

TEST(WindowBusStart, TakesItsOwnNamesBackFromLinks) {
  plx::testing::TempDir dir;
  std::string run = dir / "run";
  ASSERT_EQ(mkdir(run.c_str(), 0700), 0);
  const std::string target = dir / "elsewhere";
  std::ofstream(target) << "untouched";
  const int pid = getpid();
  for (const std::string& name :
       {bus::LockName(pid), bus::TableName(pid), bus::TableName(pid) + ".tmp"})
    ASSERT_EQ(symlink(target.c_str(), (run + "/" + name).c_str()), 0);

  std::string error;
  auto bus = WindowBus::Start({run, ""}, &error);
  ASSERT_NE(bus, nullptr) << error;
  WindowHandle window = bus->NewHandle();
  ASSERT_TRUE(bus->RegisterWindow(window, u"Main", u"Mine"));
  for (const std::string& name : {bus::LockName(pid), bus::TableName(pid)}) {
    struct stat st;
    ASSERT_EQ(lstat((run + "/" + name).c_str(), &st), 0) << name;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
  }
  std::ifstream in(target);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "untouched");
  EXPECT_GE(bus->Refused(bus::Refusal::kBadRunFile), 1u);
}

TEST(WindowBusStart, RefusesARunFolderOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
  plx::testing::TempDir dir;
  std::string run = dir / "run";
  ASSERT_EQ(mkdir(run.c_str(), 0700), 0);
  ASSERT_EQ(chown(run.c_str(), 65534, 65534), 0);
  std::string error;
  EXPECT_EQ(WindowBus::Start({run, ""}, &error), nullptr);
  EXPECT_NE(error.find("not a folder of this user"), std::string::npos) << error;
}

TEST_F(WindowBusTest, WorksInARunFolderTooLongForASocketAddress) {
  std::string deep = dir_.path();
  while (deep.size() < 150) deep += "/a-rather-long-folder-name";
  ASSERT_TRUE(std::filesystem::create_directories(deep));
  bus_.reset();
  StartBus(deep + "/run");
  auto peer = StartPeer();
  EXPECT_EQ(bus_->SendMessage(peerWindow_, kQueryMode, 1, 0).result, 900);
}

TEST(WindowBusStart, FitsItsConnectionsToTheLimitOfOpenFiles) {
  struct Case {
    rlim_t soft;
    rlim_t hard;
    rlim_t softAfter;         // raised as far as the connections need and the hard limit lets
    std::size_t connections;  // the limit in force
  };
  const Case cases[] = {
      {128, 4096, 1024 + 256, 1024},
      {128, 600, 600, 600 - 256},
      {128, 300, 300, 300 / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.soft) + "/" + std::to_string(c.hard));
    plx::testing::TempDir dir;
    // In a child: a hard limit once lowered cannot come back.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit limit{c.soft, c.hard};
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(10);
      std::string error;
      auto bus = WindowBus::Start({dir / "run", ""}, &error);
      if (!bus) _exit(11);
      if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur != c.softAfter) _exit(12);
      _exit(bus->ConnectionLimit() == c.connections ? 0 : 13);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

TEST(WindowBusProtocol, FramesSurviveEncoding) {
  const bus::Frame frames[] = {
      {bus::FrameKind::kSend, 1, bus::MakeHandle(1234, 7), 1084, 0, 3, bus::ReplyStatus::kOk, 0},
      {bus::FrameKind::kPost, ~0ull, ~0ull, 0xffffffffu, ~0ull, -1, bus::ReplyStatus::kOk,
       bus::kMaxPayload},
      {bus::FrameKind::kReply, 9, 0, 0, 0, INT64_MIN, bus::ReplyStatus::kNoWindow, 0},
      {bus::FrameKind::kReply, 10, 0, 0, 0, 0, bus::ReplyStatus::kBusy, 0},
  };
  for (const auto& f : frames) {
    unsigned char bytes[bus::kFrameBytes];
    bus::EncodeFrame(f, bytes);
    auto back = bus::DecodeFrame(bytes);
    ASSERT_TRUE(back.has_value()) << int(f.kind);
    EXPECT_EQ(back->kind, f.kind);
    EXPECT_EQ(back->callId, f.callId);
    EXPECT_EQ(back->target, f.target);
    EXPECT_EQ(back->wParam, f.wParam);
    EXPECT_EQ(back->lParam, f.lParam);
    EXPECT_EQ(back->payloadSize, f.payloadSize);
    if (f.kind == bus::FrameKind::kReply) {
      EXPECT_EQ(back->status, f.status);
    } else {
      EXPECT_EQ(back->message, f.message);
    }
  }
}

TEST(WindowBusProtocol, DecodingRefusesBadFrames) {
  struct Case {
    const char* name;
    std::size_t at;
    unsigned char value;
  };
  const Case cases[] = {
      {"magic", 0, 'Q'},
      {"version", 4, 9},
      {"kind 0", 6, 0},
      {"kind 4", 6, 4},
      {"payload above limit", 13, 0x11},
      {"payload far above", 15, 0x80},
  };
  for (const Case& c : cases) {
    bus::Frame f;
    unsigned char bytes[bus::kFrameBytes];
    bus::EncodeFrame(f, bytes);
    ASSERT_TRUE(bus::DecodeFrame(bytes).has_value());
    bytes[c.at] = c.value;
    EXPECT_FALSE(bus::DecodeFrame(bytes).has_value()) << c.name;
  }
  bus::Frame reply;
  reply.kind = bus::FrameKind::kReply;
  unsigned char bytes[bus::kFrameBytes];
  bus::EncodeFrame(reply, bytes);
  bytes[8] = 7;  // no such status
  EXPECT_FALSE(bus::DecodeFrame(bytes).has_value());
}

TEST(WindowBusProtocol, OnlyNumbersOfTheDeclaredMessagesCross) {
  const std::int64_t address = reinterpret_cast<std::int64_t>(&address);
  struct Case {
    std::uint32_t message;
    std::uint64_t wParam;
    std::int64_t lParam;
    std::size_t payload;
    bool crosses;
  };
  const Case cases[] = {
      {1079, 0, address, 0, false},  // alarm set: l is a record of the recorder
      {1080, 0, address, 0, false},  // alarm deleted: likewise
      {1079, 0, 0, 0, false},       {1084, 0, 0, 0, true},   {1084, 0, 3, 0, true},
      {1084, 0, 4, 0, false},       {1084, 0, -1, 0, false}, {1084, 1, 0, 0, false},
      {1049, 0, 0, 0, true},        {1049, 0, 0, 1, false},  {1035, 1, 0, 0, true},
      {1035, 0, 0, 0, false},       {1030, 7, 3, 0, true},   {1030, 0x100000000ull, 3, 0, false},
      {1030, 7, address, 0, false}, {1026, 3, 0, 0, true},   {1026, 3, 1, 0, false},
      {0x0010, 0, 0, 0, false},  // close
      {0x0111, 0, 0, 0, false},  // command
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bus::MayCross(bus::kCrossingMessages, c.message, c.wParam, c.lParam, c.payload),
              c.crosses)
        << c.message << " w " << c.wParam << " l " << c.lParam << " payload " << c.payload;
  }
}

TEST(WindowTable, FieldsSurviveEscaping) {
  for (std::string text : {"", "Parlivox", "a\tb\nc\rd", "100%", "%41", "Ünïcödé ∑"}) {
    std::string escaped = bus::EscapeField(text);
    EXPECT_EQ(escaped.find_first_of("\t\r\n"), std::string::npos) << text;
    EXPECT_EQ(bus::UnescapeField(escaped), text);
  }
  for (std::string bad : {"%", "%4", "ab%zz", "%g0"}) EXPECT_FALSE(bus::UnescapeField(bad)) << bad;
}

TEST(WindowTable, ParseKeepsOnlyWellFormedWindowsOfItsProcess) {
  bus::ProcessTable table{42, "/bin/Prog\tram", {}};
  table.windows.push_back({bus::MakeHandle(42, 1), "Dialog", "PlxAlarm"});
  table.windows.push_back({bus::MakeHandle(42, 2), "Main", "With\ttab"});
  std::string text = bus::FormatTable(table);
  char otherPid[32];
  std::snprintf(otherPid, sizeof(otherPid), "%llx",
                static_cast<unsigned long long>(bus::MakeHandle(43, 1)));
  text += "window\t" + std::string(otherPid) + "\tMain\tother pid\n";
  text += "window\tzz\tMain\tbad handle\n";
  text += "window\t0\tMain\tzero handle\n";
  text += "window\t2a00000003\tMain\n";  // a field short
  text += "window\t2a00000004\tMain\tbad %q escape\n";
  text += "garbage line\n";

  auto parsed = bus::ParseTable(42, text);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->program, "/bin/Prog\tram");
  ASSERT_EQ(parsed->windows.size(), 2u);
  EXPECT_EQ(parsed->windows[0].handle, bus::MakeHandle(42, 1));
  EXPECT_EQ(parsed->windows[1].title, "With\ttab");
  EXPECT_FALSE(bus::ParseTable(42, "window\t2a00000001\tMain\tno program line\n"));
}

}  // namespace
}  // namespace plx
