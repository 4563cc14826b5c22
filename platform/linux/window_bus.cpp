/*
 * Carries messages to windows, inside the process or over a Unix socket to the process whose id is
 * in the handle, and publishes a table of this process's windows for others to read. The listener
 * thread and other threads of the process queue messages, sends apart from posts, and Pump
 * delivers them. While the UI thread waits for another process's answer, it goes on delivering
 * queued sends. A send is answered after its dispatch, a post from another process as soon as it
 * is queued. The thread that calls SetDispatcher counts as the UI thread, so that call belongs on
 * the thread that pumps.
 */
#include "window_bus.h"

#include <malloc.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>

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

// How long a reply may take to write; a fresh connection always has room for one frame.
constexpr std::chrono::seconds kReplyWriteTime{1};
// Pump hands control back to the event loop after this long.
constexpr std::chrono::milliseconds kPumpSlice{20};
// Once the queue has held this many messages, its memory goes back when it drains.
constexpr std::size_t kGiveBackAbove = 256;
// Open files kept for everything else when the connection limit is fitted to the limit.
constexpr std::size_t kDescriptorReserve = 256;

// A message sent from another thread of this process, answered by Pump.
struct LocalCall {
  // Guards answered and result. The sender and the queue share the object, so a sender that timed
  // out can leave while the message is still queued.
  std::mutex mutex;
  std::condition_variable done;
  bool answered = false;
  DispatchResult result;
};

// A message waiting for the UI thread.
struct Pending {
  BusMessage message;
  // Sent back in the reply, where Call compares it with its own request.
  std::uint64_t callId = 0;
  int sender = 0;                    // the process id of another process; 0 for this one
  // Owned by this entry from Admit until Answer closes it.
  int replyFd = -1;                  // a send from another process: answer on it
  std::shared_ptr<LocalCall> local;  // a send from another thread of this process
};

// What the queue holds of someone's posts.
struct QueueUse {
  std::size_t count = 0;
  std::size_t bytes = 0;
};

// The fixed part counts too, so a post without payload still uses up some of the byte limit.
// EnqueuePost charges this and Take gives it back, so the payload must not change in between.
std::size_t CostOf(const Pending& p) { return sizeof(Pending) + p.message.payload.size(); }

// Adds one to the counter. A write that fails because the counter is full loses nothing, since the
// descriptor is then readable already.
void WriteEvent(int fd) {
  std::uint64_t one = 1;
  while (write(fd, &one, sizeof(one)) < 0 && errno == EINTR) {
  }
}

// The first read takes the whole count and the next one fails with EAGAIN, which ends the loop.
// This needs EFD_NONBLOCK; a blocking descriptor would hang here.
void DrainEvent(int fd) {
  std::uint64_t count;
  while (read(fd, &count, sizeof(count)) > 0) {
  }
}

// Header and payload share one deadline. With an empty payload the second write sends nothing and
// returns kOk.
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

// The result travels in the reply's lParam, where Call picks it up. The outcome of the write is
// not passed on; a caller that gets no reply sees the closed socket or its own timeout.
void Reply(int fd, std::uint64_t callId, ReplyStatus status, std::intptr_t result) {
  Frame reply;
  reply.kind = FrameKind::kReply;
  reply.callId = callId;
  reply.status = status;
  reply.lParam = result;
  WriteFrame(fd, reply, {}, std::chrono::steady_clock::now() + kReplyWriteTime);
}

// Without a default case the compiler can warn when a status is added. A value outside the four
// cases falls through to kPeerGone.
BusStatus StatusOf(ReplyStatus status) {
  switch (status) {
    case ReplyStatus::kOk:
      return BusStatus::kOk;
    case ReplyStatus::kNoWindow:
      return BusStatus::kNoWindow;
    case ReplyStatus::kRejected:
      return BusStatus::kRefused;
    case ReplyStatus::kBusy:
      return BusStatus::kBusy;
  }
  return BusStatus::kPeerGone;
}

