/*
 * Opens listening and connecting stream sockets by a name inside a folder, reads who is at the
 * other end, and moves bytes under a deadline. The sockets are non-blocking, so a transfer that
 * cannot go on sleeps in poll for the time left. Deadlines are points in time, so a transfer made
 * of many pieces has one budget, not a new one per piece.
 */
#include "unix_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace plx::bus {
namespace {

// The address of name in the folder, or false when even the /proc form is too long.
bool AddressOf(int dirFd, const std::string& dirPath, const std::string& name, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof(*addr));
  addr->sun_family = AF_UNIX;
  std::string path = dirPath + "/" + name;
  // The comparison keeps a byte for the closing zero: with Linux's 108-byte sun_path, 107
  // characters fit and 108 take the /proc form.
  if (path.size() >= sizeof(addr->sun_path)) {
    // The kernel resolves this form through the open descriptor, so dirFd must stay open until
    // bind or connect has run.
    path = "/proc/self/fd/" + std::to_string(dirFd) + "/" + name;
    if (path.size() >= sizeof(addr->sun_path)) return false;
  }
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

int Remaining(Deadline deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // A negative timeout would make poll wait forever, so a passed deadline becomes 0, which only
  // looks once.
  if (left.count() <= 0) return 0;
  return left.count() > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(left.count());
}

IoResult WaitFor(int fd, short events, Deadline deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    int n = poll(&p, 1, Remaining(deadline));
    // This also covers a hang-up or an error on the socket; the caller's next send or recv finds
    // out which.
    if (n > 0) return IoResult::kOk;
    if (n == 0) return IoResult::kTimeout;
    if (errno != EINTR) return IoResult::kError;
  }
}

}  // namespace

int ListenIn(int dirFd, const std::string& dirPath, const std::string& name, std::string* error) {
  sockaddr_un addr;
  if (!AddressOf(dirFd, dirPath, name, &addr)) {
    if (error) *error = "socket path too long: " + dirPath;
    return -1;
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    if (error) *error = std::string("socket: ") + std::strerror(errno);
    return -1;
  }
  // bind fails when the name already exists, so a socket file left from before goes first.
  unlinkat(dirFd, name.c_str(), 0);
  // The mode is set between bind and listen because connects are refused until listen, so nobody
  // gets in under the default mode.
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      fchmodat(dirFd, name.c_str(), 0600, AT_SYMLINK_NOFOLLOW) != 0 || listen(fd, SOMAXCONN) != 0) {
    if (error) *error = "socket " + dirPath + "/" + name + ": " + std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

int ConnectIn(int dirFd, const std::string& dirPath, const std::string& name, Deadline deadline) {
  sockaddr_un addr;
  if (!AddressOf(dirFd, dirPath, name, &addr)) return -ENAMETOOLONG;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -errno;
  while (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    if (errno == EINTR) continue;
    // A full backlog (a stopped or swamped peer) answers EAGAIN: retry until the deadline.
    if (errno == EAGAIN && std::chrono::steady_clock::now() < deadline) {
      // A connect refused with EAGAIN leaves nothing for poll to wait on, hence the short sleep.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    // Kept before close, which may change errno.
    int err = errno == EAGAIN ? ETIMEDOUT : errno;
    close(fd);
    return -err;
  }
  return fd;
}

bool PeerIsOurUser(int fd) {
  PeerCredentials peer;
  return PeerCredentialsOf(fd, &peer) && peer.sameUser;
}

bool PeerCredentialsOf(int fd, PeerCredentials* peer) {
  ucred cred{};
  socklen_t size = sizeof(cred);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof(cred))
    return false;
  peer->pid = static_cast<int>(cred.pid);
  peer->uid = cred.uid;
  peer->sameUser = cred.uid == geteuid();
  return true;
}

IoResult WriteAll(int fd, const void* data, std::size_t size, Deadline deadline) {
  auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    // Sending comes before waiting, so data that fits the socket buffer goes out even when the
    // deadline has just passed.
    ssize_t n = send(fd, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (IoResult r = WaitFor(fd, POLLOUT, deadline); r != IoResult::kOk) return r;
      continue;
    }
    return errno == EPIPE || errno == ECONNRESET ? IoResult::kClosed : IoResult::kError;
  }
  return IoResult::kOk;
}

IoResult ReadExactly(int fd, void* data, std::size_t size, Deadline deadline) {
  auto* bytes = static_cast<unsigned char*>(data);
  while (size > 0) {
    if (IoResult r = WaitFor(fd, POLLIN, deadline); r != IoResult::kOk) return r;
    ssize_t n = recv(fd, bytes, size, MSG_DONTWAIT);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    // size is above zero here, so 0 can only mean that the peer closed.
    if (n == 0) return IoResult::kClosed;
    // Data that poll announced may still be missing; the loop waits again under the same deadline.
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
    return errno == ECONNRESET ? IoResult::kClosed : IoResult::kError;
  }
  return IoResult::kOk;
}

IoResult WaitReadable(int fd, Deadline deadline) { return WaitFor(fd, POLLIN, deadline); }

}  // namespace plx::bus
