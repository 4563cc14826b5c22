// Helpers for tests of audio code: a virtual microphone whose bytes tell their own
// position, a speaker that keeps what it played in memory, and a wrapper that makes
// opens fail.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_backends.h"

namespace plx::testing {

// Byte k of the stream is byte k % 4 of the little-endian 32-bit number k / 4, so any
// stretch of it names its own offset: a lost, doubled or reordered buffer shows.
std::uint8_t PositionByte(std::uint64_t offset);
std::vector<std::uint8_t> PositionBytes(std::uint64_t offset, std::size_t count);
// A source of that stream, from offset 0 at every open, in any format.
VirtualSourceFactory PositionSource();

// Everything a virtual speaker was given, kept after the device is gone.
struct PlayedAudio {
  std::mutex mutex;
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint32_t> devicesOpened;  // device id of each open
  std::vector<WaveFormat> formats;           // format of each open
  std::uint32_t lastVolume = 0xFFFFFFFFu;
  int finished = 0;  // closes seen

  std::vector<std::uint8_t> Bytes() {
    std::lock_guard lock(mutex);
    return bytes;
  }
};
VirtualSinkFactory MemorySink(std::shared_ptr<PlayedAudio> played);

// The same source or sink, declared as one that may block (as a pipe would), so that even
// an unpaced device runs it on an audio thread of its own instead of the program's thread.
VirtualSourceFactory OnAudioThread(VirtualSourceFactory source);
VirtualSinkFactory OnAudioThread(VirtualSinkFactory sink);

// Faults to inject into the devices of a FaultyAudio; kMmSysErrNoError means none.
struct AudioFaults {
  WaveResult openIn = kMmSysErrNoError;
  WaveResult openOut = kMmSysErrNoError;
  WaveResult prepare = kMmSysErrNoError;  // both kinds of device
  WaveResult addBuffer = kMmSysErrNoError;
  WaveResult start = kMmSysErrNoError;
  WaveResult write = kMmSysErrNoError;
  WaveResult setVolume = kMmSysErrNoError;
  WaveResult reset = kMmSysErrNoError;  // both kinds of device
  WaveResult pause = kMmSysErrNoError;
  WaveResult restart = kMmSysErrNoError;
};

// Forwards to another audio system, except that the chosen calls fail with the chosen
// codes: "the device will not open", "the driver refuses the buffer", ... The faults are
// read at each call; set them before the devices are used.
class FaultyAudio : public AudioSystem {
 public:
  explicit FaultyAudio(AudioSystem* inner) : inner_(inner) {}
  AudioFaults faults;

  std::uint32_t WaveInDeviceCount() override { return inner_->WaveInDeviceCount(); }
  std::uint32_t WaveOutDeviceCount() override { return inner_->WaveOutDeviceCount(); }
  WaveResult OpenWaveIn(std::unique_ptr<WaveIn>* device, std::uint32_t deviceId,
                        const WaveFormat& format, WaveCallback callback,
                        std::uintptr_t instance) override;
  WaveResult OpenWaveOut(std::unique_ptr<WaveOut>* device, std::uint32_t deviceId,
                         const WaveFormat& format, WaveCallback callback,
                         std::uintptr_t instance) override;
  std::vector<std::string> DescribeDevices() override { return inner_->DescribeDevices(); }
  std::string LastErrorDetail() override { return inner_->LastErrorDetail(); }

 private:
  AudioSystem* inner_;
};

// Reads a PCM WAV file's format and data; false when it is not one.
bool ReadPcmWav(const std::string& path, WaveFormat* format, std::vector<std::uint8_t>* data);

}  // namespace plx::testing
