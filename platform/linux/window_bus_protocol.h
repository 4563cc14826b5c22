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
//
// Only the messages of kCrossingMessages below cross between processes, and only with the
// parameters declared there: numbers, never addresses. Every other message (one whose
// lParam points at a record, say) stays inside its own process; a receiving bus drops it
// when it comes from outside and answers kRejected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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
  kRejected = 2,  // malformed request, or a message that does not cross between processes
  kBusy = 3,      // a post that does not fit in the receiver's queue; try again later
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

// A message that may cross between processes and what it carries: wParam within
// [wMin, wMax], lParam within [lMin, lMax], at most maxPayload bytes of payload.
struct CrossingMessage {
  std::uint32_t message = 0;
  std::uint64_t wMin = 0;
  std::uint64_t wMax = 0;
  std::int64_t lMin = 0;
  std::int64_t lMax = 0;
  std::uint32_t maxPayload = 0;
};

// The object store's record and database ids are 32-bit; 0 is no object.
inline constexpr std::uint64_t kMaxObjectId = 0xffffffffu;

// The messages the programs of a device (and of a desktop) exchange.
inline constexpr CrossingMessage kCrossingMessages[] = {
    // The object store's change messages, posted to the windows that asked for them in
    // every process: w the record's id (1026: the database's), l the database's id.
    {1025, 1, kMaxObjectId, 1, kMaxObjectId, 0},  // record created
    {1026, 1, kMaxObjectId, 0, 0, 0},             // database deleted
    {1027, 1, kMaxObjectId, 1, kMaxObjectId, 0},  // record deleted
    {1030, 1, kMaxObjectId, 1, kMaxObjectId, 0},  // record changed
    // The recorder and the alarm player.
    {1035, 1, 1, 0, 0, 0},  // to the running alarm player: play the due alarm now
    {1049, 0, 0, 0, 0, 0},  // to the recorder: repaint
    {1084, 0, 0, 0, 3, 0},  // mode query (l 0) and its answer (l the recorder's mode, 0 to 3)
    // The transfer window.
    {1029, 0, 0, 0, 0, 0},  // start a run
    {1032, 0, 0, 0, 0, 0},  // close
    {1036, 0, 0, 0, 0, 0},  // show minimised
};

// The declaration of message in table, or null when it does not cross.
const CrossingMessage* FindCrossing(std::span<const CrossingMessage> table, std::uint32_t message);
// True when a message with these parameters and payload size may cross under table.
bool MayCross(std::span<const CrossingMessage> table, std::uint32_t message, std::uint64_t wParam,
              std::int64_t lParam, std::size_t payloadSize);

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
