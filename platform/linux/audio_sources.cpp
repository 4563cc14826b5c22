// Signals for the virtual microphone and files for the virtual speaker.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "audio_port.h"
#include "platform/audio_backends.h"

namespace plx {
namespace {

// A mono signal of 16-bit samples at the opened rate, written in the opened format.
class SignalSource : public VirtualSource {
 public:
  // pcm describes 8 or 16-bit samples: Fill treats every size other than 8 as 16, and blockAlign
  // has to match the bytes it writes per frame.
  explicit SignalSource(const WaveFormat& pcm) : pcm_(pcm) {}
  // Computed, or read from a regular file.
  bool MayBlock() const override { return false; }
  // Calls Next once per frame and repeats that sample in each channel. A remainder of bytes
  // smaller than a frame is left unwritten, so callers pass whole frames. 16-bit samples go out
  // low byte first on any host; 8-bit ones are unsigned around 128, so 0 becomes 128, -32768
  // becomes 0 and 32767 becomes 255.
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
  // Returns the sample for the next frame and moves the signal on by one frame, so a call made
  // just to look would drop a frame.
  virtual std::int16_t Next() = 0;
  const WaveFormat pcm_;
};

// A sine wave that carries its phase from one Fill to the next, so buffers join without a jump. At
// 8000 samples per second a 1000 Hz tone moves on by an eighth of a turn per sample.
class Tone : public SignalSource {
 public:
  Tone(const WaveFormat& pcm, double hz, double level)
      : SignalSource(pcm),
        step_(2 * std::numbers::pi * hz / pcm.samplesPerSec),
        amplitude_(32767 * std::clamp(level, 0.0, 1.0)) {}

 protected:
  std::int16_t Next() override {
    double v = amplitude_ * std::sin(phase_);
    // Wrapping at a full turn keeps the phase small; a sum that grew for hours would lose
    // precision in its low digits.
    phase_ = std::fmod(phase_ + step_, 2 * std::numbers::pi);
    // The amplitude is at most 32767, so the rounded value fits 16 bits.
    return static_cast<std::int16_t>(std::lround(v));
  }

 private:
  const double step_;
  const double amplitude_;
  double phase_ = 0;
};

// The top byte is widened to unsigned before the shift, because as an int a value of 128 or more
// would be shifted into the sign bit.
std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The samples of a PCM WAV file, mono 16-bit, read from the file a window at a time: an
// hour of audio is never held in memory, and reading in order costs one read per window.
class WavSamples {
 public:
  // Open returns early on errors without closing the file; the descriptor is released here in
  // those cases too.
  ~WavSamples() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Parses the header; false with *error when the file is not a PCM WAV file.
  bool Open(const std::string& path, std::string* error) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
      *error = "cannot read " + path;
      return false;
    }
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    std::uint8_t riff[12];
    if (!ReadAt(riff, 12, 0) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
      *error = path + " is not a WAV file";
      return false;
    }
    std::uint16_t tag = 0;
    bool haveData = false;
    std::uint64_t dataSize = 0;
    // Walks the chunks that follow the 12-byte RIFF header. The condition keeps body within the
    // file, so fileSize - body below cannot wrap around.
    for (std::uint64_t at = 12; at + 8 <= fileSize;) {
      std::uint8_t head[8];
      if (!ReadAt(head, 8, at)) break;
      const std::uint32_t size = Le32(head + 4);
      const std::uint64_t body = at + 8;
      // A chunk may claim more than the file holds. With a body at byte 44 of a 1044-byte file and
      // a claimed size of 0xFFFFFFFF, 1000 bytes are available.
      const std::uint64_t available = std::min<std::uint64_t>(size, fileSize - body);
      if (std::memcmp(head, "fmt ", 4) == 0 && available >= 16) {
        std::uint8_t fmt[16];
        if (!ReadAt(fmt, 16, body)) break;
        // The tag, channels, rate and sample bits are taken; the byte rate and block size at
        // offsets 8 to 13 are skipped, since frameBytes_ is worked out from the other fields.
        tag = Le16(fmt);
        channels_ = Le16(fmt + 2);
        rate_ = Le32(fmt + 4);
        bits_ = Le16(fmt + 14);
      } else if (std::memcmp(head, "data", 4) == 0) {
        haveData = true;
        dataStart_ = body;
        dataSize = available;
        // The search ends at the samples, so a format chunk has to come before them; otherwise tag
        // is still 0 and the file is refused.
        break;
      }
      // Chunks start at even offsets: a body at 20 with 5 bytes is followed by a pad byte, and the
      // next chunk is at 26.
      at = body + size + (size & 1);
    }
    // These limits also protect the arithmetic that follows: with one or two channels of 8 or 16
    // bits frameBytes_ is 1, 2 or 4, never a zero divisor.
    if (tag != kWaveFormatPcm || (bits_ != 8 && bits_ != 16) || channels_ < 1 || channels_ > 2 ||
        rate_ < 1000 || !haveData) {
      *error = path + ": only 8 or 16-bit PCM WAV files, mono or stereo, can be played";
      return false;
    }
    frameBytes_ = channels_ * bits_ / 8;
    // An incomplete last frame is dropped: 1001 bytes of 16-bit stereo give 250 frames.
    frames_ = dataSize / frameBytes_;
    return true;
  }

