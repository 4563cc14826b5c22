// The program's two wave resources, "PAUSE" and "STOP": short tones made in code as
// complete WAV files (PCM, 11025 Hz, 16 bit, mono).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace plx {

inline constexpr std::uint32_t kSoundRate = 11025;

// The WAV bytes of a resource; empty for an unknown name.
std::vector<std::uint8_t> SoundResource(std::u16string_view name);

}  // namespace plx
