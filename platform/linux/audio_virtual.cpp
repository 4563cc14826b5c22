// The virtual back end: microphone and speaker stand-ins, paced like hardware or not.
#include <chrono>
#include <cstring>
#include <thread>

#include "audio_port.h"
#include "platform/audio_backends.h"

namespace plx {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Holds a port to the format's byte rate: each transfer returns when its bytes would
// have passed through a real device. After a long gap (no buffers queued, a pause) the
// clock starts again from now instead of rushing to catch up.
class Pacer {
 public:
  Pacer(bool realTime, std::uint32_t byteRate) : realTime_(realTime), byteRate_(byteRate) {}
  // Sleeps until the deadline and not for a fixed time, so the work done between calls does not
  // slow the rate.
  void Pass(std::size_t bytes) {
    if (!realTime_ || byteRate_ == 0) return;
    auto now = SteadyClock::now();
    // next_ begins at the clock's epoch, far in the past, so the first transfer also starts from
    // now. A delay of 60 ms is kept instead, and the following sleeps are shorter until the rate
    // is made up.
    if (now - next_ > std::chrono::milliseconds(100)) next_ = now;
    // At 32000 bytes per second, 640 bytes move the deadline by 20 ms. Multiplying before dividing
    // in 64 bits keeps the fraction of a second.
    next_ += std::chrono::nanoseconds(static_cast<std::int64_t>(bytes) * 1'000'000'000 / byteRate_);
    std::this_thread::sleep_until(next_);
  }
  // Back to the epoch, so that Pass takes the next transfer after a reset as a first one, even
  // within 100 ms.
  void Restart() { next_ = SteadyClock::time_point(); }
  bool paced() const { return realTime_; }
  // Paced devices move a buffer in pieces of 20 ms, as hardware would; unpaced ones in one
  // go, since each piece costs the audio thread a round through its queue's lock.
  std::size_t PieceFor(const WaveFormat& pcm) const {
    // The plx:: is needed: this method hides the free function of the same name and would
    // otherwise call itself.
    return realTime_ ? plx::PieceFor(pcm) : kUnpacedPiece;
  }

 private:
  // An upper limit of 1 MiB: a larger buffer still goes in several pieces.
  static constexpr std::size_t kUnpacedPiece = 1 << 20;
  const bool realTime_;
  const std::uint32_t byteRate_;
  SteadyClock::time_point next_;
};

// Fills the buffer first and then waits, so samples are handed over when a device would have
// finished recording them. Without a source it records silence at the same pace.
class VirtualCapturePort : public AudioPort {
 public:
  VirtualCapturePort(const WaveFormat& pcm, bool realTime, std::unique_ptr<VirtualSource> source)
      : pcm_(pcm), pacer_(realTime, pcm.avgBytesPerSec), source_(std::move(source)) {}
  void Transfer(std::uint8_t* data, std::size_t bytes) override {
    if (source_) {
      source_->Fill(data, bytes);
    } else {
      std::memset(data, SilenceByte(pcm_), bytes);
    }
    pacer_.Pass(bytes);
  }
  std::size_t PieceBytes() const override { return pacer_.PieceFor(pcm_); }
  std::size_t Granularity() const override { return pcm_.blockAlign; }
  void Drop() override { pacer_.Restart(); }
  // True makes the program's own thread run Transfer inside its call, so neither the pacer's sleep
  // nor a source that may block is allowed here.
  bool MovesAtOnce() const override {
    return !pacer_.paced() && (!source_ || !source_->MayBlock());
  }

 private:
  const WaveFormat pcm_;
  Pacer pacer_;
  std::unique_ptr<VirtualSource> source_;
};

// Passes the samples to the sink before waiting out their playing time. Without a sink they are
// dropped, but a paced device still takes as long.
class VirtualRenderPort : public AudioPort {
 public:
  VirtualRenderPort(const WaveFormat& pcm, bool realTime, std::unique_ptr<VirtualSink> sink)
      : pcm_(pcm), pacer_(realTime, pcm.avgBytesPerSec), sink_(std::move(sink)) {}
  void Transfer(std::uint8_t* data, std::size_t bytes) override {
    if (sink_) sink_->Consume(data, bytes);
    pacer_.Pass(bytes);
  }
  std::size_t PieceBytes() const override { return pacer_.PieceFor(pcm_); }
  std::size_t Granularity() const override { return pcm_.blockAlign; }
  void Drop() override { pacer_.Restart(); }
  // The queue calls this before its close callback, so a file sink has written its final header by
  // the time the program hears of the close.
  void Finish() override {
    if (sink_) sink_->Finish();
  }
  void SetVolume(std::uint32_t level) override {
    if (sink_) sink_->SetVolume(level);
  }
  bool MovesAtOnce() const override { return !pacer_.paced() && (!sink_ || !sink_->MayBlock()); }

