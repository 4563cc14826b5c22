// Signals for the virtual microphone and files for the virtual speaker.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>

#include "audio_port.h"
#include "platform/audio_backends.h"

namespace plx {
namespace {

// A mono signal of 16-bit samples at the opened rate, written in the opened format.
class SignalSource : public VirtualSource {
 public:
  explicit SignalSource(const WaveFormat& pcm) : pcm_(pcm) {}
  void Fill(std::uint8_t* data, std::size_t bytes) override {
    std::size_t frames = bytes / pcm_.blockAlign;
    for (std::size_t f = 0; f < frames; ++f) {
      std::int16_t sample = Next();
      for (int c = 0; c < pcm_.channels; ++c) {
        if (pcm_.bitsPerSample == 8) {
          *data++ = static_cast<std::uint8_t>((sample >> 8) + 128);
        } else {
          *data++ = static_cast<std::uint8_t>(sample & 0xFF);
          *data++ = static_cast<std::uint8_t>((sample >> 8) & 0xFF);
        }
      }
    }
  }

 protected:
  virtual std::int16_t Next() = 0;
  const WaveFormat pcm_;
};

class Tone : public SignalSource {
 public:
  Tone(const WaveFormat& pcm, double hz, double level)
      : SignalSource(pcm),
        step_(2 * std::numbers::pi * hz / pcm.samplesPerSec),
        amplitude_(32767 * std::clamp(level, 0.0, 1.0)) {}

 protected:
  std::int16_t Next() override {
    double v = amplitude_ * std::sin(phase_);
    phase_ = std::fmod(phase_ + step_, 2 * std::numbers::pi);
    return static_cast<std::int16_t>(std::lround(v));
  }

 private:
  const double step_;
  const double amplitude_;
  double phase_ = 0;
};

std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Reads a PCM WAV file into mono 16-bit samples; false with *error when it is not one.
// Only the header is parsed byte by byte; the data chunk is read in one go, straight into
// the samples when the file already holds mono 16-bit ones.
bool LoadWav(const std::string& path, std::vector<std::int16_t>* samples, std::uint32_t* rate,
             std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  in.seekg(0, std::ios::end);
  const auto fileSize = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  std::uint8_t riff[12];
  if (fileSize < 12 || !in.read(reinterpret_cast<char*>(riff), 12) ||
      std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    *error = path + " is not a WAV file";
    return false;
  }
  std::uint16_t tag = 0, channels = 0, bits = 0;
  bool haveData = false;
  std::size_t dataSize = 0;
  for (std::uint64_t at = 12; at + 8 <= fileSize;) {
    std::uint8_t head[8];
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(head), 8)) break;
    std::uint32_t size = Le32(head + 4);
    std::uint64_t body = at + 8;
    std::size_t available = static_cast<std::size_t>(std::min<std::uint64_t>(size, fileSize - body));
    if (std::memcmp(head, "fmt ", 4) == 0 && available >= 16) {
      std::uint8_t fmt[16];
      if (!in.read(reinterpret_cast<char*>(fmt), 16)) break;
      tag = Le16(fmt);
      channels = Le16(fmt + 2);
      *rate = Le32(fmt + 4);
      bits = Le16(fmt + 14);
    } else if (std::memcmp(head, "data", 4) == 0) {
      haveData = true;
      dataSize = available;
      break;
    }
    at = body + size + (size & 1);
  }
  if (tag != kWaveFormatPcm || (bits != 8 && bits != 16) || channels < 1 || channels > 2 ||
      *rate < 1000 || !haveData) {
    *error = path + ": only 8 or 16-bit PCM WAV files, mono or stereo, can be played";
    return false;
  }
  std::size_t frameBytes = channels * bits / 8;
  std::size_t frames = dataSize / frameBytes;
  samples->resize(frames);
  if (channels == 1 && bits == 16 && std::endian::native == std::endian::little) {
    in.read(reinterpret_cast<char*>(samples->data()), static_cast<std::streamsize>(frames * 2));
    return true;
  }
  std::vector<std::uint8_t> raw(frames * frameBytes);
  in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
  const std::uint8_t* data = raw.data();
  for (std::size_t f = 0; f < frames; ++f) {
    int sum = 0;
    for (int c = 0; c < channels; ++c) {
      const std::uint8_t* p = data + f * frameBytes + c * (bits / 8);
      sum += bits == 8 ? (p[0] - 128) * 256 : static_cast<std::int16_t>(Le16(p));
    }
    (*samples)[f] = static_cast<std::int16_t>(sum / channels);
  }
  return true;
}

class WavPlayer : public SignalSource {
 public:
  WavPlayer(const WaveFormat& pcm, std::vector<std::int16_t> samples, std::uint32_t rate, bool loop)
      : SignalSource(pcm),
        samples_(std::move(samples)),
        step_(static_cast<double>(rate) / pcm.samplesPerSec),
        loop_(loop) {}

