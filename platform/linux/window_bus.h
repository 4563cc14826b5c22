// The window bus: window handles, FindWindow, SendMessage and PostMessage between the
// processes of one device (or one desktop). Each process runs one bus over the run folder;
// the wire format and the run-folder files are in window_bus_protocol.h.
//
// Threads: a listener thread serves the connections of other processes, all at once, and
// queues their requests; the bus then calls the wake-up callback (from the listener thread)
// and the window layer calls Pump() on its UI thread, which runs the dispatcher for what is
// queued, sent messages before posted ones. A SendMessage made on the UI thread keeps
// serving messages *sent* to this process while it waits (posted ones wait for the next
// Pump), so two programs that send to each other never deadlock.
//
// From other processes the bus takes only the messages that may cross (window_bus_protocol.h),
// a bounded number of connections and of queued posts; what it refuses is counted and the
// first refusal of each kind is told on standard error. Messages within this process are
// not checked: they may carry pointers.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_handle.h"
#include "window_bus_listener.h"
#include "window_bus_protocol.h"
#include "window_bus_refusals.h"

namespace plx {

// One message as the dispatcher sees it.
struct BusMessage {
  WindowHandle target = 0;
  std::uint32_t message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
  std::string payload;  // opaque bytes, at most bus::kMaxPayload
  bool sent = false;    // true: SendMessage, the sender waits for the result
};

struct DispatchResult {
  bool delivered = false;  // false: no such window here
  std::intptr_t result = 0;
};

// Delivers a message to a window of this process; called on the UI thread only.
using BusDispatcher = std::function<DispatchResult(const BusMessage&)>;

enum class BusStatus {
  kOk,
  kNoWindow,    // the handle names no window (of a live process)
  kPeerGone,    // the owning process is dead or closed the connection
  kTimeout,     // no answer within the send timeout
  kTooLarge,    // payload longer than bus::kMaxPayload
  kNotAllowed,  // the peer socket belongs to another user, or is not a socket
  kRefused,     // the message does not cross between processes (or the frame was refused)
  kBusy,        // a post the receiver's queue has no room for now
};

// What a bus takes from other processes at most.
struct BusLimits {
  // Posts waiting in the queue: from one process, and from all; bytes count the payload
  // and a fixed share for the message itself.
  std::size_t postsPerSender = 256;
  std::size_t postBytesPerSender = 256 * 1024;
  std::size_t posts = 2048;
  std::size_t postBytes = 2 * 1024 * 1024;
  // Connections; the total shrinks to fit a low limit of open files.
  bus::ConnectionLimits connections;
};

struct SendResult {
  BusStatus status = BusStatus::kOk;
  std::intptr_t result = 0;  // the handler's result when status is kOk, else 0
  bool ok() const { return status == BusStatus::kOk; }
};

// A top-level window as listed in the device's window table.
struct BusWindow {
  WindowHandle handle = 0;
  int pid = 0;
  std::u16string className;
  std::u16string title;
  std::string programPath;  // host path of the owning program
};

class WindowBus {
 public:
  struct Options {
    std::string runDir;       // the device's run/ folder; created 0700 when missing
    std::string programPath;  // listed with this process's windows (may be empty)
    std::chrono::milliseconds sendTimeout{5000};
    // The messages that cross between processes, in both directions.
    std::span<const bus::CrossingMessage> crossing = bus::kCrossingMessages;
    BusLimits limits;
  };

  // Takes this process's place in runDir: lock, socket, empty window table, listener.
  // Cleans the files of dead processes. On failure returns null and says why in *error
  // (run folder owned by another user, socket path unusable, ...). One bus per process.
  // Raises the soft limit of open files when the connection limit needs it.
  static std::unique_ptr<WindowBus> Start(const Options& options, std::string* error);
  // Stops the listener, answers queued sends with kNoWindow and removes this process's files.
  ~WindowBus();
  WindowBus(const WindowBus&) = delete;
  WindowBus& operator=(const WindowBus&) = delete;

  // Window-layer hooks. SetDispatcher's calling thread becomes the bus's UI thread.
  // The wake-up callback is called from the listener thread (or a sender thread) whenever
  // something was queued; it must only arrange for Pump() to run on the UI thread.
  void SetDispatcher(BusDispatcher dispatcher);
  void SetWakeUp(std::function<void()> wakeUp);
  void SetSendTimeout(std::chrono::milliseconds timeout);

  // UI thread: runs the dispatcher for the messages queued on entry, sent ones first, each
  // kind in arrival order, and answers the sent ones. Stops after a short slice of time and
  // calls the wake-up for what is left. Returns the number of messages handled.
  int Pump();

  // How many times something of that kind came from outside and was refused.
  std::uint64_t Refused(bus::Refusal why) const;
  // The connection limit in force (after fitting it to the limit of open files).
  std::size_t ConnectionLimit() const;

  // A new device-wide handle owned by this process (any thread). Never 0.
  WindowHandle NewHandle();
  static int OwnerPid(WindowHandle handle);
  bool IsLocal(WindowHandle handle) const;

  // Lists (or updates the class and title of) a top-level window of this process in the
  // window table, or takes it out. Any thread. Returns false when the table could not be
  // written.
  bool RegisterWindow(WindowHandle handle, const std::u16string& className,
                      const std::u16string& title);
  bool UnregisterWindow(WindowHandle handle);

  // The first top-level window of a live process of this device whose class and title
  // equal the given ones exactly (case-sensitive); nullopt matches any. This process's
  // windows come first, then the other processes' by ascending pid, each in registration
  // order. 0 when none. Entries of dead processes are ignored and their files removed.
  WindowHandle FindWindow(const std::optional<std::u16string>& className,
                          const std::optional<std::u16string>& title);
  // Every listed window of live processes, in the order FindWindow searches.
  std::vector<BusWindow> EnumWindows();
  // True when the handle is listed by a live process (top-level windows only).
  bool IsListed(WindowHandle handle);

  // Synchronous: delivers to the target's process and waits for the result (or the
  // timeout). Local targets: called directly on the UI thread, else queued for Pump.
  // kRefused, without a word to the other process, for a message that may not cross.
  // Any thread; on the UI thread it serves incoming sent messages while waiting.
  SendResult SendMessage(WindowHandle target, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam, std::string_view payload = {});
  // Asynchronous: returns once the target's process has queued it (kOk) or could not
  // take it (kBusy: its queue is full). Posts from one thread to one process keep their
  // order. Any thread.
  BusStatus PostMessage(WindowHandle target, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam, std::string_view payload = {});

 private:
  struct Impl;
  explicit WindowBus(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace plx
