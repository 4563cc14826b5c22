/*
 * Runs a poll loop on one thread and turns each connection into at most one admitted request. Run
 * reads the open connections first, then accepts newcomers, then expires the late ones; Serve
 * gathers the header, CheckHeader vets it before the payload is read, and Complete hands the
 * request to the admit callback. open_ belongs to the loop's thread, while the slot counts are
 * shared under slotsMutex_ with threads that call Closed. A connection that is kept takes a slot,
 * and whoever ends it must give that slot back once.
 */
#include "window_bus_listener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "unix_socket.h"

namespace plx::bus {
namespace {

// Accepted per round, so the connections already open are read in between.
constexpr int kAcceptsPerRound = 64;

std::string PeerText(int pid) { return "process " + std::to_string(pid); }

}  // namespace

// Destroying it does not close fd: Drop must run before the entry is erased, unless the descriptor
// was handed on and fd is -1.
struct Listener::Connection {
  int fd = -1;
  int peer = 0;
  std::uint64_t order = 0;
  Deadline deadline;
  unsigned char header[kFrameBytes];
  std::size_t headerGot = 0;
  std::optional<Frame> frame;  // once the header is whole and checked
  std::string payload;
  std::size_t payloadGot = 0;
};

Listener::Listener(int listenFd, int ownPid, ConnectionLimits limits,
                   std::span<const CrossingMessage> crossing, RefusalLog& log, Admit admit)
    : listenFd_(listenFd),
      ownPid_(ownPid),
      limits_(limits),
      crossing_(crossing),
      log_(log),
      admit_(std::move(admit)) {
  spareFd_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// Run returns with unfinished connections still open, and they are closed here. Taken ones are not
// in open_, and listenFd_ is not touched.
Listener::~Listener() {
  for (auto& [fd, c] : open_) close(fd);
  if (spareFd_ >= 0) close(spareFd_);
}

void Listener::Run(int stopFd) {
  std::vector<pollfd> fds;
  std::vector<int> order;  // the descriptors of fds[2...]
  for (;;) {
    fds.assign({{stopFd, POLLIN, 0}, {listenFd_, POLLIN, 0}});
    order.clear();
    Deadline first = Deadline::max();
    for (auto& [fd, c] : open_) {
      fds.push_back({fd, POLLIN, 0});
      order.push_back(fd);
      first = std::min(first, c->deadline);
    }
    int timeout = -1;
    if (first != Deadline::max()) {
      // Rounded up, since 0.4 ms cut to 0 would make poll return at once, over and over, until the
      // deadline. A deadline already past is clamped to 0, as a negative timeout would wait
      // forever.
      auto left =
          std::chrono::ceil<std::chrono::milliseconds>(first - std::chrono::steady_clock::now());
      timeout = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 1 << 30));
    }
    int n = poll(fds.data(), fds.size(), timeout);
    if (n < 0 && errno != EINTR) return;
    if (fds[0].revents) return;
    for (std::size_t i = 2; n > 0 && i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      auto it = open_.find(order[i - 2]);
      if (it == open_.end()) continue;
      Outcome outcome = Serve(*it->second);
      if (outcome == Outcome::kReading) continue;
      // kTaken keeps its slot, because the connection lives on with its taker.
      if (outcome == Outcome::kDone) ReleaseSlot(it->second->peer);
      open_.erase(it);
    }
    // Accepting comes after the reads: a new connection can reuse a descriptor number closed
    // above, and would otherwise be matched with the old poll result.
    if (n > 0 && fds[1].revents) AcceptSome();
    auto now = std::chrono::steady_clock::now();
    for (auto it = open_.begin(); it != open_.end();) {
      if (it->second->deadline > now) {
        ++it;
        continue;
      }
      log_.Note(Refusal::kIncomplete, "no whole request from " + PeerText(it->second->peer) +
                                          " within " + std::to_string(limits_.requestTime.count()) +
                                          " ms");
      Drop(*it->second);
      ReleaseSlot(it->second->peer);
      it = open_.erase(it);
    }
  }
}