// Raises the soft limit of open files towards what the connections need (as far as the
// hard limit allows) and returns the number of connections that then fit.
std::size_t FitConnections(std::size_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
  // For example, 1000 wanted connections need 1256 descriptors. With a hard limit of 1024 the soft
  // limit rises to 1024, and 1024 - 256 = 768 connections are returned.
  rlim_t need = static_cast<rlim_t>(wanted + kDescriptorReserve);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < need) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? need : std::min(need, limit.rlim_max);
    // The copy replaces limit only on success, so the count below rests on the limit really in
    // force.
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= need) return wanted;
  auto soft = static_cast<std::size_t>(limit.rlim_cur);
  // Up to 512 descriptors the full reserve would take half or more, so a quarter goes to
  // connections instead: 512 gives 128, while 513 gives 257.
  std::size_t fits = soft > 2 * kDescriptorReserve ? soft - kDescriptorReserve : soft / 4;
  return std::max<std::size_t>(fits, 8);
}

}  // namespace

// State shared by the UI thread, the listener thread and sending threads. No method here takes
// mutex and tableMutex together. The callbacks are copied under mutex and run after its release,
// so they can call back into the bus without deadlock.
struct WindowBus::Impl {
  Options options;
  int pid = static_cast<int>(getpid());
  // Declared before folder, which is given its address, so that it is destroyed after it.
  bus::RefusalLog refusals;
  std::unique_ptr<bus::RunFolder> folder;
  int listenFd = -1;
  int stopFd = -1;      // wakes the listener to end
  int incomingFd = -1;  // signalled at every queued message; the waiting UI thread polls it
  std::unique_ptr<bus::Listener> listener;
  std::thread listenerThread;

  std::atomic<std::uint32_t> nextLocal{1};
  std::atomic<std::uint64_t> nextCallId{1};
  std::atomic<std::int64_t> timeoutMs{5000};
  // Until SetDispatcher runs this equals no running thread, so even a local send is queued.
  std::atomic<std::thread::id> uiThread{};

  std::mutex mutex;  // guards the fields below
  // Someone is waiting for each of these, so Take empties this queue before it touches posts.
  std::deque<Pending> sends;
  std::deque<Pending> posts;
  // Entries go when their count reaches zero, so the map holds just the senders with posts waiting
  // and does not grow with each process ever seen.
  std::unordered_map<int, QueueUse> postsBySender;  // of other processes
  // The sum over postsBySender. Posts of this process are counted in neither.
  QueueUse othersPosts;
  std::size_t highWater = 0;  // most messages queued since the memory last went back
  BusDispatcher dispatcher;
  std::function<void()> wakeUp;

  std::mutex tableMutex;
  bus::ProcessTable table;

  // The order matters. Joining the listener thread first means it queues nothing more, and Answer
  // still needs the listener object to report closed connections. Posts still queued are dropped
  // without dispatch.
  ~Impl() {
    // Not joinable when Start failed before it made the thread.
    if (listenerThread.joinable()) {
      WriteEvent(stopFd);
      listenerThread.join();
    }
    // Senders still waiting get a default result now instead of sitting out their timeout.
    for (Pending& p : sends) Answer(p, DispatchResult{});
    sends.clear();
    listener.reset();
    for (int fd : {listenFd, stopFd, incomingFd})
      if (fd >= 0) close(fd);
  }

