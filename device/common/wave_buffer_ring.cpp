/*
 * Allocates wave headers and their audio buffers as one block, so that a single Release ends the
 * life of both.
 */
#include "common/wave_buffer_ring.h"

#include <new>

namespace plx {

bool WaveBufferRing::Create(std::uint32_t bufferLength, std::uint32_t count) {
  Release();
  if (bufferLength == 0 || count == 0) return false;
  // Computed in 64 bits: 65536 buffers of 65536 bytes would wrap to 0 in 32 bits and pass the
  // limit.
  std::uint64_t size = static_cast<std::uint64_t>(count) * sizeof(WaveHeader) +
                       static_cast<std::uint64_t>(count) * bufferLength;
  if (size > kMaxBytes) return false;
  // sizeof(WaveHeader) keeps the data areas aligned behind the headers.
  block_ = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)]();
  if (!block_) return false;
  count_ = count;
  bufferLength_ = bufferLength;
  std::uint8_t* data = block_ + static_cast<std::size_t>(count) * sizeof(WaveHeader);
  for (std::uint32_t i = 0; i < count; ++i) {
    WaveHeader* h = new (block_ + i * sizeof(WaveHeader)) WaveHeader();
    h->data = data + static_cast<std::size_t>(i) * bufferLength;
    h->bufferLength = bufferLength;
  }
  return true;
}

void WaveBufferRing::Release() {
  if (!block_) return;
  // The headers were built in place inside a byte array, so delete[] would not run their
  // destructors.
  for (std::uint32_t i = 0; i < count_; ++i) headers()[i].~WaveHeader();
  delete[] block_;
  block_ = nullptr;
  count_ = 0;
  bufferLength_ = 0;
}

}  // namespace plx