void Listener::AcceptSome() {
  for (int i = 0; i < kAcceptsPerRound; ++i) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno != EMFILE && errno != ENFILE) return;  // EAGAIN: nothing more to take
      // No descriptor left: make room by dropping the oldest waiting connection, or
      // take the newcomer with the spare descriptor and close it.
      if (EvictOldest()) continue;
      if (spareFd_ < 0) return;
      // Closing the spare frees one number, enough to take the newcomer off the backlog. Left
      // there, it would keep listenFd_ readable and the loop would spin.
      close(spareFd_);
      int refused = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (refused >= 0) close(refused);
      spareFd_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
      log_.Note(Refusal::kTooManyConnections, "no file descriptor left");
      continue;
    }
    PeerCredentials peer;
    if (!PeerCredentialsOf(fd, &peer) || !peer.sameUser) {
      log_.Note(Refusal::kOtherUser, "uid " + std::to_string(peer.uid) + ", " + PeerText(peer.pid));
      close(fd);
      continue;
    }
    // At its share, the peer may just have closed connections this thread has not seen
    // close yet: those go first.
    if (!TakeSlot(peer.pid) && (DropClosed(peer.pid) == 0 || !TakeSlot(peer.pid))) {
      log_.Note(Refusal::kTooManyConnections,
                PeerText(peer.pid) + " holds " + std::to_string(limits_.perPeer) + " already");
      close(fd);
      continue;
    }
    // The newcomer is counted already, hence > and not >=: with total at 1024, the 1025th is the
    // first over. The lock ends before EvictOldest, which locks the same mutex through
    // ReleaseSlot.
    bool full;
    {
      std::lock_guard lock(slotsMutex_);
      full = slots_ > limits_.total;
    }
    if (full && !EvictOldest()) {
      log_.Note(Refusal::kTooManyConnections,
                std::to_string(limits_.total) + " connections are open");
      close(fd);
      ReleaseSlot(peer.pid);
      continue;
    }
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->peer = peer.pid;
    c->order = nextOrder_++;
    // Set once and not moved by later bytes, so trickling a request gains no time.
    c->deadline = std::chrono::steady_clock::now() + limits_.requestTime;
    // The request is usually there already: read it before more newcomers can push it out.
    Outcome outcome = Serve(*c);
    if (outcome == Outcome::kDone) ReleaseSlot(c->peer);
    if (outcome == Outcome::kReading) open_.emplace(fd, std::move(c));
  }
}

bool Listener::TakeSlot(int peer) {
  std::lock_guard lock(slotsMutex_);
  std::size_t& held = slotsByPeer_[peer];
  if (held >= limits_.perPeer) return false;
  ++held;
  ++slots_;
  return true;
}

void Listener::ReleaseSlot(int peer) {
  std::lock_guard lock(slotsMutex_);
  auto it = slotsByPeer_.find(peer);
  if (it == slotsByPeer_.end()) return;
  // Erased at 0, so the map does not keep every process id that ever connected.
  if (--it->second == 0) slotsByPeer_.erase(it);
  --slots_;
}

void Listener::Closed(int peer) { ReleaseSlot(peer); }

int Listener::DropClosed(int peer) {
  int dropped = 0;
  for (auto it = open_.begin(); it != open_.end();) {
    char byte;
    // A peek of 0 means end of stream with nothing left to read. Unread bytes give 1 and an open,
    // quiet peer gives -1, so a request sent just before closing is still served.
    if (it->second->peer != peer || recv(it->first, &byte, 1, MSG_PEEK | MSG_DONTWAIT) != 0) {
      ++it;
      continue;
    }
    Drop(*it->second);
    ReleaseSlot(peer);
    it = open_.erase(it);
    ++dropped;
  }
  return dropped;
}

// open_ has no order of its own, so the smallest order number marks the oldest. Only connections
// still being read are candidates; with none, it returns false even if taken ones fill the limit.
bool Listener::EvictOldest() {
  auto oldest = open_.end();
  for (auto it = open_.begin(); it != open_.end(); ++it)
    if (oldest == open_.end() || it->second->order < oldest->second->order) oldest = it;
  if (oldest == open_.end()) return false;
  log_.Note(Refusal::kTooManyConnections, "the oldest waiting connection, of " +
                                              PeerText(oldest->second->peer) +
                                              ", made room for a new one");
  Drop(*oldest->second);
  ReleaseSlot(oldest->second->peer);
  open_.erase(oldest);
  return true;
}