  bool OnUiThread() const { return uiThread.load() == std::this_thread::get_id(); }
  Deadline SendDeadline() const {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs.load());
  }

  // Signals twice because the UI thread may be in either of two places: in its event loop, roused
  // by the callback, or in ServeWhileWaiting, which polls incomingFd. Callers must have released
  // mutex, which is taken here.
  void Wake() {
    std::function<void()> wake;
    {
      std::lock_guard lock(mutex);
      wake = wakeUp;
    }
    WriteEvent(incomingFd);
    if (wake) wake();
  }

  // Queues a message of this process, or a send of another: never refused.
  void Enqueue(Pending pending) {
    {
      std::lock_guard lock(mutex);
      (pending.message.sent ? sends : posts).push_back(std::move(pending));
      highWater = std::max(highWater, sends.size() + posts.size());
    }
    Wake();
  }

  // Queues a post of another process, when it fits.
  bool EnqueuePost(Pending pending) {
    // Taken before the move below empties the payload.
    const std::size_t cost = CostOf(pending);
    const int sender = pending.sender;
    const BusLimits& limits = options.limits;
    std::string full;
    {
      std::lock_guard lock(mutex);
      // This creates an entry for a new sender; the last branch removes it again if the post is
      // refused and nothing else of that sender is waiting.
      QueueUse& mine = postsBySender[sender];
      // The new post is counted in: with a limit of 100 a sender with 99 waiting gets its 100th
      // in, and the next one is refused.
      if (mine.count + 1 > limits.postsPerSender || mine.bytes + cost > limits.postBytesPerSender)
        full = "process " + std::to_string(sender) + " has " + std::to_string(mine.count) +
               " posts waiting";
      else if (othersPosts.count + 1 > limits.posts || othersPosts.bytes + cost > limits.postBytes)
        full = std::to_string(othersPosts.count) + " posts are waiting";
      if (full.empty()) {
        mine.count += 1;
        mine.bytes += cost;
        othersPosts.count += 1;
        othersPosts.bytes += cost;
        posts.push_back(std::move(pending));
        highWater = std::max(highWater, sends.size() + posts.size());
      } else if (mine.count == 0) {
        postsBySender.erase(sender);
      }
    }
    if (!full.empty()) {
      // Noted after the lock is released, so that logging does not hold up the queue.
      refusals.Note(bus::Refusal::kQueueFull, full);
      return false;
    }
    Wake();
    return true;
  }

  // Takes the first sent message, else (unless onlySent) the first posted one.
  std::optional<Pending> Take(bool onlySent) {
    std::lock_guard lock(mutex);
    if (!sends.empty()) {
      Pending p = std::move(sends.front());
      sends.pop_front();
      return p;
    }
    if (onlySent || posts.empty()) return std::nullopt;
    Pending p = std::move(posts.front());
    posts.pop_front();
    // The sender's share is freed when the post leaves the queue, not after its dispatch, so a
    // slow handler does not count against it.
    if (p.sender != 0) {
      const std::size_t cost = CostOf(p);
      auto it = postsBySender.find(p.sender);
      if (it != postsBySender.end()) {
        it->second.count -= 1;
        it->second.bytes -= cost;
        if (it->second.count == 0) postsBySender.erase(it);
      }
      othersPosts.count -= 1;
      othersPosts.bytes -= cost;
    }
    return p;
  }

  // After a flood: once the queue is empty, its memory goes back to the system. Returns
  // true when messages are still waiting.
  bool GiveBackWhenDrained() {
    bool trim = false;
    {
      std::lock_guard lock(mutex);
      if (!sends.empty() || !posts.empty()) return true;
      // A peak of 256 messages leaves the memory in place, 257 gives it back. Swapping with an
      // empty deque frees the blocks, which clear need not do.
      if (highWater > kGiveBackAbove) {
        std::deque<Pending>().swap(sends);
        std::deque<Pending>().swap(posts);
        decltype(postsBySender)().swap(postsBySender);
        highWater = 0;
        trim = true;
      }
    }
    // Runs outside the lock, since trimming the heap can take a while and senders would wait for
    // it.
    if (trim) malloc_trim(0);
    return false;
  }

  // Works on a copy, so the handler may send, post or even set another dispatcher while it runs.
  // Without a dispatcher the message gets a default result.
  DispatchResult Dispatch(const BusMessage& message) {
    BusDispatcher d;
    {
      std::lock_guard lock(mutex);
      d = dispatcher;
    }
    return d ? d(message) : DispatchResult{};
  }

  // Finishes a message according to who waits for it: a send of another process has replyFd, a
  // send of another thread has local, and a post has neither, so nothing happens.
  void Answer(Pending& p, const DispatchResult& r) {
    if (p.replyFd >= 0) {
      Reply(p.replyFd, p.callId, r.delivered ? ReplyStatus::kOk : ReplyStatus::kNoWindow,
            r.delivered ? r.result : 0);
      close(p.replyFd);
      p.replyFd = -1;
      // Admit took this descriptor out of the request, so its closing is reported to the listener
      // here.
      if (listener) listener->Closed(p.sender);
    }
    if (p.local) {
      std::lock_guard lock(p.local->mutex);
      p.local->answered = true;
      p.local->result = r;
      p.local->done.notify_all();
    }
  }

  void Deliver(Pending& p) { Answer(p, Dispatch(p.message)); }

  // A whole request from another process, handed on by the listener thread.
  ReplyStatus Admit(bus::Request& request) {
    Pending p;
    p.message =
        BusMessage{request.frame.target,       request.frame.message,
                   request.frame.wParam,       static_cast<std::intptr_t>(request.frame.lParam),
                   std::move(request.payload), request.frame.kind == FrameKind::kSend};
    p.callId = request.frame.callId;
    p.sender = request.peer;
    // For a send the return value says just that it was queued. The sender hears from Answer, once
    // the dispatch has run.
    if (p.message.sent) {
      p.replyFd = request.fd;
      // Marks the descriptor as taken; leaving it set would give it two owners.
      request.fd = -1;
      Enqueue(std::move(p));
      return ReplyStatus::kOk;
    }
    // Acknowledged once queued, so a post is in the queue by the time PostMessage returns.
    return EnqueuePost(std::move(p)) ? ReplyStatus::kOk : ReplyStatus::kBusy;
  }

  // Sends one request to another process and returns its answer. On the UI thread the
  // wait serves messages sent to this process.
  SendResult Call(FrameKind kind, const BusMessage& message) {
    // Checked before the other process is contacted at all.
    if (!bus::MayCross(options.crossing, message.message, message.wParam, message.lParam,
                       message.payload.size()))
      return {BusStatus::kRefused, 0};
    int owner = OwnerPid(message.target);
    switch (folder->CheckSocket(owner)) {
      case bus::RunFolder::SocketCheck::kOurs:
        break;
      case bus::RunFolder::SocketCheck::kMissing:
        return {BusStatus::kPeerGone, 0};
      case bus::RunFolder::SocketCheck::kRefused:
        return {BusStatus::kNotAllowed, 0};
    }
    // One budget for connecting, writing and waiting: of 5000 ms, a connect that took 2000 leaves
    // 3000 for the rest.
    Deadline deadline = SendDeadline();
    int fd = bus::ConnectIn(folder->fd(), folder->path(), bus::SocketName(owner), deadline);
    if (fd < 0) return {fd == -ETIMEDOUT ? BusStatus::kTimeout : BusStatus::kPeerGone, 0};
    struct Closer {
      int fd;
      ~Closer() { close(fd); }
    } closer{fd};
    // Comes before the first write, so a process of another user gets no part of the message.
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

    // Two UI threads that send to each other would otherwise both wait until their timeouts. A
    // post needs no serving, because the other side's listener thread acknowledges it without its
    // UI thread.
    if (kind == FrameKind::kSend && OnUiThread()) {
      if (IoResult r = ServeWhileWaiting(fd, deadline); r != IoResult::kOk)
        return {r == IoResult::kTimeout ? BusStatus::kTimeout : BusStatus::kPeerGone, 0};
    }
    std::string payload;
    IoResult io;
    auto reply = ReadFrame(fd, &payload, deadline, &io);
    if (!reply) return {io == IoResult::kTimeout ? BusStatus::kTimeout : BusStatus::kPeerGone, 0};
    // A frame of another kind or with another call id is not the answer to this request, so its
    // result is not used.
    if (reply->kind != FrameKind::kReply || reply->callId != request.callId)
      return {BusStatus::kPeerGone, 0};
    BusStatus status = StatusOf(reply->status);
    return {status, status == BusStatus::kOk ? static_cast<std::intptr_t>(reply->lParam) : 0};
  }

  // Until fd is readable: answers the messages other processes send here meanwhile.
  IoResult ServeWhileWaiting(int fd, Deadline deadline) {
    // A handler run from here may send as well and enter this loop again, so calls can nest. Posts
    // stay queued for Pump.
    for (;;) {
      while (auto p = Take(true)) Deliver(*p);
      pollfd fds[2] = {{fd, POLLIN, 0}, {incomingFd, POLLIN, 0}};
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return IoResult::kTimeout;
      // The cap keeps the value within poll's int. On a signal or a timeout the loop starts over
      // and the time left is worked out anew.
      int n = poll(fds, 2, static_cast<int>(std::min<std::int64_t>(left.count(), 1 << 30)));
      if (n < 0 && errno != EINTR) return IoResult::kError;
      if (n <= 0) continue;
      // The answer goes first: once it is there the wait ends, and sends that came in meanwhile
      // stay queued for Pump.
      if (fds[0].revents) return IoResult::kOk;
      // Drained before the next Take, so a send queued after this point raises the event again and
      // is not slept through.
      if (fds[1].revents) DrainEvent(incomingFd);
    }
  }

  SendResult SendLocal(const BusMessage& message) {
    // Queued, the message would wait for the very thread that is blocked here, so the UI thread
    // dispatches it directly.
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
    // The predicate covers an answer that came before the wait began as well as spurious wake-ups.
    // After a timeout the message stays queued and is still dispatched; its result then goes
    // unread.
    if (!call->done.wait_until(lock, SendDeadline(), [&] { return call->answered; }))
      return {BusStatus::kTimeout, 0};
    if (!call->result.delivered) return {BusStatus::kNoWindow, 0};
    return {BusStatus::kOk, call->result.result};
  }

  // The lock is held during the write, so tables reach the folder in the order of their changes.
  // Callers must let go of tableMutex first, as it cannot be locked twice.
  bool Publish() {
    std::lock_guard lock(tableMutex);
    return folder->WriteTable(table);
  }
};

