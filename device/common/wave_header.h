// The two fixed RIFF headers the recorder writes: 44 bytes for PCM, 52 for GSM 6.10.
// Reading a file, which may come from elsewhere, walks its chunks (wave_layout.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plx {

inline constexpr std::int64_t kPcmHeaderSize = 44;
inline constexpr std::int64_t kGsmHeaderSize = 52;
// "RIFF", size, "WAVE", "fmt ", format chunk length: what Create leaves in a new file.
inline constexpr std::int64_t kHeaderPreambleSize = 20;
inline constexpr std::int64_t kFormatFieldsOffset = 20;
inline constexpr std::int64_t kRiffSizeOffset = 4;
inline constexpr std::uint16_t kPcmFormatTag = 1;
inline constexpr std::uint16_t kGsmFormatTag = 0x31;
inline constexpr std::uint16_t kGsmBlockAlign = 65;
// Samples per 65-byte block, as the GSM header's extra format field holds them.
inline constexpr std::uint16_t kGsmHeaderSamplesPerBlock = 320;

inline constexpr std::int64_t HeaderSize(bool isGsm) {
  return isGsm ? kGsmHeaderSize : kPcmHeaderSize;
}
// Where the data size field lives: 40 in the PCM header, 48 in the GSM one.
inline constexpr std::int64_t DataSizeOffset(bool isGsm) { return HeaderSize(isGsm) - 4; }
// RIFF size = data size + 36 (PCM) or + 44 (GSM).
inline constexpr std::uint32_t RiffSizeExtra(bool isGsm) { return isGsm ? 44 : 36; }

// The format fields of a header (offsets 20 to 35). With extraSize 0 they are the wave
// format that the render device takes.
struct WaveFileFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t extraSize = 0;

  bool operator==(const WaveFileFormat&) const = default;
};

using HeaderPreamble = std::array<std::uint8_t, kHeaderPreambleSize>;

// "RIFF", a zero size, "WAVE", "fmt ", format chunk length 16 (24 for GSM).
HeaderPreamble MakeHeaderPreamble(bool isGsm);

// The header from offset 20 to the data: the 16 PCM format bytes, "data" and dataSize.
std::vector<std::uint8_t> MakePcmHeaderTail(std::uint32_t sampleRate, std::uint16_t bitsPerSample,
                                            std::uint32_t dataSize);
// The header from offset 20 to the data: the 20 GSM 6.10 format bytes, 4 zero bytes,
// "data" and dataSize.
std::vector<std::uint8_t> MakeGsmHeaderTail(std::uint32_t dataSize);

// The format fields that MakePcmHeaderTail (or, for GSM, MakeGsmHeaderTail) writes.
WaveFileFormat HeaderTailFormat(std::uint32_t sampleRate, std::uint16_t bitsPerSample, bool isGsm);

// Data size + 36 (PCM) or + 44 (GSM), held at the 32-bit maximum instead of wrapping.
std::uint32_t RiffSizeFor(std::uint32_t dataSize, bool isGsm);

// Reads the format fields at offsets 20 to 35 of header, which holds at least 36 bytes.
WaveFileFormat ParseFormatFields(const std::uint8_t* header);

std::uint16_t ReadLe16(const std::uint8_t* bytes);
std::uint32_t ReadLe32(const std::uint8_t* bytes);
void AppendLe16(std::vector<std::uint8_t>& out, std::uint16_t value);
void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace plx