Listener::Outcome Listener::Serve(Connection& c) {
  for (;;) {
    unsigned char* into;
    std::size_t want;
    if (!c.frame) {
      into = c.header + c.headerGot;
      want = kFrameBytes - c.headerGot;
    } else {
      into = reinterpret_cast<unsigned char*>(c.payload.data()) + c.payloadGot;
      want = c.payload.size() - c.payloadGot;
    }
    // Tested before recv, because a read of length 0 returns 0 and would pass for a closed peer. A
    // frame without payload gets here right after its header.
    if (want == 0) return Complete(c);
    ssize_t n = recv(c.fd, into, want, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Outcome::kReading;
    if (n <= 0) {
      log_.Note(Refusal::kIncomplete, PeerText(c.peer) + " closed before its frame was whole");
      Drop(c);
      return Outcome::kDone;
    }
    if (!c.frame) {
      c.headerGot += static_cast<std::size_t>(n);
      if (c.headerGot == kFrameBytes && !CheckHeader(c)) return Outcome::kDone;
    } else {
      c.payloadGot += static_cast<std::size_t>(n);
    }
  }
}

bool Listener::CheckHeader(Connection& c) {
  std::optional<Frame> frame = DecodeFrame(c.header);
  if (!frame) {
    log_.Note(Refusal::kMalformed, "bad magic, version, kind or length from " + PeerText(c.peer));
    Drop(c);
    return false;
  }
  c.frame = frame;
  if (frame->kind == FrameKind::kReply) {
    log_.Note(Refusal::kMalformed, "a reply sent as a request by " + PeerText(c.peer));
    Answer(c, ReplyStatus::kRejected);
    return false;
  }
  if (HandlePid(frame->target) != static_cast<std::uint32_t>(ownPid_)) {
    log_.Note(Refusal::kOtherProcess, "message " + std::to_string(frame->message) + " from " +
                                          PeerText(c.peer) + " for a window of process " +
                                          std::to_string(HandlePid(frame->target)));
    Answer(c, ReplyStatus::kNoWindow);
    return false;
  }
  if (!MayCross(crossing_, frame->message, frame->wParam, frame->lParam, frame->payloadSize)) {
    log_.Note(Refusal::kNotCrossing,
              "message " + std::to_string(frame->message) + " from " + PeerText(c.peer));
    Answer(c, ReplyStatus::kRejected);
    return false;
  }
  // Sized only after MayCross has passed, so a refused message costs no payload buffer.
  c.payload.resize(frame->payloadSize);
  return true;
}

Listener::Outcome Listener::Complete(Connection& c) {
  // One request per connection: a byte beyond the length it gave makes the frame a lie.
  char extra;
  if (recv(c.fd, &extra, 1, MSG_PEEK | MSG_DONTWAIT) > 0) {
    log_.Note(Refusal::kMalformed, "more bytes than its frame said from " + PeerText(c.peer));
    Answer(c, ReplyStatus::kRejected);
    return Outcome::kDone;
  }
  Request request{*c.frame, std::move(c.payload), c.fd, c.peer};
  ReplyStatus status = admit_(request);
  // A negative fd is the taker's mark of ownership. Clearing c.fd too keeps this side from closing
  // a descriptor that another thread may be using.
  if (request.fd < 0) {
    c.fd = -1;
    return Outcome::kTaken;
  }
  Answer(c, status);
  return Outcome::kDone;
}

void Listener::Drop(Connection& c) {
  if (c.fd >= 0) close(c.fd);
  c.fd = -1;
}

// Closes the connection whether or not the send worked, so c.fd is -1 afterwards. MSG_NOSIGNAL
// keeps a vanished peer from raising SIGPIPE, which by default would end the process.
void Listener::Answer(Connection& c, ReplyStatus status) {
  Frame reply;
  reply.kind = FrameKind::kReply;
  reply.callId = c.frame ? c.frame->callId : 0;
  reply.status = status;
  unsigned char bytes[kFrameBytes];
  EncodeFrame(reply, bytes);
  // A fresh connection's buffer always has room for one frame: never wait here.
  (void)send(c.fd, bytes, sizeof(bytes), MSG_NOSIGNAL | MSG_DONTWAIT);
  Drop(c);
}

}  // namespace plx::bus
