/*
 * Turns frames into fixed 48-byte records and back, decides by table which messages may cross, and
 * escapes text so that it holds no tabs or line breaks. DecodeFrame vets a frame's own fields,
 * while MayCross judges a message against the caller's table; the functions share no mutable
 * state.
 */
#include "window_bus_protocol.h"

namespace plx::bus {
namespace {

// Byte offsets of the fields in an encoded frame.
constexpr std::size_t kAtMagic = 0;
constexpr std::size_t kAtVersion = 4;
constexpr std::size_t kAtKind = 6;
constexpr std::size_t kAtMessage = 8;
constexpr std::size_t kAtPayloadSize = 12;
constexpr std::size_t kAtCallId = 16;
constexpr std::size_t kAtTarget = 24;
constexpr std::size_t kAtWParam = 32;
constexpr std::size_t kAtLParam = 40;
static_assert(kAtLParam + 8 == kFrameBytes);
// A reply has no message number; its status takes that place.
constexpr std::size_t kAtStatus = kAtMessage;

// Writes the low byte first on any host: a 16-bit 0x0102 becomes 02 01.
template <typename T>
void Put(unsigned char* out, std::size_t at, T value) {
  auto v = static_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i)
    out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

template <typename T>
T Get(const unsigned char* in, std::size_t at) {
  // Bytes are widened to 64 bits before the shift, which goes up to 56 and would not fit an int.
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i)
    v |= static_cast<std::uint64_t>(in[at + i]) << (8 * i);
  return static_cast<T>(v);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void EncodeFrame(const Frame& f, unsigned char* out) {
  Put<std::uint32_t>(out, kAtMagic, kMagic);
  Put<std::uint16_t>(out, kAtVersion, kVersion);
  Put<std::uint16_t>(out, kAtKind, static_cast<std::uint16_t>(f.kind));
  if (f.kind == FrameKind::kReply) {
    Put<std::uint32_t>(out, kAtStatus, static_cast<std::uint32_t>(f.status));
  } else {
    Put<std::uint32_t>(out, kAtMessage, f.message);
  }
  Put<std::uint32_t>(out, kAtPayloadSize, f.payloadSize);
  Put<std::uint64_t>(out, kAtCallId, f.callId);
  Put<std::uint64_t>(out, kAtTarget, f.target);
  Put<std::uint64_t>(out, kAtWParam, f.wParam);
  Put<std::uint64_t>(out, kAtLParam, static_cast<std::uint64_t>(f.lParam));
}

// Takes no length, so the caller must hold all kFrameBytes, as Serve makes sure before
// CheckHeader.
std::optional<Frame> DecodeFrame(const unsigned char* in) {
  if (Get<std::uint32_t>(in, kAtMagic) != kMagic) return std::nullopt;
  if (Get<std::uint16_t>(in, kAtVersion) != kVersion) return std::nullopt;
  Frame f;
  auto kind = Get<std::uint16_t>(in, kAtKind);
  if (kind < 1 || kind > 3) return std::nullopt;
  f.kind = static_cast<FrameKind>(kind);
  if (f.kind == FrameKind::kReply) {
    auto status = Get<std::uint32_t>(in, kAtStatus);
    // kBusy is the upper bound here, so a status numbered above it makes the whole frame invalid.
    if (status > static_cast<std::uint32_t>(ReplyStatus::kBusy)) return std::nullopt;
    f.status = static_cast<ReplyStatus>(status);
  } else {
    f.message = Get<std::uint32_t>(in, kAtMessage);
  }
  f.payloadSize = Get<std::uint32_t>(in, kAtPayloadSize);
  if (f.payloadSize > kMaxPayload) return std::nullopt;
  f.callId = Get<std::uint64_t>(in, kAtCallId);
  f.target = Get<std::uint64_t>(in, kAtTarget);
  f.wParam = Get<std::uint64_t>(in, kAtWParam);
  f.lParam = static_cast<std::int64_t>(Get<std::uint64_t>(in, kAtLParam));
  return f;
}

// The first row for a message wins, so a second row cannot widen its ranges. The result points
// into the table's own storage.
const CrossingMessage* FindCrossing(std::span<const CrossingMessage> table, std::uint32_t message) {
  for (const CrossingMessage& c : table)
    if (c.message == message) return &c;
  return nullptr;
}

// Both ends are inclusive: with wMin 0 and wMax 1, 1 passes and 2 does not. A message without a
// row is refused.
bool MayCross(std::span<const CrossingMessage> table, std::uint32_t message, std::uint64_t wParam,
              std::int64_t lParam, std::size_t payloadSize) {
  const CrossingMessage* c = FindCrossing(table, message);
  return c && wParam >= c->wMin && wParam <= c->wMax && lParam >= c->lMin && lParam <= c->lMax &&
         payloadSize <= c->maxPayload;
}

std::string EscapeField(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The percent sign is escaped too, or a literal one would be read back as an escape. A tab (9)
    // becomes %09.
    if (c == '%' || c == '\t' || c == '\r' || c == '\n') {
      auto b = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> UnescapeField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Two digits must follow: "%4" has i + 2 = 2 and size 2, so it fails, while "%41" has size 3
    // and gives 4 * 16 + 1 = 65, an A.
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = HexDigit(text[i + 1]);
    int lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    // Skipping both digits keeps decoded text from being decoded again: "%2541" gives "%41".
    i += 2;
  }
  return out;
}

}  // namespace plx::bus
