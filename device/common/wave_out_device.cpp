/*
 * Feeds audio bytes to the render device through a ring of buffers and blocks the writer while
 * none is free. Allocate has to come before Write, which refuses an empty ring, and Open registers
 * the callback that reports finished buffers. Write copies into the current buffer; SendCurrent
 * queues it, takes one off freeCount_ and waits, and the callback adds one back and wakes the
 * waiter. The header's user field holds the number of bytes gathered so far in the current buffer.
 */
#include "common/wave_out_device.h"

#include <cstring>

#include "common/device_open_error.h"
#include "platform/msgbox.h"

namespace plx {
WaveOutDevice::~WaveOutDevice() {
  Close();
  Free();
}

void WaveOutDevice::Show(const char16_t* text) {
  platform_.messageBoxes->Show(0, text, u"", kMbOk);
}

void WaveOutDevice::DeviceCallback(std::uintptr_t instance, std::uint32_t message,
                                   std::uintptr_t param1, std::uintptr_t param2) {
  reinterpret_cast<WaveOutDevice*>(instance)->OnDeviceMessage(message, param1, param2);
}

void WaveOutDevice::OnDeviceMessage(std::uint32_t message, std::uintptr_t, std::uintptr_t) {
  // Takes no lock, so it can run while another thread holds deviceMutex_ in Reset. The count goes
  // up before the notice, so the woken thread finds it changed.
  if (message == kWomDone) {
    freeCount_.fetch_add(1);
    bufferReturned_.Notify();
  }
}

bool WaveOutDevice::Allocate(std::uint32_t bufferLength, std::uint32_t count) {
  Free();
  if (!ring_.Create(bufferLength, count)) {
    Show(u"Create Buffer Error");
    return false;
  }
  currentIndex_ = 0;
  freeCount_.store(count);
  return true;
}

void WaveOutDevice::Free() {
  // The device may still be playing from the ring's memory, so it is closed before the buffers go.
  if (IsOpen()) Close();
  ring_.Release();
  currentIndex_ = 0;
  freeCount_.store(0);
}

bool WaveOutDevice::IsOpen() const {
  std::lock_guard lock(deviceMutex_);
  return device_ != nullptr;
}

std::uint32_t WaveOutDevice::DeviceCount() const { return platform_.audio->WaveOutDeviceCount(); }

WaveResult WaveOutDevice::Open(const WaveFormat& format, std::uint32_t deviceId) {
  std::unique_ptr<WaveOut> device;
  const WaveResult result = platform_.audio->OpenWaveOut(&device, deviceId, format, &DeviceCallback,
                                                         reinterpret_cast<std::uintptr_t>(this));
  const std::string detail = platform_.audio->LastErrorDetail();
  openError_.clear();
  if (result != kMmSysErrNoError) {
    openError_ = DeviceOpenFailure(u"Speaker", result, detail);
    return result;
  }
  std::lock_guard lock(deviceMutex_);
  device_ = std::move(device);
  return result;
}

void WaveOutDevice::TakeCurrent() {
  WaveHeader& header = ring_.header(currentIndex_);
  if ((header.flags.load() & kWaveHeaderPrepared) &&
      device_->UnprepareHeader(&header) != kMmSysErrNoError)
    Show(u"Can not write wave file to play");
  header.bufferLength = ring_.bufferLength();
}

bool WaveOutDevice::SendCurrent(std::uint32_t bytes) {
  WaveHeader& header = ring_.header(currentIndex_);
  header.bufferLength = bytes;
  if (device_->PrepareHeader(&header) != kMmSysErrNoError) {
    Show(u"Can not prepare Header of wave file to play");
  }
  // A buffer the device did not take never comes back, so only a sent one is counted
  // out; otherwise the ring would run dry and the writer wait for ever.
  if (device_->Write(&header) != kMmSysErrNoError) {
    Show(u"Can not write wave file to play");
  } else {
    freeCount_.fetch_sub(1);
  }
  // Waiting here means the next buffer can be filled as soon as this returns. In a ring of four,
  // the fourth send without a return brings the count to 0, so the writer stays here until a
  // buffer comes back, then the index wraps from 3 to 0.
  bufferReturned_.WaitUntil([this] { return freeCount_.load() != 0; });
  currentIndex_ = (currentIndex_ + 1) % ring_.count();
  ring_.header(currentIndex_).user = 0;
  return true;
}

bool WaveOutDevice::Write(const void* data, std::uint32_t length) {
  if (!IsOpen() || ring_.empty()) return false;
  const auto* in = static_cast<const std::uint8_t*>(data);
  while (length > 0) {
    TakeCurrent();
    WaveHeader& header = ring_.header(currentIndex_);
    auto fill = static_cast<std::uint32_t>(header.user);
    std::uint32_t room = ring_.bufferLength() - fill;
    // With 1000-byte buffers and 300 bytes held, room is 700: a Write of 500 is kept and user
    // becomes 800. Another 500 fills the last 200, sends the buffer and leaves 300 in the next
    // one. A length equal to room sends at once.
    if (length < room) {
      std::memcpy(header.data + fill, in, length);
      header.user = fill + length;
      return true;
    }
    std::memcpy(header.data + fill, in, room);
    SendCurrent(ring_.bufferLength());
    length -= room;
    in += room;
  }
  return true;
}

bool WaveOutDevice::Flush() {
  if (!IsOpen() || ring_.empty()) return false;
  auto fill = static_cast<std::uint32_t>(ring_.header(currentIndex_).user);
  if (fill == 0) return true;
  TakeCurrent();
  return SendCurrent(fill);
}

void WaveOutDevice::SetVolume(std::uint32_t level) {
  std::lock_guard lock(deviceMutex_);
  if (!device_) return;
  if (device_->SetVolume(level) != kMmSysErrNoError) Show(u"Set Volume Error");
}

void WaveOutDevice::Reset() {
  std::lock_guard lock(deviceMutex_);
  if (!device_) return;
  if (device_->Reset() != kMmSysErrNoError) Show(u"Reset Error");
}

void WaveOutDevice::Pause() {
  std::lock_guard lock(deviceMutex_);
  if (!device_) return;
  if (device_->Pause() != kMmSysErrNoError) Show(u"Pause Error");
}

void WaveOutDevice::Restart() {
  std::lock_guard lock(deviceMutex_);
  if (!device_) return;
  if (device_->Restart() != kMmSysErrNoError) Show(u"Restart Error");
}

void WaveOutDevice::Close() {
  if (!IsOpen()) return;
  // Waits before taking the lock, so that a Reset from another thread can still get in and cut the
  // wait short.
  bufferReturned_.WaitUntil([this] { return freeCount_.load() >= ring_.count(); });
  std::lock_guard lock(deviceMutex_);
  for (std::uint32_t i = 0; i < ring_.count(); ++i) {
    WaveHeader& header = ring_.header(i);
    if (header.flags.load() & kWaveHeaderPrepared) device_->UnprepareHeader(&header);
  }
  device_->Close();
  device_.reset();
}

}  // namespace plx
