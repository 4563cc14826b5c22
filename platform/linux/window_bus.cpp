#include "window_bus.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

#include "platform/text.h"
#include "unix_socket.h"
#include "window_bus_protocol.h"
#include "window_table.h"

namespace plx {

using bus::Deadline;
using bus::Frame;
using bus::FrameKind;
using bus::IoResult;
using bus::ReplyStatus;

namespace {

// How long the listener gives a connected sender to deliver its request.
constexpr std::chrono::seconds kRequestReadTime{1};

// A message sent from another thread of this process, answered by Pump.
struct LocalCall {
  std::mutex mutex;
  std::condition_variable done;
  bool answered = false;
  DispatchResult result;
};

// A message waiting for the UI thread.
struct Pending {
  BusMessage message;
  std::uint64_t callId = 0;
  int replyFd = -1;                  // a send from another process: answer on it
  std::shared_ptr<LocalCall> local;  // a send from another thread of this process
};

void WriteEvent(int fd) {
  std::uint64_t one = 1;
  while (write(fd, &one, sizeof(one)) < 0 && errno == EINTR) {
  }
}

void DrainEvent(int fd) {
  std::uint64_t count;
  while (read(fd, &count, sizeof(count)) > 0) {
  }
}

bool WriteFrame(int fd, const Frame& frame, std::string_view payload, Deadline deadline) {
  unsigned char header[bus::kFrameBytes];
  bus::EncodeFrame(frame, header);
  return bus::WriteAll(fd, header, sizeof(header), deadline) == IoResult::kOk &&
         bus::WriteAll(fd, payload.data(), payload.size(), deadline) == IoResult::kOk;
}

// Reads one frame and its payload; nullopt (with *io telling why) when none came whole.
std::optional<Frame> ReadFrame(int fd, std::string* payload, Deadline deadline, IoResult* io) {
  unsigned char header[bus::kFrameBytes];
  *io = bus::ReadExactly(fd, header, sizeof(header), deadline);
  if (*io != IoResult::kOk) return std::nullopt;
  auto frame = bus::DecodeFrame(header);
  if (!frame) {
    *io = IoResult::kError;
    return std::nullopt;
  }
  payload->resize(frame->payloadSize);
  *io = bus::ReadExactly(fd, payload->data(), payload->size(), deadline);
  if (*io != IoResult::kOk) return std::nullopt;
  return frame;
}

void Reply(int fd, std::uint64_t callId, ReplyStatus status, std::intptr_t result) {
  Frame reply;
  reply.kind = FrameKind::kReply;
  reply.callId = callId;
  reply.status = status;
  reply.lParam = result;
  WriteFrame(fd, reply, {}, std::chrono::steady_clock::now() + kRequestReadTime);
}

BusStatus StatusOf(ReplyStatus status) {
  return status == ReplyStatus::kOk ? BusStatus::kOk : BusStatus::kNoWindow;
}

}  // namespace

struct WindowBus::Impl {
  Options options;
  int pid = static_cast<int>(getpid());
  std::unique_ptr<bus::RunFolder> folder;
  int listenFd = -1;
  int stopFd = -1;      // wakes the listener to end
  int incomingFd = -1;  // signalled at every queued message; the waiting UI thread polls it
  std::thread listener;

  std::atomic<std::uint32_t> nextLocal{1};
  std::atomic<std::uint64_t> nextCallId{1};
  std::atomic<std::int64_t> timeoutMs{5000};
  std::atomic<std::thread::id> uiThread{};

  std::mutex mutex;  // guards the fields below
  std::deque<Pending> queue;
  BusDispatcher dispatcher;
  std::function<void()> wakeUp;

  std::mutex tableMutex;
  bus::ProcessTable table;

  ~Impl() {
    if (listener.joinable()) {
      WriteEvent(stopFd);
      listener.join();
    }
    for (Pending& p : queue) Answer(p, DispatchResult{});
    for (int fd : {listenFd, stopFd, incomingFd})
      if (fd >= 0) close(fd);
  }

  bool OnUiThread() const { return uiThread.load() == std::this_thread::get_id(); }
  Deadline SendDeadline() const {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs.load());
  }

