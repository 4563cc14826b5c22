/*
 * Builds and checks the wave formats that ports are opened with, and works out from a PCM format
 * how large a piece is and which byte is silent.
 */
#include "audio_gsm.h"
#include "audio_port.h"

namespace plx {

WaveFormat WaveFormat::Pcm(std::uint32_t rate, std::uint16_t bits, std::uint16_t channels) {
  WaveFormat f;
  f.formatTag = kWaveFormatPcm;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.blockAlign = static_cast<std::uint16_t>(channels * (bits / 8));
  f.avgBytesPerSec = rate * f.blockAlign;
  f.bitsPerSample = bits;
  return f;
}

WaveFormat WaveFormat::Gsm610() {
  WaveFormat f;
  f.formatTag = kWaveFormatGsm610;
  f.channels = 1;
  f.samplesPerSec = 8000;
  // 8000 samples per second in blocks of 320 make 25 blocks, and 25 * 65 bytes = 1625.
  f.avgBytesPerSec = 1625;
  f.blockAlign = kGsmBlockBytes;
  f.bitsPerSample = 0;
  f.extraSize = 2;
  f.samplesPerBlock = kGsmSamplesPerBlock;
  return f;
}

bool IsValidPcm(const WaveFormat& f) {
  return f.formatTag == kWaveFormatPcm && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
         (f.channels == 1 || f.channels == 2) &&
         f.blockAlign == f.channels * (f.bitsPerSample / 8) && f.samplesPerSec >= 1000 &&
         f.samplesPerSec <= 192000 && f.avgBytesPerSec == f.samplesPerSec * f.blockAlign;
}

std::size_t PieceFor(const WaveFormat& pcm) {
  // A fiftieth of a second: 160 frames at 8000 Hz, so 320 bytes in 16-bit mono. Below 50 Hz the
  // division gives 0, hence the minimum of one frame.
  std::size_t frames = pcm.samplesPerSec / 50;
  return (frames ? frames : 1) * pcm.blockAlign;
}

std::uint8_t SilenceByte(const WaveFormat& pcm) { return pcm.bitsPerSample == 8 ? 0x80 : 0; }

}  // namespace plx
