// The receiving end of a process's window bus: one thread that serves every connection at
// once (poll), so a slow or silent peer delays nobody. It checks each connection's user,
// caps how many connections one process and all may hold, drops a connection that has not
// delivered its whole request in time, and refuses frames that are malformed, meant for
// another process or not allowed to cross (window_bus_protocol.h) before it hands a request on.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>

#include "window_bus_protocol.h"
#include "window_bus_refusals.h"

namespace plx::bus {

struct ConnectionLimits {
  std::size_t perPeer = 32;  // open at once from one process, taken requests included
  std::size_t total = 1024;  // from all processes
  std::chrono::milliseconds requestTime{1000};  // to deliver the whole request once connected
};

// A whole request that may cross.
struct Request {
  Frame frame;
  std::string payload;
  int fd = -1;   // its connection
  int peer = 0;  // the sender's process id
};

class Listener {
 public:
  // Decides over a request. A post: returns the status to acknowledge it with. A send:
  // either takes the connection (sets request.fd to -1, returns kOk; the taker answers on
  // it, closes it and calls Closed) or returns the status to answer with at once.
  using Admit = std::function<ReplyStatus(Request& request)>;

  Listener(int listenFd, int ownPid, ConnectionLimits limits,
           std::span<const CrossingMessage> crossing, RefusalLog& log, Admit admit);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // The listener thread: serves until stopFd becomes readable, then closes what it holds.
  void Run(int stopFd);
  // Any thread: a connection taken by Admit was closed.
  void Closed(int peer);

 private:
  struct Connection;
  enum class Outcome {
    kReading,  // the request is not whole yet
    kDone,     // answered or dropped, and closed
    kTaken,    // a send handed on with its connection; Closed gives its slot back
  };
  void AcceptSome();
  bool TakeSlot(int peer);  // false: the peer holds its share already
  void ReleaseSlot(int peer);
  // Reads what has come and acts on it once the request is whole.
  Outcome Serve(Connection& c);
  bool CheckHeader(Connection& c);  // false: refused (answered or dropped)
  Outcome Complete(Connection& c);
  void Drop(Connection& c);
  void Answer(Connection& c, ReplyStatus status);
  bool EvictOldest();
  // Drops the connections of peer that its side has closed; returns how many.
  int DropClosed(int peer);

  int listenFd_;
  int ownPid_;
  ConnectionLimits limits_;
  std::span<const CrossingMessage> crossing_;
  RefusalLog& log_;
  Admit admit_;
  int spareFd_ = -1;  // given up to accept (and close) a connection when no descriptor is left
  std::uint64_t nextOrder_ = 0;
  std::unordered_map<int, std::unique_ptr<Connection>> open_;  // by descriptor, still reading

  std::mutex slotsMutex_;  // guards the two below
  std::unordered_map<int, std::size_t> slotsByPeer_;
  std::size_t slots_ = 0;
};

}  // namespace plx::bus
