/*
 * Captures audio through a ring of buffers that the device fills and Read empties in the same
 * order, handing each drained buffer back to the device. The callback raises filledCount_ and
 * wakes a waiter; the reading side lowers that count and keeps currentIndex_ and atDevice_ itself.
 * The order of calls is Allocate, Open, Start, Read, then Close and Free.
 */
#include "recorder/core/wave_in_device.h"

#include <cstring>

#include "common/device_open_error.h"
#include "platform/msgbox.h"

namespace plx {

WaveInDevice::~WaveInDevice() {
  Close();
  Free();
}

void WaveInDevice::ShowError() { platform_.messageBoxes->Show(0, u"error", u"", kMbOk); }

void WaveInDevice::DeviceCallback(std::uintptr_t instance, std::uint32_t message,
                                  std::uintptr_t param1, std::uintptr_t param2) {
  reinterpret_cast<WaveInDevice*>(instance)->OnDeviceMessage(message, param1, param2);
}

// The message does not record which buffer came back: Read relies on buffers returning in the
// order they were queued.
void WaveInDevice::OnDeviceMessage(std::uint32_t message, std::uintptr_t, std::uintptr_t) {
  if (message == kWimData) {
    filledCount_.fetch_add(1);
    bufferReturned_.Notify();
  }
}

bool WaveInDevice::Allocate(std::uint32_t bufferLength, std::uint32_t count) {
  Free();
  if (!ring_.Create(bufferLength, count)) {
    ShowError();
    return false;
  }
  currentIndex_ = 0;
  filledCount_.store(0);
  atDevice_ = 0;
  return true;
}

void WaveInDevice::Free() {
  // The device goes first, as it may still be filling the memory that Release gives up.
  if (IsOpen()) Close();
  ring_.Release();
  currentIndex_ = 0;
  filledCount_.store(0);
  atDevice_ = 0;
}

WaveResult WaveInDevice::Open(const WaveFormat& format, std::uint32_t deviceId) {
  // The device keeps this object's address for its callback, so the object must stay in place
  // while the device is open.
  const WaveResult result = platform_.audio->OpenWaveIn(&device_, deviceId, format, &DeviceCallback,
                                                        reinterpret_cast<std::uintptr_t>(this));
  const std::string detail = platform_.audio->LastErrorDetail();
  openError_.clear();
  if (result != kMmSysErrNoError) {
    device_.reset();
    openError_ = DeviceOpenFailure(u"Microphone", result, detail);
    platform_.messageBoxes->Show(0, DeviceOpenErrorMessage(openError_), u"", kMbOk | kMbIconError);
  }
  started_ = false;
  return result;
}

// False tells the caller not to count the buffer in atDevice_; Close would otherwise wait for one
// that never returns.
bool WaveInDevice::Queue(WaveHeader& header) {
  if (device_->PrepareHeader(&header) != kMmSysErrNoError) {
    ShowError();
    return false;
  }
  if (device_->AddBuffer(&header) != kMmSysErrNoError) {
    ShowError();
    return false;
  }
  return true;
}

void WaveInDevice::Start() {
  if (!IsOpen() || ring_.empty()) return;
  for (std::uint32_t i = 0; i < ring_.count(); ++i) {
    WaveHeader& header = ring_.header(i);
    // The user field holds how many bytes of the buffer Read has already taken.
    header.user = 0;
    if (Queue(header)) ++atDevice_;
  }
  if (device_->Start() != kMmSysErrNoError) {
    ShowError();
    return;
  }
  started_ = true;
}

// Returns less than length when the device is not open, not started or has no buffers left. With
// 4096-byte buffers and 1024-byte reads, three reads advance header.user to 3072; the fourth finds
// rest equal to length, so it drains the buffer and queues it again.
std::uint32_t WaveInDevice::Read(void* destination, std::uint32_t length) {
  auto* out = static_cast<std::uint8_t*>(destination);
  std::uint32_t copied = 0;
  while (length > 0) {
    if (!IsOpen() || !started_ || atDevice_ == 0) return copied;
    WaveHeader& header = ring_.header(currentIndex_);
    bufferReturned_.WaitUntil([this] { return filledCount_.load() != 0; });
    // The check keeps a buffer read in several parts from being unprepared again on later visits.
    if (header.flags.load() & kWaveHeaderPrepared) {
      if (device_->UnprepareHeader(&header) != kMmSysErrNoError) ShowError();
    }
    // The driver is taken to fill a buffer completely.
    auto position = static_cast<std::uint32_t>(header.user);
    std::uint32_t rest = ring_.bufferLength() - position;
    if (length < rest) {
      std::memcpy(out, header.data + position, length);
      header.user = position + length;
      return copied + length;
    }
    std::memcpy(out, header.data + position, rest);
    header.user = 0;
    if (!Queue(header)) --atDevice_;
    // An atomic subtraction, not a store, because the callback may count another buffer at the
    // same moment.
    filledCount_.fetch_sub(1);
    currentIndex_ = (currentIndex_ + 1) % ring_.count();
    length -= rest;
    out += rest;
    copied += rest;
  }
  return copied;
}

void WaveInDevice::Close() {
  if (!IsOpen()) return;
  if (device_->Reset() != kMmSysErrNoError) ShowError();
  // Every buffer handed to the device comes back after the reset; one the device
  // refused to queue never does and is not waited for.
  bufferReturned_.WaitUntil([this] { return filledCount_.load() >= atDevice_; });
  for (std::uint32_t i = 0; i < ring_.count(); ++i) {
    WaveHeader& header = ring_.header(i);
    if ((header.flags.load() & kWaveHeaderPrepared) &&
        device_->UnprepareHeader(&header) != kMmSysErrNoError)
      ShowError();
  }
  device_->Close();
  device_.reset();
  started_ = false;
  // Nothing is at the device any more; a later Start begins the ring afresh.
  filledCount_.store(0);
  atDevice_ = 0;
  currentIndex_ = 0;
}

}  // namespace plx
