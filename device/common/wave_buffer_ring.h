// The one heap block of a device wrapper: `count` wave headers followed by their `count`
// data areas of `bufferLength` bytes, zero-filled; header i points at area i.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/audio.h"

namespace plx {

class WaveBufferRing {
 public:
  WaveBufferRing() = default;
  ~WaveBufferRing() { Release(); }
  WaveBufferRing(const WaveBufferRing&) = delete;
  WaveBufferRing& operator=(const WaveBufferRing&) = delete;

  // The most one ring holds, headers and data together: far more than any pass asks for
  // (a few buffers of a few KB), and little enough that a ring never strains the machine.
  static constexpr std::uint64_t kMaxBytes = 16 * 1024 * 1024;

  // Replaces any block held; false (and nothing held) when it cannot be allocated or
  // would hold more than kMaxBytes.
  bool Create(std::uint32_t bufferLength, std::uint32_t count);
  void Release();

  bool empty() const { return block_ == nullptr; }
  std::uint32_t count() const { return count_; }
  std::uint32_t bufferLength() const { return bufferLength_; }
  WaveHeader& header(std::uint32_t i) { return headers()[i]; }
  const WaveHeader& header(std::uint32_t i) const { return headers()[i]; }

 private:
  WaveHeader* headers() const { return reinterpret_cast<WaveHeader*>(block_); }
  std::uint8_t* block_ = nullptr;
  std::uint32_t count_ = 0;
  std::uint32_t bufferLength_ = 0;
};

}  // namespace plx