  void Enqueue(Pending pending) {
    std::function<void()> wake;
    {
      std::lock_guard lock(mutex);
      queue.push_back(std::move(pending));
      wake = wakeUp;
    }
    WriteEvent(incomingFd);
    if (wake) wake();
  }

  // Takes the first queued message, or the first sent one when onlySent.
  std::optional<Pending> Take(bool onlySent) {
    std::lock_guard lock(mutex);
    for (auto it = queue.begin(); it != queue.end(); ++it) {
      if (onlySent && !it->message.sent) continue;
      Pending p = std::move(*it);
      queue.erase(it);
      return p;
    }
    return std::nullopt;
  }

  DispatchResult Dispatch(const BusMessage& message) {
    BusDispatcher d;
    {
      std::lock_guard lock(mutex);
      d = dispatcher;
    }
    return d ? d(message) : DispatchResult{};
  }

  static void Answer(Pending& p, const DispatchResult& r) {
    if (p.replyFd >= 0) {
      Reply(p.replyFd, p.callId, r.delivered ? ReplyStatus::kOk : ReplyStatus::kNoWindow,
            r.delivered ? r.result : 0);
      close(p.replyFd);
      p.replyFd = -1;
    }
    if (p.local) {
      std::lock_guard lock(p.local->mutex);
      p.local->answered = true;
      p.local->result = r;
      p.local->done.notify_all();
    }
  }

  void Deliver(Pending& p) { Answer(p, Dispatch(p.message)); }

  void Listen() {
    for (;;) {
      pollfd fds[2] = {{listenFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents) return;
      if (!(fds[0].revents & POLLIN)) continue;
      int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) Receive(fd);
    }
  }

  // One request from another process: queue it; posts are acknowledged at once, sends
  // keep the connection for the answer.
  void Receive(int fd) {
    if (!bus::PeerIsOurUser(fd)) {
      close(fd);
      return;
    }
    std::string payload;
    IoResult io;
    auto frame = ReadFrame(fd, &payload, std::chrono::steady_clock::now() + kRequestReadTime, &io);
    if (!frame || frame->kind == FrameKind::kReply) {
      if (frame) Reply(fd, frame->callId, ReplyStatus::kRejected, 0);
      close(fd);
      return;
    }
    if (bus::HandlePid(frame->target) != static_cast<std::uint32_t>(pid)) {
      Reply(fd, frame->callId, ReplyStatus::kNoWindow, 0);
      close(fd);
      return;
    }
    Pending p;
    p.message = BusMessage{frame->target,      frame->message,
                           frame->wParam,      static_cast<std::intptr_t>(frame->lParam),
                           std::move(payload), frame->kind == FrameKind::kSend};
    p.callId = frame->callId;
    if (p.message.sent) {
      p.replyFd = fd;
      Enqueue(std::move(p));
      return;
    }
    // Acknowledged once queued, so a post is in the queue by the time PostMessage returns.
    Enqueue(std::move(p));
    Reply(fd, frame->callId, ReplyStatus::kOk, 0);
    close(fd);
  }

  // Sends one request to another process and returns its answer. On the UI thread the
  // wait serves messages sent to this process.
  SendResult Call(FrameKind kind, const BusMessage& message) {
    int owner = OwnerPid(message.target);
    Deadline deadline = SendDeadline();
    int fd = bus::ConnectIn(folder->fd(), folder->path(), bus::SocketName(owner), deadline);
    if (fd < 0) return {fd == -ETIMEDOUT ? BusStatus::kTimeout : BusStatus::kPeerGone, 0};
    struct Closer {
      int fd;
      ~Closer() { close(fd); }
    } closer{fd};
    if (!bus::PeerIsOurUser(fd)) return {BusStatus::kNotAllowed, 0};

    Frame request;
    request.kind = kind;
    request.callId = nextCallId.fetch_add(1);
    request.target = message.target;
    request.message = message.message;
    request.wParam = message.wParam;
    request.lParam = message.lParam;
    request.payloadSize = static_cast<std::uint32_t>(message.payload.size());
    if (!WriteFrame(fd, request, message.payload, deadline)) return {BusStatus::kPeerGone, 0};

    if (kind == FrameKind::kSend && OnUiThread()) {
      if (IoResult r = ServeWhileWaiting(fd, deadline); r != IoResult::kOk)
        return {r == IoResult::kTimeout ? BusStatus::kTimeout : BusStatus::kPeerGone, 0};
    }
    std::string payload;
    IoResult io;
    auto reply = ReadFrame(fd, &payload, deadline, &io);
    if (!reply) return {io == IoResult::kTimeout ? BusStatus::kTimeout : BusStatus::kPeerGone, 0};
    if (reply->kind != FrameKind::kReply || reply->callId != request.callId)
      return {BusStatus::kPeerGone, 0};
    BusStatus status = StatusOf(reply->status);
    return {status, status == BusStatus::kOk ? static_cast<std::intptr_t>(reply->lParam) : 0};
  }

