// The header bytes a recording pass writes after the 20-byte preamble, and the two sizes
// it patches. Little-endian, at the fixed offsets of the 44-byte PCM and 52-byte GSM 6.10
// headers.
#pragma once

#include <cstdint>
#include <vector>

namespace plx {

inline constexpr std::uint32_t kPcmHeaderBytes = 44;
inline constexpr std::uint32_t kGsmHeaderBytes = 52;
inline constexpr std::uint32_t kFormatBlockOffset = 20;
inline constexpr std::uint32_t kRiffSizeOffset = 4;

std::uint32_t HeaderBytes(bool isGsm);
// Where the data size lives: 40 (PCM) or 48 (GSM).
std::uint32_t DataSizeOffset(bool isGsm);
// The RIFF size that belongs to a data size: + 36 (PCM) or + 44 (GSM).
std::uint32_t RiffSizeFor(std::uint32_t dataSize, bool isGsm);

// Bytes 20..43 of a PCM header: the 16 format bytes, "data" and the data size.
std::vector<std::uint8_t> PcmHeaderTail(std::uint32_t rate, std::uint32_t bits,
                                        std::uint32_t dataSize);
// Bytes 20..51 of a GSM 6.10 header: the 20 format bytes, 4 zero bytes, "data" and the
// data size.
std::vector<std::uint8_t> GsmHeaderTail(std::uint32_t dataSize);

void PutLe32(std::uint8_t* at, std::uint32_t value);
std::uint32_t GetLe32(const std::uint8_t* at);

}  // namespace plx
