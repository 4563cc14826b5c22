/*
 * Maps recording formats to their properties through one fixed table. Stored ids and menu commands
 * are found by a linear search; the id lookups fall back to the format of the first row, while an
 * unknown menu command gives no format. TimingOf and TimingFromHeader reduce a format or a file
 * header to the rate and bits pair used for byte arithmetic, with GSM as the one special case.
 */
#include "recorder/core/audio_format.h"

#include <array>

#include "common/wave_header.h"

namespace plx {
namespace {

// The first row must stay the 8 kHz, 8 bit format, because InfoOf falls back to kFormats[0] and
// AudioFormatFromId names that same format. In the PCM rows bytesPerSecond is rate * bits / 8, as
// in 11025 * 16 / 8 = 22050.
constexpr std::array<AudioFormatInfo, 9> kFormats = {{
    {AudioFormat::kPcm8kHz8Bit, u"PCM 8kHz, 8 bit (8KB/s)", 32876, true, kPcmFormatTag, 8000, 8,
     8000, kPcmHeaderSize},
    {AudioFormat::kPcm8kHz16Bit, u"PCM 8kHz, 16 bit (16KB/s)", 33038, true, kPcmFormatTag, 8000, 16,
     16000, kPcmHeaderSize},
    {AudioFormat::kPcm11kHz8Bit, u"PCM 11kHz, 8 bit (11KB/s)", 33042, true, kPcmFormatTag, 11025, 8,
     11025, kPcmHeaderSize},
    {AudioFormat::kPcm11kHz16Bit, u"PCM 11kHz, 16 bit (22KB/s)", 33044, true, kPcmFormatTag, 11025,
     16, 22050, kPcmHeaderSize},
    {AudioFormat::kPcm22kHz8Bit, u"PCM 22kHz, 8 bit (22KB/s)", 33036, true, kPcmFormatTag, 22050, 8,
     22050, kPcmHeaderSize},
    {AudioFormat::kPcm22kHz16Bit, u"PCM 22kHz, 16 bit (43KB/s)", 33040, true, kPcmFormatTag, 22050,
     16, 44100, kPcmHeaderSize},
    {AudioFormat::kPcm44kHz8Bit, u"PCM 44kHz, 8 bit (43KB/s)", 33037, true, kPcmFormatTag, 44100, 8,
     44100, kPcmHeaderSize},
    {AudioFormat::kPcm44kHz16Bit, u"PCM 44kHz, 16 bit (86KB/s)", 33041, false, kPcmFormatTag, 44100,
     16, 88200, kPcmHeaderSize},
    {AudioFormat::kGsm610, u"GSM 6.10 Compressed (2KB/s)", 33034, true, kGsmFormatTag, 8000, 0,
     1625, kGsmHeaderSize},
}};

// GSM 6.10 in wave files packs 320 samples into 65 bytes, so 8000 samples a second make 25 blocks,
// or 1625 bytes. The table's 0 bits would give a byte rate of 0.
constexpr AudioTiming kGsmTiming{1625, 8};

const AudioFormatInfo* FindById(std::uint32_t id) {
  for (const AudioFormatInfo& info : kFormats) {
    if (AudioFormatId(info.format) == id) return &info;
  }
  return nullptr;
}

}  // namespace

std::span<const AudioFormatInfo> AllAudioFormats() { return kFormats; }

AudioFormat AudioFormatFromId(std::uint32_t id) {
  const AudioFormatInfo* info = FindById(id);
  return info ? info->format : AudioFormat::kPcm8kHz8Bit;
}

const AudioFormatInfo& InfoOf(AudioFormat format) {
  // A value cast from an unchecked number falls back like a stored id does.
  const AudioFormatInfo* info = FindById(AudioFormatId(format));
  return info ? *info : kFormats[0];
}

std::optional<AudioFormat> AudioFormatFromMenuCommand(std::uint32_t command) {
  for (const AudioFormatInfo& info : kFormats) {
    if (info.menuCommand == command) return info.format;
  }
  return std::nullopt;
}

// A value outside the table counts as PCM, since InfoOf turns it into the first row.
bool IsGsm(AudioFormat format) { return InfoOf(format).format == AudioFormat::kGsm610; }

AudioTiming TimingOf(AudioFormat format) {
  const AudioFormatInfo& info = InfoOf(format);
  if (IsGsm(info.format)) return kGsmTiming;
  return {info.sampleRate, info.bitsPerSample};
}

AudioTiming TimingFromHeader(std::uint16_t formatTag, std::uint32_t sampleRate,
                             std::uint16_t bitsPerSample) {
  if (formatTag == kGsmFormatTag) return kGsmTiming;
  return {sampleRate, bitsPerSample};
}

}  // namespace plx
