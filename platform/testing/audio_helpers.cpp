#include "audio_helpers.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace plx::testing {
namespace {

// offset_ runs on from one Fill to the next, so the size of the requests does not matter: 3 bytes
// and then 5 give the same as 8 at once.
class Position : public VirtualSource {
 public:
  bool MayBlock() const override { return false; }
  void Fill(std::uint8_t* data, std::size_t bytes) override {
    for (std::size_t i = 0; i < bytes; ++i) data[i] = PositionByte(offset_++);
  }

 private:
  std::uint64_t offset_ = 0;
};

// Holds a share of the PlayedAudio, so the test can still read it after the device and this sink
// are gone. Every access here takes its mutex, and a reader on another thread must do the same.
// Sinks made for the same record add to the same bytes.
class Memory : public VirtualSink {
 public:
  explicit Memory(std::shared_ptr<PlayedAudio> played) : played_(std::move(played)) {}
  bool MayBlock() const override { return false; }
  void Consume(const std::uint8_t* data, std::size_t bytes) override {
    std::lock_guard lock(played_->mutex);
    played_->bytes.insert(played_->bytes.end(), data, data + bytes);
  }
  void SetVolume(std::uint32_t level) override {
    std::lock_guard lock(played_->mutex);
    played_->lastVolume = level;
  }
  void Finish() override {
    std::lock_guard lock(played_->mutex);
    ++played_->finished;
  }

 private:
  std::shared_ptr<PlayedAudio> played_;
};

// Passes the data through unchanged; only the answer of MayBlock differs from what the inner
// source may say.
class BlockingSource : public VirtualSource {
 public:
  explicit BlockingSource(std::unique_ptr<VirtualSource> inner) : inner_(std::move(inner)) {}
  void Fill(std::uint8_t* data, std::size_t bytes) override { inner_->Fill(data, bytes); }
  bool MayBlock() const override { return true; }

 private:
  std::unique_ptr<VirtualSource> inner_;
};

// The same for a sink: every call goes on to inner_, and MayBlock answers true.
class BlockingSink : public VirtualSink {
 public:
  explicit BlockingSink(std::unique_ptr<VirtualSink> inner) : inner_(std::move(inner)) {}
  void Consume(const std::uint8_t* data, std::size_t bytes) override {
    inner_->Consume(data, bytes);
  }
  void SetVolume(std::uint32_t level) override { inner_->SetVolume(level); }
  void Finish() override { inner_->Finish(); }
  bool MayBlock() const override { return true; }

