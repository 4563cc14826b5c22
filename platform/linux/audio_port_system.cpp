#include "audio_gsm.h"
#include "audio_port.h"
#include "audio_stream.h"

namespace plx {

WaveResult PortAudioSystem::OpenPcmPort(Kind kind, std::uint32_t deviceId, const WaveFormat& pcm,
                                        std::unique_ptr<AudioPort>* port) {
  std::uint32_t count = kind == Kind::kCapture ? WaveInDeviceCount() : WaveOutDeviceCount();
  if (deviceId != kWaveMapper) {
    if (deviceId >= count) return kMmSysErrBadDeviceId;
    return kind == Kind::kCapture ? OpenCapturePort(deviceId, pcm, port)
                                  : OpenRenderPort(deviceId, pcm, port);
  }
  // The mapper takes the first device that accepts the format; when none does, the
  // answer of device 0 stands.
  if (count == 0) return kMmSysErrNoDriver;
  WaveResult first = kMmSysErrNoError;
  for (std::uint32_t id = 0; id < count; ++id) {
    WaveResult r =
        kind == Kind::kCapture ? OpenCapturePort(id, pcm, port) : OpenRenderPort(id, pcm, port);
    if (r == kMmSysErrNoError) return r;
    if (id == 0) first = r;
  }
  return first;
}

WaveResult PortAudioSystem::OpenPort(Kind kind, std::uint32_t deviceId, const WaveFormat& format,
                                     std::unique_ptr<AudioPort>* port) {
  if (format.formatTag == kWaveFormatGsm610) {
    // Coding happens in the mapper only; a device itself takes PCM.
    if (deviceId != kWaveMapper || !IsValidGsm(format)) return kWaveErrBadFormat;
    std::unique_ptr<AudioPort> carrier;
    WaveResult r = OpenPcmPort(kind, kWaveMapper, GsmCarrierFormat(), &carrier);
    if (r != kMmSysErrNoError) return r;
    *port = kind == Kind::kCapture ? MakeGsmEncodingPort(std::move(carrier))
                                   : MakeGsmDecodingPort(std::move(carrier));
    return *port ? kMmSysErrNoError : kMmSysErrNoMemory;
  }
  if (!IsValidPcm(format)) return kWaveErrBadFormat;
  return OpenPcmPort(kind, deviceId, format, port);
}

WaveResult PortAudioSystem::OpenWaveIn(std::unique_ptr<WaveIn>* device, std::uint32_t deviceId,
                                       const WaveFormat& format, WaveCallback callback,
                                       std::uintptr_t instance) {
  if (!device) return kMmSysErrInvalidParameter;
  device->reset();
  std::unique_ptr<AudioPort> port;
  WaveResult r = OpenPort(Kind::kCapture, deviceId, format, &port);
  if (r != kMmSysErrNoError) return r;
  *device = MakeQueuedWaveIn(std::move(port), callback, instance);
  return kMmSysErrNoError;
}

WaveResult PortAudioSystem::OpenWaveOut(std::unique_ptr<WaveOut>* device, std::uint32_t deviceId,
                                        const WaveFormat& format, WaveCallback callback,
                                        std::uintptr_t instance) {
  if (!device) return kMmSysErrInvalidParameter;
  device->reset();
  std::unique_ptr<AudioPort> port;
  WaveResult r = OpenPort(Kind::kRender, deviceId, format, &port);
  if (r != kMmSysErrNoError) return r;
  *device = MakeQueuedWaveOut(std::move(port), callback, instance);
  return kMmSysErrNoError;
}

std::string PortAudioSystem::LastErrorDetail() {
  std::lock_guard lock(mutex_);
  return detail_;
}

void PortAudioSystem::SetErrorDetail(std::string detail) {
  std::lock_guard lock(mutex_);
  detail_ = std::move(detail);
}

}  // namespace plx
