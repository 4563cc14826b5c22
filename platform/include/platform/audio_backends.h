// The back ends of the audio service (audio.h) and how a program or a test picks one.
//
// alsa:    the host's microphone and speaker through ALSA PCM devices ("default" unless
//          configured); one audio thread per open device doing blocking reads or writes.
// virtual: a microphone that plays a signal (a WAV file, a tone, silence, or anything a
//          test supplies) and a speaker that writes to a WAV file or discards, paced in
//          real time or as fast as the program moves the data.
// Both put GSM 06.10 behind the wave mapper, over their 8000 Hz 16-bit mono stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace plx {

class IniFile;

// The virtual microphone's signal, produced in the PCM format the device was opened
// with. Runs on the device's audio thread; on an unpaced device whose source never blocks,
// on the program thread that queues the buffer, as there is nothing to wait for.
class VirtualSource {
 public:
  virtual ~VirtualSource() = default;
  // Writes the next `bytes` of the stream (whole sample frames).
  virtual void Fill(std::uint8_t* data, std::size_t bytes) = 0;
  // False when Fill never waits for anything outside (a pipe, a clock, another thread).
  virtual bool MayBlock() const { return true; }
};

// The virtual speaker. Runs on the device's audio thread, or, like a source, on the program
// thread that writes the buffer when the device is unpaced and the sink never blocks.
class VirtualSink {
 public:
  virtual ~VirtualSink() = default;
  virtual bool MayBlock() const { return true; }
  // The bytes as the program wrote them (PCM in the opened format).
  virtual void Consume(const std::uint8_t* data, std::size_t bytes) = 0;
  // The volume the program set; the virtual speaker does not scale the samples.
  virtual void SetVolume(std::uint32_t /*level*/) {}
  // The device is closing.
  virtual void Finish() {}
};

// Made at every open of a device. A null result refuses the open; *error says why.
using VirtualSourceFactory = std::function<std::unique_ptr<VirtualSource>(
    std::uint32_t deviceId, const WaveFormat& pcm, std::string* error)>;
using VirtualSinkFactory = std::function<std::unique_ptr<VirtualSink>(
    std::uint32_t deviceId, const WaveFormat& pcm, std::string* error)>;

// Which PCM formats one virtual device accepts; 0 means any.
struct VirtualDevice {
  std::uint16_t bits = 0;
  std::uint32_t rate = 0;
  std::uint16_t channels = 0;
  bool Accepts(const WaveFormat& pcm) const;
};

struct VirtualAudioOptions {
  bool realTime = false;        // pace at the format's byte rate
  VirtualSourceFactory source;  // null: silence
  VirtualSinkFactory sink;      // null: discard
  std::vector<VirtualDevice> captureDevices{VirtualDevice{}};
  std::vector<VirtualDevice> renderDevices{VirtualDevice{}};
};

struct AlsaAudioOptions {
  std::string capture = "default";                // capture device 0
  std::vector<std::string> render = {"default"};  // render devices 0, 1, ...
  unsigned latencyMs = 200;
};

std::unique_ptr<AudioSystem> MakeVirtualAudio(VirtualAudioOptions options);
std::unique_ptr<AudioSystem> MakeAlsaAudio(AlsaAudioOptions options);

// Sources and sinks for the virtual back end.
VirtualSourceFactory SilenceSource();
// A sine of `hz` at `level` (0..1 of full scale).
VirtualSourceFactory ToneSource(double hz, double level);
// Plays a PCM WAV file (8 or 16 bit, any rate, mono or stereo), converted simply to the
// opened format: channels mixed, the rate by linear interpolation, the width by shifting.
// Once through and then silence, or looped. An unreadable file refuses the open.
VirtualSourceFactory WavFileSource(std::string path, bool loop);
// Writes what the speaker plays to a PCM WAV file, rewritten at every open and with its
// sizes patched at close.
VirtualSinkFactory WavFileSink(std::string path);

// The back end that device.ini's [audio] section names. Relative file names are taken
// from baseDir (the device folder). Null and *error on a bad setting.
//   backend = virtual (default) | alsa
//   alsa:    alsa_capture = default    alsa_playback = default[, other, ...] (render 0, 1, ...)
//   virtual: input = silence | tone | wav   input_file = mic.wav   input_loop = true
//            tone_hz = 440   tone_level = 0.5
//            output = discard | wav   output_file = speaker.wav
//            pace = realtime (default) | fast
//            capture_devices, render_devices = any | pcm8 | pcm16 | <rate>, ... (one each)
std::unique_ptr<AudioSystem> MakeAudioSystem(const IniFile& config, const std::string& baseDir,
                                             std::string* error);

// The host's ALSA cards and PCM devices by name, one line each ("card 0: ...",
// "pcm default: ..."); empty without any. For status displays.
std::vector<std::string> ListAlsaDevices();

}  // namespace plx