 private:
  std::unique_ptr<VirtualSink> inner_;
};

std::uint32_t Le32(const std::uint8_t* p) {
  // The top byte is widened first, because a value from 0x80 up shifted by 24 would reach the sign
  // bit of an int. Bytes 44 AC 00 00 hex give 0x44 + 0xAC * 256 = 44100.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// A fault that is not zero is returned at once and the inner device never sees the call. The
// faults are read through a reference at each call, so a test can set or clear them while the
// device is open, and they must outlive it. UnprepareHeader and Close have no fault and reach the
// inner device in any case.
class FaultyWaveIn : public WaveIn {
 public:
  FaultyWaveIn(std::unique_ptr<WaveIn> inner, const AudioFaults& faults)
      : inner_(std::move(inner)), faults_(faults) {}
  WaveResult PrepareHeader(WaveHeader* h) override {
    return faults_.prepare ? faults_.prepare : inner_->PrepareHeader(h);
  }
  WaveResult UnprepareHeader(WaveHeader* h) override { return inner_->UnprepareHeader(h); }
  WaveResult AddBuffer(WaveHeader* h) override {
    return faults_.addBuffer ? faults_.addBuffer : inner_->AddBuffer(h);
  }
  WaveResult Start() override { return faults_.start ? faults_.start : inner_->Start(); }
  WaveResult Reset() override { return faults_.reset ? faults_.reset : inner_->Reset(); }
  WaveResult Close() override { return inner_->Close(); }

 private:
  std::unique_ptr<WaveIn> inner_;
  const AudioFaults& faults_;
};

// Works as FaultyWaveIn does, for playback. GetVolume also passes straight through, so after a
// failed SetVolume it still tells the inner device's own level.
class FaultyWaveOut : public WaveOut {
 public:
  FaultyWaveOut(std::unique_ptr<WaveOut> inner, const AudioFaults& faults)
      : inner_(std::move(inner)), faults_(faults) {}
  WaveResult PrepareHeader(WaveHeader* h) override {
    return faults_.prepare ? faults_.prepare : inner_->PrepareHeader(h);
  }
  WaveResult UnprepareHeader(WaveHeader* h) override { return inner_->UnprepareHeader(h); }
  WaveResult Write(WaveHeader* h) override {
    return faults_.write ? faults_.write : inner_->Write(h);
  }
  WaveResult Pause() override { return faults_.pause ? faults_.pause : inner_->Pause(); }
  WaveResult Restart() override { return faults_.restart ? faults_.restart : inner_->Restart(); }
  WaveResult Reset() override { return faults_.reset ? faults_.reset : inner_->Reset(); }
  WaveResult SetVolume(std::uint32_t level) override {
    return faults_.setVolume ? faults_.setVolume : inner_->SetVolume(level);
  }
  WaveResult GetVolume(std::uint32_t* level) override { return inner_->GetVolume(level); }
  WaveResult Close() override { return inner_->Close(); }

 private:
  std::unique_ptr<WaveOut> inner_;
  const AudioFaults& faults_;
};

}  // namespace

WaveResult FaultyAudio::OpenWaveIn(std::unique_ptr<WaveIn>* device, std::uint32_t deviceId,
                                   const WaveFormat& format, WaveCallback callback,
                                   std::uintptr_t instance) {
  // With a fault set, the inner audio is not opened and *device stays as it was.
  if (faults.openIn) return faults.openIn;
  std::unique_ptr<WaveIn> inner;
  WaveResult r = inner_->OpenWaveIn(&inner, deviceId, format, callback, instance);
  // Only a device that did open is wrapped; an error of the inner audio goes back to the caller
  // with *device untouched.
  if (r == kMmSysErrNoError) *device = std::make_unique<FaultyWaveIn>(std::move(inner), faults);
  return r;
}

WaveResult FaultyAudio::OpenWaveOut(std::unique_ptr<WaveOut>* device, std::uint32_t deviceId,
                                    const WaveFormat& format, WaveCallback callback,
                                    std::uintptr_t instance) {
  if (faults.openOut) return faults.openOut;
  std::unique_ptr<WaveOut> inner;
  WaveResult r = inner_->OpenWaveOut(&inner, deviceId, format, callback, instance);
  if (r == kMmSysErrNoError) *device = std::make_unique<FaultyWaveOut>(std::move(inner), faults);
  return r;
}

// The stream is a row of 32-bit little-endian counters, each holding its own index. Offset 1025
// lies in word 256 at byte 1, and 256 >> 8 gives 1; its three neighbours in that word are 0. The
// counter starts again after 2^32 words.
std::uint8_t PositionByte(std::uint64_t offset) {
  std::uint32_t word = static_cast<std::uint32_t>(offset / 4);
  return static_cast<std::uint8_t>(word >> (8 * (offset % 4)));
}

// Gives what a Position source yields from offset on, for comparing with recorded data. The offset
// may lie inside a word: offset 6 with count 3 gives 0, 0, 2.
std::vector<std::uint8_t> PositionBytes(std::uint64_t offset, std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = PositionByte(offset + i);
  return bytes;
}

VirtualSourceFactory PositionSource() {
  // Each call makes a new source, which starts at offset 0 again.
  return [](std::uint32_t, const WaveFormat&, std::string*) {
    return std::unique_ptr<VirtualSource>(new Position());
  };
}

VirtualSourceFactory OnAudioThread(VirtualSourceFactory source) {
  // The inner factory is captured by value, so the result can be used after the argument is gone.
  return [source](std::uint32_t deviceId, const WaveFormat& pcm,
                  std::string* error) -> std::unique_ptr<VirtualSource> {
    auto inner = source(deviceId, pcm, error);
    // A refusal of the inner factory is passed on as null, with error as that factory left it.
    if (!inner) return nullptr;
    return std::make_unique<BlockingSource>(std::move(inner));
  };
}

VirtualSinkFactory OnAudioThread(VirtualSinkFactory sink) {
  return [sink](std::uint32_t deviceId, const WaveFormat& pcm,
                std::string* error) -> std::unique_ptr<VirtualSink> {
    auto inner = sink(deviceId, pcm, error);
    // As for sources, null goes through unwrapped, since BlockingSink calls inner_ without a
    // check.
    if (!inner) return nullptr;
    return std::make_unique<BlockingSink>(std::move(inner));
  };
}

VirtualSinkFactory MemorySink(std::shared_ptr<PlayedAudio> played) {
  return [played](std::uint32_t deviceId, const WaveFormat& pcm, std::string*) {
    {
      // Both entries are added under one lock, so the same index in devicesOpened and formats
      // belongs to the same opening.
      std::lock_guard lock(played->mutex);
      played->devicesOpened.push_back(deviceId);
      played->formats.push_back(pcm);
    }
    return std::unique_ptr<VirtualSink>(new Memory(played));
  };
}

bool ReadPcmWav(const std::string& path, WaveFormat* format, std::vector<std::uint8_t>* data) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  // Takes only the plain layout with a 44-byte header, where "data" stands at byte 36; a file with
  // another chunk before it is refused. A file that cannot be opened reads as empty and fails the
  // size test.
  if (file.size() < 44 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
      std::memcmp(file.data() + 8, "WAVEfmt ", 8) != 0 ||
      std::memcmp(file.data() + 36, "data", 4) != 0)
    return false;
  format->formatTag = Le16(&file[20]);
  format->channels = Le16(&file[22]);
  format->samplesPerSec = Le32(&file[24]);
  format->avgBytesPerSec = Le32(&file[28]);
  format->blockAlign = Le16(&file[32]);
  format->bitsPerSample = Le16(&file[34]);
  std::uint32_t size = Le32(&file[40]);
  // Both lengths must agree with the file: 8 bytes of samples need 8 at byte 40, 44 at byte 4 and
  // a file of 52 bytes. By now *format is filled in, so it can change even when the result is
  // false; *data cannot.
  if (Le32(&file[4]) != size + 36 || file.size() != 44 + static_cast<std::size_t>(size))
    return false;
  data->assign(file.begin() + 44, file.end());
  return true;
}

}  // namespace plx::testing
