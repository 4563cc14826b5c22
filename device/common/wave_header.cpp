/*
 * Builds and parses the little-endian header bytes of a recording. The header is made in two
 * parts, a preamble up to offset 20 and a tail from there to the audio, and both need the same
 * isGsm: the chunk length in the preamble, 16 or 24, must match the format bytes the tail puts
 * before "data". HeaderTailFormat states the same fields as a struct, so it has to change together
 * with the tail builders.
 */
#include "common/wave_header.h"

#include <limits>

namespace plx {
namespace {

void AppendTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::uint16_t ReadLe16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t ReadLe32(const std::uint8_t* bytes) {
  // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not
  // fit a signed int.
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) |
         (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void AppendLe16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

HeaderPreamble MakeHeaderPreamble(bool isGsm) {
  const std::uint8_t chunkLength = isGsm ? 24 : 16;
  return {'R', 'I', 'F', 'F', 0,   0,   0,           0, 'W', 'A',
          'V', 'E', 'f', 'm', 't', ' ', chunkLength, 0, 0,   0};
}

std::vector<std::uint8_t> MakePcmHeaderTail(std::uint32_t sampleRate, std::uint16_t bitsPerSample,
                                            std::uint32_t dataSize) {
  const std::uint16_t bytesPerSample = bitsPerSample / 8;
  std::vector<std::uint8_t> bytes;
  AppendLe16(bytes, kPcmFormatTag);
  AppendLe16(bytes, 1);  // mono
  AppendLe32(bytes, sampleRate);
  // 8000 samples a second at 16 bits give 2 bytes per sample and 16000 bytes per second.
  AppendLe32(bytes, sampleRate * bytesPerSample);
  AppendLe16(bytes, bytesPerSample);
  AppendLe16(bytes, bitsPerSample);
  AppendTag(bytes, "data");
  AppendLe32(bytes, dataSize);
  return bytes;
}

std::vector<std::uint8_t> MakeGsmHeaderTail(std::uint32_t dataSize) {
  std::vector<std::uint8_t> bytes;
  AppendLe16(bytes, kGsmFormatTag);
  AppendLe16(bytes, 1);  // mono
  AppendLe32(bytes, 8000);
  // Bytes per second: 8000 / 320 = 25 blocks of 65 bytes.
  AppendLe32(bytes, 1625);
  AppendLe16(bytes, kGsmBlockAlign);
  AppendLe16(bytes, 0);  // bits per sample
  AppendLe16(bytes, 2);  // extra-format size
  AppendLe16(bytes, kGsmHeaderSamplesPerBlock);
  AppendLe32(bytes, 0);  // pads the format chunk to its declared 24 bytes
  AppendTag(bytes, "data");
  AppendLe32(bytes, dataSize);
  return bytes;
}

WaveFileFormat HeaderTailFormat(std::uint32_t sampleRate, std::uint16_t bitsPerSample, bool isGsm) {
  // The extra size stays 0 here, although the GSM header itself declares 2 extra bytes.
  if (isGsm) return {kGsmFormatTag, 1, 8000, 1625, kGsmBlockAlign, 0, 0};
  const std::uint16_t bytesPerSample = bitsPerSample / 8;
  return {kPcmFormatTag, 1, sampleRate, sampleRate * bytesPerSample, bytesPerSample,
          bitsPerSample, 0};
}

std::uint32_t RiffSizeFor(std::uint32_t dataSize, bool isGsm) {
  const std::uint32_t extra = RiffSizeExtra(isGsm);
  const std::uint32_t max = std::numeric_limits<std::uint32_t>::max();
  // Compared before adding, because the sum itself could wrap: 0xFFFFFFF0 + 36 would come out as
  // 20.
  return dataSize > max - extra ? max : dataSize + extra;
}

WaveFileFormat ParseFormatFields(const std::uint8_t* header) {
  // header points at the start of the file's bytes, not at the format chunk. extraSize is not read
  // and stays 0.
  const std::uint8_t* p = header + kFormatFieldsOffset;
  WaveFileFormat format;
  format.formatTag = ReadLe16(p);
  format.channels = ReadLe16(p + 2);
  format.samplesPerSec = ReadLe32(p + 4);
  format.avgBytesPerSec = ReadLe32(p + 8);
  format.blockAlign = ReadLe16(p + 12);
  format.bitsPerSample = ReadLe16(p + 14);
  return format;
}

}  // namespace plx