WindowBus::WindowBus(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because destroying impl_ needs the complete Impl.
WindowBus::~WindowBus() = default;

// Builds the parts in the order they depend on each other: the folder and the claim on this pid,
// the table, the event descriptors, the socket, and last the thread that uses them. An early
// return destroys the partly built Impl, whose destructor skips what was not opened.
std::unique_ptr<WindowBus> WindowBus::Start(const Options& options, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  impl->timeoutMs = options.sendTimeout.count();
  impl->folder = bus::RunFolder::Open(options.runDir, &impl->refusals, error);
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
  // Gives a start between 1 and 0x40000000, never 0, which leaves over three billion numbers
  // before the counter wraps.
  impl->nextLocal = (random() & 0x3fffffffu) + 1;
  bus::ConnectionLimits connections = options.limits.connections;
  connections.total = FitConnections(connections.total);
  impl->options.limits.connections = connections;
  // The Impl lives on the heap, so this pointer stays good when the unique_ptr moves into the
  // WindowBus.
  Impl* raw = impl.get();
  impl->listener = std::make_unique<bus::Listener>(
      impl->listenFd, impl->pid, connections, options.crossing, impl->refusals,
      [raw](bus::Request& request) { return raw->Admit(request); });
  impl->listenerThread = std::thread([raw] { raw->listener->Run(raw->stopFd); });
  return std::unique_ptr<WindowBus>(new WindowBus(std::move(impl)));
}

void WindowBus::SetDispatcher(BusDispatcher dispatcher) {
  impl_->uiThread = std::this_thread::get_id();
  std::lock_guard lock(impl_->mutex);
  impl_->dispatcher = std::move(dispatcher);
}

void WindowBus::SetWakeUp(std::function<void()> wakeUp) {
  // Messages queued before a callback was set could not call it, so it is called once now if
  // something is waiting. Otherwise they would lie there until the next message.
  bool pending;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->wakeUp = wakeUp;
    pending = !impl_->sends.empty() || !impl_->posts.empty();
  }
  if (pending && wakeUp) wakeUp();
}

