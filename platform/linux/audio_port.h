// What every audio back end provides beneath the wave devices: a port that moves PCM
// bytes to or from the hardware (or its stand-in), and the opening of ports by device id.
// The buffer queue, the audio thread, the wave mapper and GSM 06.10 are built on top of
// ports once for all back ends (audio_stream, audio_gsm, audio_port_system).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio.h"

namespace plx {

class AudioPort {
 public:
  virtual ~AudioPort() = default;
  // Capture: fills `bytes` at data. Render: plays them. Blocks as long as the device needs
  // (real time, or not at all). Called by one thread at a time (the device's audio thread,
  // or a program thread when MovesAtOnce), and never while Drop or Finish run. A device that fails
  // keeps delivering silence (capture) or swallowing data, in real time, so that the program
  // neither hangs nor races.
  virtual void Transfer(std::uint8_t* data, std::size_t bytes) = 0;
  // The most bytes one Transfer should move, so that a reset is noticed soon.
  virtual std::size_t PieceBytes() const = 0;
  // Transfers are whole multiples of this (a sample frame, a GSM block).
  virtual std::size_t Granularity() const = 0;
  // Reset: forget what the hardware holds.
  virtual void Drop() {}
  // Close of a render device: let the hardware play what it holds.
  virtual void Finish() {}
  virtual void SetVolume(std::uint32_t /*level*/) {}
  // True when Transfer waits for nothing (no clock, no hardware, no pipe): the queue then
  // moves each buffer on the program thread that hands it over, with no audio thread, since
  // passing a buffer to another thread and back costs more than moving it.
  virtual bool MovesAtOnce() const { return false; }
};

// Bytes of `pcm` for about 20 ms, in whole frames.
std::size_t PieceFor(const WaveFormat& pcm);
// PCM formats the devices accept at all: 8 or 16 bits, 1 or 2 channels, consistent
// block align and byte rate, a sensible rate.
bool IsValidPcm(const WaveFormat& format);
// The silence byte of a PCM format (0x80 for 8 bit, else 0).
std::uint8_t SilenceByte(const WaveFormat& pcm);
// A PCM format in words, for messages: "8000 Hz 16-bit mono".
std::string DescribePcm(const WaveFormat& pcm);

// An AudioSystem whose devices are ports. It checks formats, resolves the wave mapper and
// codes GSM 06.10; back ends only open ports of PCM formats on existing device ids.
// Every failed open leaves its reason for the thread that asked (LastErrorDetail): the
// back end's own words where it set them, else what this layer refused.
class PortAudioSystem : public AudioSystem {
 public:
  WaveResult OpenWaveIn(std::unique_ptr<WaveIn>* device, std::uint32_t deviceId,
                        const WaveFormat& format, WaveCallback callback,
                        std::uintptr_t instance) override;
  WaveResult OpenWaveOut(std::unique_ptr<WaveOut>* device, std::uint32_t deviceId,
                         const WaveFormat& format, WaveCallback callback,
                         std::uintptr_t instance) override;
  std::string LastErrorDetail() override;

 protected:
  // deviceId is below the device count and pcm is valid. kWaveErrBadFormat when the
  // device does not take it.
  virtual WaveResult OpenCapturePort(std::uint32_t deviceId, const WaveFormat& pcm,
                                     std::unique_ptr<AudioPort>* port) = 0;
  virtual WaveResult OpenRenderPort(std::uint32_t deviceId, const WaveFormat& pcm,
                                    std::unique_ptr<AudioPort>* port) = 0;
  // The reason an open on the calling thread failed, naming the device as the back end
  // knows it ("ALSA device \"default\": No such file or directory").
  void SetErrorDetail(std::string detail);

 private:
  enum class Kind { kCapture, kRender };
  WaveResult OpenPort(Kind kind, std::uint32_t deviceId, const WaveFormat& format,
                      std::unique_ptr<AudioPort>* port);
  WaveResult OpenPcmPort(Kind kind, std::uint32_t deviceId, const WaveFormat& pcm,
                         std::unique_ptr<AudioPort>* port);
  // Opens one device; a refusal the back end gave no words for is described here.
  WaveResult OpenDevicePort(Kind kind, std::uint32_t deviceId, const WaveFormat& pcm,
                            std::unique_ptr<AudioPort>* port);
};

}  // namespace plx
