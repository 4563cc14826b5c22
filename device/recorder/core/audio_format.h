// The nine recording formats. A format is identified by the string-table number of its
// display text; that number is what the settings store and what the menus map onto.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace plx {

enum class AudioFormat : std::uint32_t {
  kPcm8kHz8Bit = 33059,
  kPcm11kHz8Bit = 33065,
  kPcm22kHz8Bit = 33066,
  kPcm44kHz8Bit = 33067,
  kPcm8kHz16Bit = 33068,
  kPcm22kHz16Bit = 33070,
  kPcm44kHz16Bit = 33071,
  kPcm11kHz16Bit = 33072,
  kGsm610 = 33073,
};

// What the settings hold when nothing else was chosen.
inline constexpr AudioFormat kDefaultAudioFormat = AudioFormat::kPcm11kHz16Bit;

struct AudioFormatInfo {
  AudioFormat format;
  std::u16string_view displayText;
  std::uint32_t menuCommand;  // preferences command that selects the format
  bool offeredInMenu;         // 33041 has a handler but no menu item
  std::uint16_t formatTag;
  std::uint32_t sampleRate;
  std::uint16_t bitsPerSample;  // 0 for GSM
  std::uint32_t bytesPerSecond;
  std::int64_t headerSize;
};

// The timing pair every engine computes with: byte rate = rate * bits / 8.
// PCM: sample rate and bits per sample; GSM: 1625 and 8.
struct AudioTiming {
  std::uint32_t rate = 0;
  std::uint32_t bits = 0;
  std::uint32_t BytesPerSecond() const { return rate * bits / 8; }
  bool operator==(const AudioTiming&) const = default;
};

// All nine: PCM by rate, 8 bit before 16, then GSM.
std::span<const AudioFormatInfo> AllAudioFormats();

// A stored id as a format: any id that is none of the nine counts as 33059.
AudioFormat AudioFormatFromId(std::uint32_t id);
inline std::uint32_t AudioFormatId(AudioFormat format) {
  return static_cast<std::uint32_t>(format);
}

const AudioFormatInfo& InfoOf(AudioFormat format);
// The format a preferences menu command selects; none for other commands.
std::optional<AudioFormat> AudioFormatFromMenuCommand(std::uint32_t command);

bool IsGsm(AudioFormat format);
AudioTiming TimingOf(AudioFormat format);
// The timing of an existing file from its header: tag 0x31 is GSM (1625, 8); any other
// tag is PCM with the header's own sample rate and bits per sample.
AudioTiming TimingFromHeader(std::uint16_t formatTag, std::uint32_t sampleRate,
                             std::uint16_t bitsPerSample);

}  // namespace plx