  // At the file's own rate into one channel the samples are copied as they are, without
  // interpolation: the common case, and the one the fast benchmarks run.
  void Fill(std::uint8_t* data, std::size_t bytes) override {
    if (step_ != 1.0 || pcm_.channels != 1) {
      SignalSource::Fill(data, bytes);
      return;
    }
    const bool eightBit = pcm_.bitsPerSample == 8;
    std::size_t frames = bytes / pcm_.blockAlign;
    auto at = static_cast<std::size_t>(position_);
    while (frames > 0) {
      if (at >= samples_.size() && loop_ && !samples_.empty()) at = 0;
      if (at >= samples_.size()) {  // the end of a file played once: silence
        std::memset(data, eightBit ? 128 : 0, frames * pcm_.blockAlign);
        break;
      }
      std::size_t n = std::min(frames, samples_.size() - at);
      const std::int16_t* in = samples_.data() + at;
      if (eightBit) {
        for (std::size_t k = 0; k < n; ++k) data[k] = static_cast<std::uint8_t>((in[k] >> 8) + 128);
        data += n;
      } else if (std::endian::native == std::endian::little) {
        std::memcpy(data, in, 2 * n);
        data += 2 * n;
      } else {
        for (std::size_t k = 0; k < n; ++k) {
          data[2 * k] = static_cast<std::uint8_t>(in[k] & 0xFF);
          data[2 * k + 1] = static_cast<std::uint8_t>((in[k] >> 8) & 0xFF);
        }
        data += 2 * n;
      }
      at += n;
      frames -= n;
    }
    position_ = static_cast<double>(at);
  }

 protected:
  std::int16_t Next() override {
    double size = static_cast<double>(samples_.size());
    if (loop_ && position_ >= size) position_ = std::fmod(position_, size);
    if (samples_.empty() || position_ >= size) return 0;
    std::size_t i = static_cast<std::size_t>(position_);
    double frac = position_ - i;
    double a = samples_[i];
    double b = i + 1 < samples_.size() ? samples_[i + 1] : (loop_ ? samples_[0] : a);
    position_ += step_;
    return static_cast<std::int16_t>(std::lround(a + (b - a) * frac));
  }

 private:
  const std::vector<std::int16_t> samples_;
  const double step_;
  const bool loop_;
  double position_ = 0;
};

void PutLe32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutLe16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

class WavWriter : public VirtualSink {
 public:
  WavWriter(std::FILE* file, const WaveFormat& pcm) : file_(file), pcm_(pcm) { WriteHeader(); }
  ~WavWriter() override { Finish(); }
  void Consume(const std::uint8_t* data, std::size_t bytes) override {
    if (!file_) return;
    dataBytes_ += static_cast<std::uint32_t>(std::fwrite(data, 1, bytes, file_));
  }
  void Finish() override {
    if (!file_) return;
    WriteHeader();
    std::fclose(file_);
    file_ = nullptr;
  }

 private:
  void WriteHeader() {
    std::uint8_t h[44];
    std::memcpy(h, "RIFF", 4);
    PutLe32(h + 4, 36 + dataBytes_);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLe32(h + 16, 16);
    PutLe16(h + 20, kWaveFormatPcm);
    PutLe16(h + 22, pcm_.channels);
    PutLe32(h + 24, pcm_.samplesPerSec);
    PutLe32(h + 28, pcm_.avgBytesPerSec);
    PutLe16(h + 32, pcm_.blockAlign);
    PutLe16(h + 34, pcm_.bitsPerSample);
    std::memcpy(h + 36, "data", 4);
    PutLe32(h + 40, dataBytes_);
    long at = std::ftell(file_);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file_);
    if (at > 0) std::fseek(file_, at, SEEK_SET);
  }

  std::FILE* file_;
  const WaveFormat pcm_;
  std::uint32_t dataBytes_ = 0;
};

}  // namespace

VirtualSourceFactory SilenceSource() {
  return [](std::uint32_t, const WaveFormat& pcm, std::string*) {
    return std::unique_ptr<VirtualSource>(new Tone(pcm, 0, 0));
  };
}

VirtualSourceFactory ToneSource(double hz, double level) {
  return [hz, level](std::uint32_t, const WaveFormat& pcm, std::string*) {
    return std::unique_ptr<VirtualSource>(new Tone(pcm, hz, level));
  };
}

VirtualSourceFactory WavFileSource(std::string path, bool loop) {
  return [path, loop](std::uint32_t, const WaveFormat& pcm,
                      std::string* error) -> std::unique_ptr<VirtualSource> {
    std::vector<std::int16_t> samples;
    std::uint32_t rate = 0;
    std::string why;
    if (!LoadWav(path, &samples, &rate, &why)) {
      if (error) *error = why;
      return nullptr;
    }
    return std::make_unique<WavPlayer>(pcm, std::move(samples), rate, loop);
  };
}

VirtualSinkFactory WavFileSink(std::string path) {
  return [path](std::uint32_t, const WaveFormat& pcm,
                std::string* error) -> std::unique_ptr<VirtualSink> {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
      if (error) *error = "cannot write " + path;
      return nullptr;
    }
    return std::make_unique<WavWriter>(file, pcm);
  };
}

}  // namespace plx
