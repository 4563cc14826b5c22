// The microphone as a blocking byte source for the recording engine: a ring of equal
// buffers circulates between the program and the capture device. The device's callback
// only counts the buffers it returns full; the reading thread waits on that count.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "common/buffer_signal.h"
#include "common/wave_buffer_ring.h"
#include "platform/audio.h"
#include "platform/context.h"

namespace plx {

class WaveInDevice {
 public:
  explicit WaveInDevice(Platform& platform) : platform_(platform) {}
  // Closes the device, then frees the buffers.
  virtual ~WaveInDevice();
  WaveInDevice(const WaveInDevice&) = delete;
  WaveInDevice& operator=(const WaveInDevice&) = delete;

  // A new zero-filled ring of `count` buffers; "error" when it cannot be had.
  virtual bool Allocate(std::uint32_t bufferLength, std::uint32_t count);
  // Releases the ring (closing the device first, should it still be open: the driver
  // must not fill freed memory).
  virtual void Free();
  // From the device's audio thread: counts a returned buffer.
  virtual void OnDeviceMessage(std::uint32_t message, std::uintptr_t param1, std::uintptr_t param2);

  // Opens the capture device (the engines pass kWaveMapper). On failure openError() says
  // which device failed and why, and "Device Open Error" shows it.
  WaveResult Open(const WaveFormat& format, std::uint32_t deviceId);
  // Why the last Open failed ("Microphone: ALSA device ..."); empty after one that opened.
  const std::u16string& openError() const { return openError_; }
  // Queues every buffer and starts capture; each failure shows "error". Without an open
  // device there is nothing to start.
  void Start();
  // Copies `length` bytes of captured audio to destination, waiting for full buffers.
  // Returns the bytes copied: all of them, or fewer (0 at once) when no buffer can come
  // any more: no device open, capture not started, none queued.
  std::uint32_t Read(void* destination, std::uint32_t length);
  // Resets the device, waits for every queued buffer to come back, unprepares them and
  // closes it.
  void Close();
  bool IsOpen() const { return device_ != nullptr; }

  std::uint32_t count() const { return ring_.count(); }
  std::uint32_t bufferLength() const { return ring_.bufferLength(); }
  std::uint32_t currentIndex() const { return currentIndex_; }
  std::uint32_t filledCount() const { return filledCount_.load(); }
  const WaveHeader& header(std::uint32_t i) const { return ring_.header(i); }

 private:
  static void DeviceCallback(std::uintptr_t instance, std::uint32_t message, std::uintptr_t param1,
                             std::uintptr_t param2);
  void ShowError();
  // Prepares and queues header i again; false when the device refused it.
  bool Queue(WaveHeader& header);

  Platform& platform_;
  std::unique_ptr<WaveIn> device_;
  WaveBufferRing ring_;
  std::uint32_t currentIndex_ = 0;
  std::atomic<std::uint32_t> filledCount_{0};
  BufferSignal bufferReturned_;
  // Buffers handed to the device and not yet consumed; only the reading thread uses it.
  std::uint32_t atDevice_ = 0;
  bool started_ = false;
  std::u16string openError_;
};

}  // namespace plx