  // Until fd is readable: answers the messages other processes send here meanwhile.
  IoResult ServeWhileWaiting(int fd, Deadline deadline) {
    for (;;) {
      while (auto p = Take(true)) Deliver(*p);
      pollfd fds[2] = {{fd, POLLIN, 0}, {incomingFd, POLLIN, 0}};
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return IoResult::kTimeout;
      int n = poll(fds, 2, static_cast<int>(std::min<std::int64_t>(left.count(), 1 << 30)));
      if (n < 0 && errno != EINTR) return IoResult::kError;
      if (n <= 0) continue;
      if (fds[0].revents) return IoResult::kOk;
      if (fds[1].revents) DrainEvent(incomingFd);
    }
  }

  SendResult SendLocal(const BusMessage& message) {
    if (OnUiThread()) {
      DispatchResult r = Dispatch(message);
      return r.delivered ? SendResult{BusStatus::kOk, r.result}
                         : SendResult{BusStatus::kNoWindow, 0};
    }
    auto call = std::make_shared<LocalCall>();
    Pending p;
    p.message = message;
    p.local = call;
    Enqueue(std::move(p));
    std::unique_lock lock(call->mutex);
    if (!call->done.wait_until(lock, SendDeadline(), [&] { return call->answered; }))
      return {BusStatus::kTimeout, 0};
    if (!call->result.delivered) return {BusStatus::kNoWindow, 0};
    return {BusStatus::kOk, call->result.result};
  }

  bool Publish() {
    std::lock_guard lock(tableMutex);
    return folder->WriteTable(table);
  }
};

WindowBus::WindowBus(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WindowBus::~WindowBus() = default;

std::unique_ptr<WindowBus> WindowBus::Start(const Options& options, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  impl->timeoutMs = options.sendTimeout.count();
  impl->folder = bus::RunFolder::Open(options.runDir, error);
  if (!impl->folder || !impl->folder->Claim(impl->pid, error)) return nullptr;
  impl->table.pid = impl->pid;
  impl->table.program = options.programPath;
  if (!impl->Publish()) {
    if (error) *error = "cannot write the window table in " + options.runDir;
    return nullptr;
  }
  impl->folder->ReadOthers();  // cleans what dead processes left
  impl->stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  impl->incomingFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (impl->stopFd < 0 || impl->incomingFd < 0) {
    if (error) *error = "eventfd failed";
    return nullptr;
  }
  impl->listenFd =
      bus::ListenIn(impl->folder->fd(), impl->folder->path(), bus::SocketName(impl->pid), error);
  if (impl->listenFd < 0) return nullptr;
  // Handles of an earlier process with the same pid must not come back.
  std::random_device random;
  impl->nextLocal = (random() & 0x3fffffffu) + 1;
  Impl* raw = impl.get();
  impl->listener = std::thread([raw] { raw->Listen(); });
  return std::unique_ptr<WindowBus>(new WindowBus(std::move(impl)));
}

void WindowBus::SetDispatcher(BusDispatcher dispatcher) {
  impl_->uiThread = std::this_thread::get_id();
  std::lock_guard lock(impl_->mutex);
  impl_->dispatcher = std::move(dispatcher);
}

void WindowBus::SetWakeUp(std::function<void()> wakeUp) {
  bool pending;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->wakeUp = wakeUp;
    pending = !impl_->queue.empty();
  }
  if (pending && wakeUp) wakeUp();
}

