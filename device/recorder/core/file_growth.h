// Whether a recording pass may record into an existing file (append to it or overwrite
// it), and what the user is told when it may not. A pass grows a file only at the end of
// its audio, so the data chunk must be the file's last chunk; and the blocks it writes
// must be in the file's own format. A file that may not grow is left byte for byte as it
// was.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/wave_layout.h"

namespace plx {

enum class FileGrowth {
  kGrows,        // the data chunk is last and holds audio the recorder records
  kUnrecorded,   // the recorder's preamble and nothing else: it gets a new header
  kDamaged,      // no RIFF WAVE header, no whole format chunk or no data chunk
  kDataNotLast,  // another chunk follows the audio
  kOtherFormat,  // audio the recorder does not record, or not in the format chosen
};

// For a pass recording the timing pair rate/bits (GSM: isGsm) into the file of layout.
FileGrowth CheckFileGrowth(const WaveLayout& layout, bool isGsm, std::uint32_t rate,
                           std::uint32_t bits);

// The message for a file that may not grow; empty for kGrows and kUnrecorded.
std::u16string_view FileGrowthRefusal(FileGrowth growth);
inline constexpr char16_t kFileGrowthRefusalCaption[] = u"Error!";

}  // namespace plx