 private:
  const WaveFormat pcm_;
  Pacer pacer_;
  std::unique_ptr<VirtualSink> sink_;
};

// Opens ports on the configured devices. The source and sink factories run once per open, so each
// stream has its own signal or file.
class VirtualAudioSystem : public PortAudioSystem {
 public:
  explicit VirtualAudioSystem(VirtualAudioOptions options) : options_(std::move(options)) {}

  std::uint32_t WaveInDeviceCount() override {
    return static_cast<std::uint32_t>(options_.captureDevices.size());
  }
  std::uint32_t WaveOutDeviceCount() override {
    return static_cast<std::uint32_t>(options_.renderDevices.size());
  }

  std::vector<std::string> DescribeDevices() override {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < options_.captureDevices.size(); ++i)
      lines.push_back("virtual capture " + std::to_string(i) + ": " +
                      Describe(options_.captureDevices[i]));
    for (std::size_t i = 0; i < options_.renderDevices.size(); ++i)
      lines.push_back("virtual render " + std::to_string(i) + ": " +
                      Describe(options_.renderDevices[i]));
    return lines;
  }

 protected:
  WaveResult OpenCapturePort(std::uint32_t deviceId, const WaveFormat& pcm,
                             std::unique_ptr<AudioPort>* port) override {
    // deviceId indexes the list directly and has to be below WaveInDeviceCount().
    if (!options_.captureDevices[deviceId].Accepts(pcm)) return kWaveErrBadFormat;
    std::unique_ptr<VirtualSource> source;
    // No factory at all means a silent microphone; a factory that returns null fails the open,
    // with its reason kept as the error detail.
    if (options_.source) {
      std::string error;
      source = options_.source(deviceId, pcm, &error);
      if (!source) {
        SetErrorDetail(error);
        return kMmSysErrNotEnabled;
      }
    }
    *port = std::make_unique<VirtualCapturePort>(pcm, options_.realTime, std::move(source));
    return kMmSysErrNoError;
  }

  WaveResult OpenRenderPort(std::uint32_t deviceId, const WaveFormat& pcm,
                            std::unique_ptr<AudioPort>* port) override {
    // As for capture, the format is checked before the factory runs, so a refused open never
    // creates or empties a sink's file.
    if (!options_.renderDevices[deviceId].Accepts(pcm)) return kWaveErrBadFormat;
    std::unique_ptr<VirtualSink> sink;
    if (options_.sink) {
      std::string error;
      sink = options_.sink(deviceId, pcm, &error);
      if (!sink) {
        SetErrorDetail(error);
        return kMmSysErrNotEnabled;
      }
    }
    *port = std::make_unique<VirtualRenderPort>(pcm, options_.realTime, std::move(sink));
    return kMmSysErrNoError;
  }

 private:
  // Fields left at 0 are not mentioned: 16 bits and 8000 Hz with no channel count give "16-bit
  // 8000 Hz PCM only".
  static std::string Describe(const VirtualDevice& device) {
    std::string text;
    if (device.bits) text += std::to_string(device.bits) + "-bit ";
    if (device.rate) text += std::to_string(device.rate) + " Hz ";
    if (device.channels) text += std::to_string(device.channels) + " channel(s) ";
    return text.empty() ? "any PCM format" : text + "PCM only";
  }

  const VirtualAudioOptions options_;
};

}  // namespace

// A field of 0 accepts any value; the others must match exactly, as nothing here converts between
// formats.
bool VirtualDevice::Accepts(const WaveFormat& pcm) const {
  return (bits == 0 || pcm.bitsPerSample == bits) && (rate == 0 || pcm.samplesPerSec == rate) &&
         (channels == 0 || pcm.channels == channels);
}

std::unique_ptr<AudioSystem> MakeVirtualAudio(VirtualAudioOptions options) {
  return std::make_unique<VirtualAudioSystem>(std::move(options));
}

}  // namespace plx