void WindowBus::SetSendTimeout(std::chrono::milliseconds timeout) {
  impl_->timeoutMs = timeout.count();
}

int WindowBus::Pump() {
  DrainEvent(impl_->incomingFd);
  std::size_t queued;
  {
    std::lock_guard lock(impl_->mutex);
    queued = impl_->queue.size();
  }
  // Only what was queued on entry: a steady stream must not keep the UI thread here.
  int handled = 0;
  for (; static_cast<std::size_t>(handled) < queued; ++handled) {
    auto p = impl_->Take(false);
    if (!p) break;
    impl_->Deliver(*p);
  }
  return handled;
}

WindowHandle WindowBus::NewHandle() {
  std::uint32_t local = impl_->nextLocal.fetch_add(1);
  if (local == 0) local = impl_->nextLocal.fetch_add(1);
  return bus::MakeHandle(static_cast<std::uint32_t>(impl_->pid), local);
}

int WindowBus::OwnerPid(WindowHandle handle) { return static_cast<int>(bus::HandlePid(handle)); }

bool WindowBus::IsLocal(WindowHandle handle) const {
  return handle != 0 && OwnerPid(handle) == impl_->pid;
}

bool WindowBus::RegisterWindow(WindowHandle handle, const std::u16string& className,
                               const std::u16string& title) {
  if (!IsLocal(handle)) return false;
  {
    std::lock_guard lock(impl_->tableMutex);
    auto& windows = impl_->table.windows;
    auto it = std::find_if(windows.begin(), windows.end(),
                           [&](const bus::TableWindow& w) { return w.handle == handle; });
    if (it == windows.end()) it = windows.insert(windows.end(), bus::TableWindow{handle});
    it->className = N(className);
    it->title = N(title);
  }
  return impl_->Publish();
}

bool WindowBus::UnregisterWindow(WindowHandle handle) {
  {
    std::lock_guard lock(impl_->tableMutex);
    std::erase_if(impl_->table.windows,
                  [&](const bus::TableWindow& w) { return w.handle == handle; });
  }
  return impl_->Publish();
}

std::vector<BusWindow> WindowBus::EnumWindows() {
  std::vector<bus::ProcessTable> tables;
  {
    std::lock_guard lock(impl_->tableMutex);
    tables.push_back(impl_->table);
  }
  for (auto& t : impl_->folder->ReadOthers()) tables.push_back(std::move(t));
  std::vector<BusWindow> windows;
  for (const auto& t : tables)
    for (const auto& w : t.windows)
      windows.push_back(BusWindow{w.handle, t.pid, W(w.className), W(w.title), t.program});
  return windows;
}

WindowHandle WindowBus::FindWindow(const std::optional<std::u16string>& className,
                                   const std::optional<std::u16string>& title) {
  for (const BusWindow& w : EnumWindows()) {
    if ((!className || w.className == *className) && (!title || w.title == *title)) return w.handle;
  }
  return 0;
}

bool WindowBus::IsListed(WindowHandle handle) {
  for (const BusWindow& w : EnumWindows())
    if (w.handle == handle) return true;
  return false;
}

SendResult WindowBus::SendMessage(WindowHandle target, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam, std::string_view payload) {
  if (payload.size() > bus::kMaxPayload) return {BusStatus::kTooLarge, 0};
  if (target == 0) return {BusStatus::kNoWindow, 0};
  BusMessage m{target, message, wParam, lParam, std::string(payload), true};
  if (IsLocal(target)) return impl_->SendLocal(m);
  return impl_->Call(FrameKind::kSend, m);
}

BusStatus WindowBus::PostMessage(WindowHandle target, std::uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam, std::string_view payload) {
  if (payload.size() > bus::kMaxPayload) return BusStatus::kTooLarge;
  if (target == 0) return BusStatus::kNoWindow;
  BusMessage m{target, message, wParam, lParam, std::string(payload), false};
  if (IsLocal(target)) {
    impl_->Enqueue(Pending{std::move(m)});
    return BusStatus::kOk;
  }
  return impl_->Call(FrameKind::kPost, m).status;
}

}  // namespace plx