void WindowBus::SetSendTimeout(std::chrono::milliseconds timeout) {
  impl_->timeoutMs = timeout.count();
}

int WindowBus::Pump() {
  // Comes before the count: a message queued after the drain raises the event again.
  DrainEvent(impl_->incomingFd);
  std::size_t queued;
  {
    std::lock_guard lock(impl_->mutex);
    queued = impl_->sends.size() + impl_->posts.size();
  }
  // Only what was queued on entry, and only for a slice of time: a steady stream must not
  // keep the UI thread here. A send that comes meanwhile goes before the posts.
  const auto until = std::chrono::steady_clock::now() + kPumpSlice;
  int handled = 0;
  // The count is a budget, not a list of messages. With 3 posts on entry and a send arriving
  // during the first, the send takes one of the 3 turns and one post is left for the next call.
  while (static_cast<std::size_t>(handled) < queued) {
    auto p = impl_->Take(false);
    // The queue can run out early, because a handler that sends to another process may have served
    // waiting sends itself.
    if (!p) break;
    impl_->Deliver(*p);
    ++handled;
    // Tested after the delivery, so a call with messages waiting gets through at least one,
    // however slow the handler.
    if (std::chrono::steady_clock::now() >= until) break;
  }
  // The wake-ups for the messages left over may be used up already, so the event loop is asked for
  // another Pump.
  if (impl_->GiveBackWhenDrained()) {
    std::function<void()> wake;
    {
      std::lock_guard lock(impl_->mutex);
      wake = impl_->wakeUp;
    }
    if (wake) wake();
  }
  return handled;
}

