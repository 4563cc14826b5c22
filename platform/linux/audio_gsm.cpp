/*
 * Puts GSM 06.10 coding on top of a PCM port. Capture pulls a block of samples from the carrier
 * port and encodes it into the caller's buffer; render decodes the caller's block and passes the
 * samples down. Both directions share one sample buffer and a coder whose state runs on from block
 * to block, so blocks must be coded in stream order. Volume, Drop and Finish go straight to the
 * carrier.
 */
#include "audio_gsm.h"

#include <gsm.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace plx {
namespace {

constexpr std::size_t kFrameSamples = 160;
constexpr std::size_t kCarrierBlockBytes = kGsmSamplesPerBlock * 2;

class GsmCoder {
 public:
  GsmCoder() : handle_(gsm_create()) {
    // gsm_create may return null. The object still exists then, and GsmPort::ok reports the
    // failure to MakeGsmPort.
    if (!handle_) return;
    int wav49 = 1;
    gsm_option(handle_, GSM_OPT_WAV49, &wav49);
  }
  ~GsmCoder() {
    if (handle_) gsm_destroy(handle_);
  }
  // A copy would destroy the same handle twice.
  GsmCoder(const GsmCoder&) = delete;
  GsmCoder& operator=(const GsmCoder&) = delete;
  gsm get() const { return handle_; }

 private:
  gsm handle_;
};

class GsmPort : public AudioPort {
 public:
  GsmPort(std::unique_ptr<AudioPort> pcm, bool encode) : pcm_(std::move(pcm)), encode_(encode) {}
  bool ok() const { return coder_.get() != nullptr; }

  void Transfer(std::uint8_t* data, std::size_t bytes) override {
    for (std::size_t at = 0; at + kGsmBlockBytes <= bytes; at += kGsmBlockBytes) {
      if (encode_) {
        EncodeBlock(data + at);
      } else {
        DecodeBlock(data + at);
      }
    }
  }
  // As many whole blocks (40 ms each) as the carrier moves in a piece, at least one.
  std::size_t PieceBytes() const override {
    // At 8000 Hz the usual 20 ms carrier piece is 320 bytes, half of the 640 a block needs. The
    // division gives 0, and the minimum makes it one block of 65 bytes.
    return std::max<std::size_t>(pcm_->PieceBytes() / kCarrierBlockBytes, 1) * kGsmBlockBytes;
  }
  std::size_t Granularity() const override { return kGsmBlockBytes; }
  void Drop() override { pcm_->Drop(); }
  void Finish() override { pcm_->Finish(); }
  void SetVolume(std::uint32_t level) override { pcm_->SetVolume(level); }
  bool MovesAtOnce() const override { return pcm_->MovesAtOnce(); }

 private:
  // In the WAV layout the first frame of a block takes 32 bytes and the
  // second 33; the coder keeps track of which half it is in.
  void EncodeBlock(std::uint8_t* block) {
    pcm_->Transfer(reinterpret_cast<std::uint8_t*>(samples_.data()), kCarrierBlockBytes);
    gsm_encode(coder_.get(), samples_.data(), block);
    gsm_encode(coder_.get(), samples_.data() + kFrameSamples, block + 32);
  }

  void DecodeBlock(std::uint8_t* block) {
    // Decoding splits the block as 33 + 32 bytes, not 32 + 33 as in encoding: byte 32 holds half a
    // byte of each frame, and the decoder reads it with the first. If either half fails, the whole
    // block becomes silence, which is still played so that timing holds.
    if (gsm_decode(coder_.get(), block, samples_.data()) < 0 ||
        gsm_decode(coder_.get(), block + 33, samples_.data() + kFrameSamples) < 0) {
      samples_.fill(0);
    }
    pcm_->Transfer(reinterpret_cast<std::uint8_t*>(samples_.data()), kCarrierBlockBytes);
  }

  std::unique_ptr<AudioPort> pcm_;
  const bool encode_;
  GsmCoder coder_;
  std::array<gsm_signal, kGsmSamplesPerBlock> samples_{};
};

std::unique_ptr<AudioPort> MakeGsmPort(std::unique_ptr<AudioPort> pcm, bool encode) {
  auto port = std::make_unique<GsmPort>(std::move(pcm), encode);
  // On failure the port is destroyed here, and the carrier it took over goes with it.
  if (!port->ok()) return nullptr;
  return port;
}

}  // namespace

WaveFormat GsmCarrierFormat() { return WaveFormat::Pcm(8000, 16, 1); }

bool IsValidGsm(const WaveFormat& format) {
  return format.formatTag == kWaveFormatGsm610 && format.channels == 1 &&
         format.samplesPerSec == 8000 && format.blockAlign == kGsmBlockBytes;
}

std::unique_ptr<AudioPort> MakeGsmEncodingPort(std::unique_ptr<AudioPort> pcm) {
  return MakeGsmPort(std::move(pcm), true);
}

std::unique_ptr<AudioPort> MakeGsmDecodingPort(std::unique_ptr<AudioPort> pcm) {
  return MakeGsmPort(std::move(pcm), false);
}

}  // namespace plx
