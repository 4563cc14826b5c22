// The speaker as a blocking byte sink for the playback engine: a ring of equal buffers
// circulates between the program and the render device. The device's callback only
// counts the buffers it hands back; the writing thread waits on that count.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "common/buffer_signal.h"
#include "common/wave_buffer_ring.h"
#include "platform/audio.h"
#include "platform/context.h"

namespace plx {

class WaveOutDevice {
 public:
  explicit WaveOutDevice(Platform& platform) : platform_(platform) {}
  // Closes the device (after what is queued has played), then frees the buffers.
  virtual ~WaveOutDevice();
  WaveOutDevice(const WaveOutDevice&) = delete;
  WaveOutDevice& operator=(const WaveOutDevice&) = delete;

  // A new zero-filled ring, every buffer free; "Create Buffer Error" when it cannot be had.
  virtual bool Allocate(std::uint32_t bufferLength, std::uint32_t count);
  // Releases the ring (closing the device first, should it still be open).
  virtual void Free();
  // From the device's audio thread: counts a buffer handed back.
  virtual void OnDeviceMessage(std::uint32_t message, std::uintptr_t param1, std::uintptr_t param2);

  // Opens render device `deviceId` (or kWaveMapper) and returns the platform's result.
  // A failure shows nothing: the caller, which may try other devices, reports it with
  // openError().
  WaveResult Open(const WaveFormat& format, std::uint32_t deviceId);
  // Why the last Open failed ("Speaker: ALSA device ..."); empty after one that opened.
  const std::u16string& openError() const { return openError_; }
  // Takes all `length` bytes into buffers, sending each buffer as it fills and waiting
  // for a free one. A buffer that is not full is kept for the next Write or for Flush.
  // False at once, taking nothing, when no device is open.
  bool Write(const void* data, std::uint32_t length);
  // Sends the partly filled current buffer, if any (the tail of a recording).
  bool Flush();
  // Left channel in the low 16 bits, right in the high; "Set Volume Error" on failure.
  // Any thread; nothing to do when no device is open.
  void SetVolume(std::uint32_t level);
  // Hands every queued buffer back at once (a writer waiting in Write goes on); "Reset
  // Error" on failure. Any thread; nothing to do when no device is open.
  void Reset();
  // Holds playback where it is, the queued buffers kept ("Pause Error" on failure), and
  // goes on from there ("Restart Error"). Any thread; nothing to do when no device is open.
  void Pause();
  void Restart();
  // Waits until every sent buffer has come back, unprepares them and closes the device.
  void Close();
  bool IsOpen() const;
  std::uint32_t DeviceCount() const;

  std::uint32_t count() const { return ring_.count(); }
  std::uint32_t bufferLength() const { return ring_.bufferLength(); }
  std::uint32_t currentIndex() const { return currentIndex_; }
  std::uint32_t freeCount() const { return freeCount_.load(); }
  const WaveHeader& header(std::uint32_t i) const { return ring_.header(i); }

 private:
  static void DeviceCallback(std::uintptr_t instance, std::uint32_t message, std::uintptr_t param1,
                             std::uintptr_t param2);
  void Show(const char16_t* text);
  // Unprepares the current buffer if needed and gives it back its full length.
  void TakeCurrent();
  // Sends the current buffer with `bytes` in it, waits for a free one and moves on.
  bool SendCurrent(std::uint32_t bytes);

  Platform& platform_;
  // Reset and SetVolume may come from another thread than the writer's; the lock keeps
  // the device from being closed under them.
  mutable std::mutex deviceMutex_;
  std::unique_ptr<WaveOut> device_;
  WaveBufferRing ring_;
  std::uint32_t currentIndex_ = 0;
  std::atomic<std::uint32_t> freeCount_{0};
  BufferSignal bufferReturned_;
  std::u16string openError_;
};

}  // namespace plx