std::uint64_t WindowBus::Refused(bus::Refusal why) const { return impl_->refusals.Count(why); }

std::size_t WindowBus::ConnectionLimit() const { return impl_->options.limits.connections.total; }

WindowHandle WindowBus::NewHandle() {
  std::uint32_t local = impl_->nextLocal.fetch_add(1);
  // After 0xffffffff the counter wraps to 0; that number is skipped and the handle gets 1.
  if (local == 0) local = impl_->nextLocal.fetch_add(1);
  return bus::MakeHandle(static_cast<std::uint32_t>(impl_->pid), local);
}

int WindowBus::OwnerPid(WindowHandle handle) { return static_cast<int>(bus::HandlePid(handle)); }

bool WindowBus::IsLocal(WindowHandle handle) const {
  return handle != 0 && OwnerPid(handle) == impl_->pid;
}

bool WindowBus::RegisterWindow(WindowHandle handle, const std::u16string& className,
                               const std::u16string& title) {
  // A process can list only windows whose handles carry its own pid.
  if (!IsLocal(handle)) return false;
  {
    std::lock_guard lock(impl_->tableMutex);
    auto& windows = impl_->table.windows;
    auto it = std::find_if(windows.begin(), windows.end(),
                           [&](const bus::TableWindow& w) { return w.handle == handle; });
    // Registering a handle again updates its entry, so the table holds no duplicates. insert
    // returns a fresh iterator, needed because the vector may have moved its elements.
    if (it == windows.end()) it = windows.insert(windows.end(), bus::TableWindow{handle});
    it->className = N(className);
    it->title = N(title);
  }
  return impl_->Publish();
}

// An unknown handle removes nothing, but the table is still written; the result tells whether that
// write worked.
bool WindowBus::UnregisterWindow(WindowHandle handle) {
  {
    std::lock_guard lock(impl_->tableMutex);
    std::erase_if(impl_->table.windows,
                  [&](const bus::TableWindow& w) { return w.handle == handle; });
  }
  return impl_->Publish();
}

// This process's windows come from memory and stand first, the others are read from the folder
// after the lock is released. FindWindow therefore prefers a matching window of this process.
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

// A missing criterion matches everything, so with both missing the first window listed is
// returned. Returns 0 when nothing matches.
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
  // Tested before the payload is copied into the message.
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
    // Posts to own windows are under no queue limit. kOk means queued, not that the window exists.
    impl_->Enqueue(Pending{std::move(m)});
    return BusStatus::kOk;
  }
  // Waits for the other process to acknowledge the queueing, so this can block for as long as the
  // send timeout.
  return impl_->Call(FrameKind::kPost, m).status;
}

}  // namespace plx
