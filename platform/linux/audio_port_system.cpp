/*
 * Turns a request to open a wave device into an open port wrapped in a buffer queue. OpenWaveIn
 * and OpenWaveOut call OpenPort, which checks the format and, for GSM 06.10, puts a coding port
 * over a PCM carrier. OpenPcmPort then resolves the device id or the wave mapper, and
 * OpenDevicePort asks the back end. The reason for a failure travels beside the result code in a
 * per-thread record, which has to be read on the same thread before its next open.
 */
#include <cstdio>
#include <string>

#include "audio_gsm.h"
#include "audio_port.h"
#include "audio_stream.h"

namespace plx {
namespace {

// The reason of the last failed open, kept per thread: a device is opened on the thread
// that asks, so the thread that saw an open fail reads its own reason, whatever other
// threads open meanwhile (a recording pass and the screen's sounds, say).
struct OpenDetail {
  // The system that wrote the text. It is only compared, never followed, so that one system does
  // not report the reason of another used on the same thread.
  const void* system = nullptr;
  std::string text;
};
thread_local OpenDetail tLastOpen;

std::string KindName(bool capture) { return capture ? "capture device" : "render device"; }

}  // namespace

std::string DescribePcm(const WaveFormat& pcm) {
  std::string channels = pcm.channels == 1   ? "mono"
                         : pcm.channels == 2 ? "stereo"
                                             : std::to_string(pcm.channels) + " channels";
  return std::to_string(pcm.samplesPerSec) + " Hz " + std::to_string(pcm.bitsPerSample) + "-bit " +
         channels;
}

WaveResult PortAudioSystem::OpenDevicePort(Kind kind, std::uint32_t deviceId, const WaveFormat& pcm,
                                           std::unique_ptr<AudioPort>* port) {
  const bool capture = kind == Kind::kCapture;
  // Cleared first, so that any text present after the call must come from the back end. Only when
  // it left none is a general reason written below.
  SetErrorDetail("");
  WaveResult r =
      capture ? OpenCapturePort(deviceId, pcm, port) : OpenRenderPort(deviceId, pcm, port);
  if (r != kMmSysErrNoError && LastErrorDetail().empty()) {
    const std::string device = KindName(capture) + " " + std::to_string(deviceId);
    SetErrorDetail(r == kWaveErrBadFormat ? device + " does not take " + DescribePcm(pcm)
                                          : device + " refused to open");
  }
  return r;
}

WaveResult PortAudioSystem::OpenPcmPort(Kind kind, std::uint32_t deviceId, const WaveFormat& pcm,
                                        std::unique_ptr<AudioPort>* port) {
  const bool capture = kind == Kind::kCapture;
  std::uint32_t count = capture ? WaveInDeviceCount() : WaveOutDeviceCount();
  if (deviceId != kWaveMapper) {
    // Ids run from 0 to count - 1. The back ends rely on this test when they use the id as an
    // index.
    if (deviceId >= count) {
      SetErrorDetail("no " + KindName(capture) + " " + std::to_string(deviceId));
      return kMmSysErrBadDeviceId;
    }
    return OpenDevicePort(kind, deviceId, pcm, port);
  }
  // The mapper takes the first device that accepts the format; when none does, the
  // answer of device 0 stands, and so does its reason.
  if (count == 0) {
    SetErrorDetail("no " + KindName(capture) + " is configured");
    return kMmSysErrNoDriver;
  }
  WaveResult first = kMmSysErrNoError;
  std::string firstDetail;
  for (std::uint32_t id = 0; id < count; ++id) {
    WaveResult r = OpenDevicePort(kind, id, pcm, port);
    if (r == kMmSysErrNoError) return r;
    // Each further attempt overwrites the thread's reason, so that of device 0 is saved here and
    // put back after the loop. With two devices that both refuse, the caller sees the code and the
    // words of device 0.
    if (id == 0) {
      first = r;
      firstDetail = LastErrorDetail();
    }
  }
  SetErrorDetail(firstDetail);
  return first;
}

WaveResult PortAudioSystem::OpenPort(Kind kind, std::uint32_t deviceId, const WaveFormat& format,
                                     std::unique_ptr<AudioPort>* port) {
  if (format.formatTag == kWaveFormatGsm610) {
    // Coding happens in the mapper only; a device itself takes PCM.
    if (deviceId != kWaveMapper) {
      SetErrorDetail("GSM 06.10 is coded only behind the wave mapper");
      return kWaveErrBadFormat;
    }
    if (!IsValidGsm(format)) {
      SetErrorDetail("not the GSM 06.10 format of recordings");
      return kWaveErrBadFormat;
    }
    std::unique_ptr<AudioPort> carrier;
    // The carrier is opened through the mapper too, so GSM ends up on the first device that takes
    // 8000 Hz 16-bit mono. On failure the reason recorded for the carrier stands.
    WaveResult r = OpenPcmPort(kind, kWaveMapper, GsmCarrierFormat(), &carrier);
    if (r != kMmSysErrNoError) return r;
    *port = kind == Kind::kCapture ? MakeGsmEncodingPort(std::move(carrier))
                                   : MakeGsmDecodingPort(std::move(carrier));
    // The coding port is null when the coder could not be made, which is reported as lack of
    // memory.
    return *port ? kMmSysErrNoError : kMmSysErrNoMemory;
  }
  if (!IsValidPcm(format)) {
    if (format.formatTag != kWaveFormatPcm) {
      char tag[16];
      std::snprintf(tag, sizeof tag, "0x%04X", static_cast<unsigned>(format.formatTag));
      SetErrorDetail(std::string("no device takes the wave format ") + tag);
    } else {
      // Frame size and byte rate are spelled out because a format with ordinary rate, bits and
      // channels can still be refused when these two do not agree with them.
      SetErrorDetail("no device takes " + DescribePcm(format) + " with " +
                     std::to_string(format.blockAlign) + "-byte frames and " +
                     std::to_string(format.avgBytesPerSec) + " bytes per second");
    }
    return kWaveErrBadFormat;
  }
  return OpenPcmPort(kind, deviceId, format, port);
}

WaveResult PortAudioSystem::OpenWaveIn(std::unique_ptr<WaveIn>* device, std::uint32_t deviceId,
                                       const WaveFormat& format, WaveCallback callback,
                                       std::uintptr_t instance) {
  if (!device) return kMmSysErrInvalidParameter;
  // Emptied before anything can fail, so after an error the caller holds no device. A device still
  // held there is destroyed before the new one is opened.
  device->reset();
  SetErrorDetail("");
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
  // Drops the reason of an earlier open on this thread, so that a successful open does not leave
  // it behind.
  SetErrorDetail("");
  std::unique_ptr<AudioPort> port;
  WaveResult r = OpenPort(Kind::kRender, deviceId, format, &port);
  if (r != kMmSysErrNoError) return r;
  *device = MakeQueuedWaveOut(std::move(port), callback, instance);
  return kMmSysErrNoError;
}

std::string PortAudioSystem::LastErrorDetail() {
  // Gives empty text when this thread's last recorded reason belongs to another system, or when it
  // has none.
  return tLastOpen.system == this ? tLastOpen.text : std::string();
}

void PortAudioSystem::SetErrorDetail(std::string detail) {
  tLastOpen.system = this;
  tLastOpen.text = std::move(detail);
}

}  // namespace plx
