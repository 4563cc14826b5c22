/*
 * Builds the variable tails of the PCM and GSM headers and gives the offsets and sizes that go
 * with them. Bytes are taken out by shifts, low byte first, so the host's byte order does not
 * matter. Each tail starts at byte 20 and ends with the data size: 20 + 24 = 44 bytes for PCM, 20
 * + 32 = 52 for GSM.
 */
#include "recorder/core/recording_header.h"

namespace plx {
namespace {

void PutLe16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The array type accepts four-character literals; their closing zero is left out.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::uint32_t HeaderBytes(bool isGsm) { return isGsm ? kGsmHeaderBytes : kPcmHeaderBytes; }

std::uint32_t DataSizeOffset(bool isGsm) { return isGsm ? 48 : 40; }

// The RIFF size leaves out the file's first 8 bytes: 44 - 8 = 36, 52 - 8 = 44. A GSM data size of
// 1625 gives 1669.
std::uint32_t RiffSizeFor(std::uint32_t dataSize, bool isGsm) {
  return dataSize + (isGsm ? 44 : 36);
}

std::vector<std::uint8_t> PcmHeaderTail(std::uint32_t rate, std::uint32_t bits,
                                        std::uint32_t dataSize) {
  std::vector<std::uint8_t> out;
  out.reserve(24);
  const auto bytesPerSample = static_cast<std::uint16_t>(bits / 8);
  PutLe16(out, 1);  // PCM
  PutLe16(out, 1);  // mono
  PutLe32(out, rate);
  PutLe32(out, rate * bytesPerSample);
  PutLe16(out, bytesPerSample);
  PutLe16(out, static_cast<std::uint16_t>(bits));
  PutTag(out, "data");
  PutLe32(out, dataSize);
  return out;
}

std::vector<std::uint8_t> GsmHeaderTail(std::uint32_t dataSize) {
  std::vector<std::uint8_t> out;
  out.reserve(32);
  PutLe16(out, 0x31);  // GSM 6.10
  PutLe16(out, 1);
  PutLe32(out, 8000);
  // Bytes per second: 8000 / 320 = 25 blocks of 65 bytes.
  PutLe32(out, 1625);
  PutLe16(out, 65);   // bytes per block
  PutLe16(out, 0);    // bits per sample
  PutLe16(out, 2);    // extra-format size
  PutLe16(out, 320);  // samples per block
  // These four bytes put "data" at offset 44 and its size at 48, where DataSizeOffset expects it.
  PutLe32(out, 0);
  PutTag(out, "data");
  PutLe32(out, dataSize);
  return out;
}

void PutLe32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetLe32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

}  // namespace plx