  std::uint32_t rate() const { return rate_; }
  std::uint64_t frames() const { return frames_; }

  // The samples from frame i on that the window holds (at least one, for i < frames());
  // *count tells how many.
  const std::int16_t* At(std::uint64_t i, std::size_t* count) {
    // The window starts out empty, so the first call loads it. A jump backwards, as when a loop
    // restarts, loads it again. The pointer returned holds until the next load replaces the
    // window's contents.
    if (i < windowStart_ || i >= windowStart_ + window_.size()) Load(i);
    const auto offset = static_cast<std::size_t>(i - windowStart_);
    *count = window_.size() - offset;
    return window_.data() + offset;
  }

 private:
  static constexpr std::size_t kWindowFrames = 32768;

  // Reads at a given offset, repeating after short reads and interrupted calls. False means the
  // file ended or failed first; the bytes that did arrive stay in the buffer.
  bool ReadAt(void* buffer, std::size_t length, std::uint64_t offset) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < length) {
      const ssize_t n = ::pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done == length;
  }

  // Reads the window that starts at frame i. A file that shrank or cannot be read any
  // more gives silence for what is missing.
  void Load(std::uint64_t i) {
    // The inner min keeps the subtraction from wrapping for i past the end. Of 40000 frames, a
    // window at 32768 gets the remaining 7232.
    const std::size_t frames = static_cast<std::size_t>(
        std::min<std::uint64_t>(kWindowFrames, frames_ - std::min(i, frames_)));
    windowStart_ = i;
    // One sample is kept even when no frames are left, so that the pointer from At can still be
    // read.
    window_.assign(std::max<std::size_t>(frames, 1), 0);
    const std::uint64_t offset = dataStart_ + i * frameBytes_;
    // Here the file's layout is already that of the window, so the bytes go straight in without
    // raw_.
    if (channels_ == 1 && bits_ == 16 && std::endian::native == std::endian::little) {
      ReadAt(window_.data(), frames * 2, offset);
      return;
    }
    raw_.assign(frames * frameBytes_, 0);
    ReadAt(raw_.data(), raw_.size(), offset);
    for (std::size_t f = 0; f < frames; ++f) {
      int sum = 0;
      for (int c = 0; c < channels_; ++c) {
        const std::uint8_t* p = raw_.data() + f * frameBytes_ + c * (bits_ / 8);
        // 8-bit samples are centred on 128 and widened: 200 becomes 18432, which Fill turns back
        // into 200 for an 8-bit device.
        sum += bits_ == 8 ? (p[0] - 128) * 256 : static_cast<std::int16_t>(Le16(p));
      }
      // Stereo is mixed by averaging, which cannot leave the 16-bit range: 1000 and -500 give 250.
      window_[f] = static_cast<std::int16_t>(sum / channels_);
    }
  }

  int fd_ = -1;
  std::uint16_t channels_ = 0;
  std::uint16_t bits_ = 0;
  std::uint32_t rate_ = 0;
  std::uint64_t dataStart_ = 0;
  std::size_t frameBytes_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t windowStart_ = 0;
  std::vector<std::int16_t> window_;
  std::vector<std::uint8_t> raw_;
};

