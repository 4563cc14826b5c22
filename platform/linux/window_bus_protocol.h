// Everything that crosses between the processes of one device on the window bus, in one
// place: the frame on the wire and the files in the run folder.
//
// Run folder (mode 0700, files 0600), per live process <pid>:
//   win-<pid>.lock   held with an exclusive flock for the life of the process; a lock
//                    that can be taken means the owner is dead and its files are stale
//   win-<pid>.sock   the process's Unix stream socket; one connection per request
//   win-<pid>.tbl    its top-level windows, rewritten atomically (write + rename):
//                      "program\t<path>\n" then one "window\t<hex handle>\t<class>\t<title>\n"
//                    per window, text in UTF-8 with '%', tab, CR and LF written as %XX
//
// A request is one connection: the sender writes one Frame (+ payload), the receiver
// answers with one kReply frame and closes. Both ends check that the peer is our uid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plx::bus {

inline constexpr std::uint32_t kMagic = 0x42584c50;  // "PLXB"
inline constexpr std::uint16_t kVersion = 1;
// Largest payload a message may carry, in bytes. Longer ones are refused by the sender
// and the receiver drops a frame that claims more.
inline constexpr std::uint32_t kMaxPayload = 4096;
// Largest window table a reader accepts.
inline constexpr std::size_t kMaxTableBytes = 256 * 1024;

enum class FrameKind : std::uint16_t {
  kSend = 1,   // synchronous: the sender waits for the kReply with the handler's result
  kPost = 2,   // asynchronous: answered with a kReply once queued (status only)
  kReply = 3,  // answer to kSend or kPost on the same connection
};

// Status carried in a kReply.
enum class ReplyStatus : std::uint32_t {
  kOk = 0,
  kNoWindow = 1,  // the target does not belong to the receiver or no window took it
  kRejected = 2,  // malformed request
};

// The frame as it travels: fixed size, little-endian, followed by payloadSize bytes.
struct Frame {
  FrameKind kind = FrameKind::kSend;
  std::uint64_t callId = 0;   // chosen by the sender, echoed in the reply
  std::uint64_t target = 0;   // WindowHandle of the receiving window
  std::uint32_t message = 0;  // window message number
  std::uint64_t wParam = 0;
  std::int64_t lParam = 0;                // in a kReply: the handler's result
  ReplyStatus status = ReplyStatus::kOk;  // kReply only
  std::uint32_t payloadSize = 0;
};

inline constexpr std::size_t kFrameBytes = 48;

// Writes f into out[kFrameBytes].
void EncodeFrame(const Frame& f, unsigned char* out);
// Reads a frame from in[kFrameBytes]; nullopt when the magic, version or kind is wrong or
// payloadSize exceeds kMaxPayload.
std::optional<Frame> DecodeFrame(const unsigned char* in);

// Window handles are device-wide: the owning process id in the high 32 bits and a
// per-process counter in the low 32 bits; never 0.
inline constexpr std::uint64_t MakeHandle(std::uint32_t pid, std::uint32_t local) {
  return (static_cast<std::uint64_t>(pid) << 32) | local;
}
inline constexpr std::uint32_t HandlePid(std::uint64_t handle) {
  return static_cast<std::uint32_t>(handle >> 32);
}

// Text fields of the window table.
std::string EscapeField(std::string_view text);
// nullopt on a malformed escape.
std::optional<std::string> UnescapeField(std::string_view text);

}  // namespace plx::bus
