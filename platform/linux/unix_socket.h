// Unix stream sockets in a folder: listening, connecting, checking the peer's user and
// moving bytes with a deadline.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace plx::bus {

using Deadline = std::chrono::steady_clock::time_point;

// Binds and listens on name inside the folder open as dirFd (dirPath is its path). Paths
// too long for a socket address go through /proc/self/fd. Returns the socket, non-blocking,
// or -1 and says why in *error. The socket file is made 0600.
int ListenIn(int dirFd, const std::string& dirPath, const std::string& name, std::string* error);

// Connects to name inside the folder, waiting (until the deadline) while the listener's
// backlog is full. Returns the socket, non-blocking, or -errno (-ETIMEDOUT at the deadline).
int ConnectIn(int dirFd, const std::string& dirPath, const std::string& name, Deadline deadline);

// True when the process at the other end runs as our effective user.
bool PeerIsOurUser(int fd);

struct PeerCredentials {
  int pid = 0;
  unsigned uid = 0;
  bool sameUser = false;  // runs as our effective user
};
// Who connected the other end; false when the system cannot tell.
bool PeerCredentialsOf(int fd, PeerCredentials* peer);

enum class IoResult { kOk, kClosed, kTimeout, kError };

// Writes all of data before the deadline (no SIGPIPE on a closed peer).
IoResult WriteAll(int fd, const void* data, std::size_t size, Deadline deadline);
// Reads exactly size bytes before the deadline; kClosed when the peer closed first.
IoResult ReadExactly(int fd, void* data, std::size_t size, Deadline deadline);

// Waits until fd is readable; kTimeout at the deadline.
IoResult WaitReadable(int fd, Deadline deadline);

}  // namespace plx::bus