// Plays WavSamples at the device's rate, with position_ counted in frames of the file. step_ is
// the file frames per output frame: a 44100 Hz file on an 11025 Hz device moves on by 4. Since
// step_ and the format never change, one player stays with either the copying path or Next for its
// whole life.
class WavPlayer : public SignalSource {
 public:
  WavPlayer(const WaveFormat& pcm, std::unique_ptr<WavSamples> samples, bool loop)
      : SignalSource(pcm),
        samples_(std::move(samples)),
        size_(samples_->frames()),
        step_(static_cast<double>(samples_->rate()) / pcm.samplesPerSec),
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
    // Nothing is lost in the conversion: on this path position_ starts at 0 and grows by whole
    // frames.
    auto at = static_cast<std::uint64_t>(position_);
    while (frames > 0) {
      // Tested on each round, so a short looped file can fill a buffer several times over: 100
      // frames into a request for 250 are copied as 100, 100 and 50, leaving position_ at 50.
      if (at >= size_ && loop_ && size_ > 0) at = 0;
      if (at >= size_) {  // the end of a file played once: silence
        std::memset(data, eightBit ? 128 : 0, frames * pcm_.blockAlign);
        break;
      }
      std::size_t n = 0;
      const std::int16_t* in = samples_->At(at, &n);
      // A copy stops at the end of the request or of the window, whichever is first; the next
      // round then loads the following window.
      n = std::min(frames, n);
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
  // Interpolates linearly between the two file samples around position_: a quarter of the way from
  // 100 to 200 gives 125. The result lies between the two, so it fits 16 bits.
  std::int16_t Next() override {
    const auto size = static_cast<double>(size_);
    // The remainder keeps the fraction, so a loop does not drift: 1000.5 in a file of 1000 frames
    // goes on at 0.5.
    if (loop_ && position_ >= size) position_ = std::fmod(position_, size);
    // An empty looped file needs the size_ test: fmod by zero gives NaN, and the comparison with
    // size is then false.
    if (size_ == 0 || position_ >= size) return 0;
    const auto i = static_cast<std::uint64_t>(position_);
    const double frac = position_ - static_cast<double>(i);
    const double a = Sample(i);
    // Past the last frame a loop leads into its first sample, while a file played once holds its
    // last value.
    const double b = i + 1 < size_ ? Sample(i + 1) : (loop_ ? Sample(0) : a);
    position_ += step_;
    return static_cast<std::int16_t>(std::lround(a + (b - a) * frac));
  }

 private:
  // Returns the value and not At's pointer, because fetching the second sample in Next may replace
  // the window that held the first.
  std::int16_t Sample(std::uint64_t i) {
    std::size_t n = 0;
    return *samples_->At(i, &n);
  }

  // Declared before size_ and step_, whose initializers read the file through this member after
  // the constructor's argument has been moved from.
  const std::unique_ptr<WavSamples> samples_;
  const std::uint64_t size_;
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

// Writes a header with a data size of zero first, so that the samples land behind it, and fills in
// the sizes at Finish. A file that is never finished keeps the zero size.
class WavWriter : public VirtualSink {
 public:
  WavWriter(std::FILE* file, const WaveFormat& pcm) : file_(file), pcm_(pcm) { WriteHeader(); }
  ~WavWriter() override { Finish(); }
  bool MayBlock() const override { return false; }
  void Consume(const std::uint8_t* data, std::size_t bytes) override {
    if (!file_) return;
    // Counts what fwrite accepted, so a short write does not make the header promise more.
    dataBytes_ += static_cast<std::uint32_t>(std::fwrite(data, 1, bytes, file_));
  }
  // Closes the file once; the null file_ turns a repeated call, such as the destructor's after the
  // port has finished, into nothing, and makes Consume ignore later data.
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
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, so 1000 bytes of samples give
    // 1036.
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
    // Goes back behind the samples after the rewrite. For the first header at is 0 and the
    // position stays at byte 44, where the samples begin.
    if (at > 0) std::fseek(file_, at, SEEK_SET);
  }

  std::FILE* file_;
  const WaveFormat pcm_;
  std::uint32_t dataBytes_ = 0;
};

}  // namespace

// A tone of level 0: each sample is 0, which SignalSource writes as 128 on an 8-bit device.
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

// The file is opened when the device is, not here, so a missing or unsuitable file shows up as a
// failed open with its reason. Each open gets its own reader and starts at the first frame.
VirtualSourceFactory WavFileSource(std::string path, bool loop) {
  return [path, loop](std::uint32_t, const WaveFormat& pcm,
                      std::string* error) -> std::unique_ptr<VirtualSource> {
    auto samples = std::make_unique<WavSamples>();
    std::string why;
    if (!samples->Open(path, &why)) {
      if (error) *error = why;
      return nullptr;
    }
    return std::make_unique<WavPlayer>(pcm, std::move(samples), loop);
  };
}

// Opening the device empties an existing file at path, so a second open replaces the earlier
// recording.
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
