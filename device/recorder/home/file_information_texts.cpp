/*
 * Turns a WAV file's size and header fields into the two text lines of the screen.
 * FileInformationTexts reads the header layout and the file size and decides how many bytes are
 * timed; FileInformationFor makes the text from them. PlayingSeconds gives a first estimate at one
 * byte per sample, which is then divided for 16-bit samples and for channels, or replaced for GSM.
 */
#include "recorder/home/file_information_texts.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/wave_layout.h"
#include "platform/text.h"
#include "recorder/core/wave_positions.h"

namespace plx {
namespace {

// A GSM 6.10 block in a WAV file packs 320 samples into 65 bytes, so 8000 samples a second take 25
// blocks, or 1625 bytes.
constexpr std::uint32_t kGsmBytesPerSecond = 1625;
// A remainder above this many bytes counts as one more second.
constexpr std::uint32_t kRoundUpRemainder = 4000;

std::u16string Format(const char* pattern, unsigned a, unsigned b = 0, unsigned c = 0) {
  std::array<char, 64> buffer{};
  std::snprintf(buffer.data(), buffer.size(), pattern, a, b, c);
  return W(buffer.data());
}

// Anything under one second counts as 1, even 0 bytes. At 8000 samples a second, 76044 bytes give
// 9 seconds with 4044 left over, which is above the limit and makes 10.
std::uint32_t PlayingSeconds(std::uint32_t size, std::uint32_t sampleRate) {
  if (sampleRate == 0) return 0;
  std::uint32_t seconds = size / sampleRate;
  if (seconds < 1) return 1;
  if (size % sampleRate > kRoundUpRemainder) ++seconds;
  return seconds;
}

}  // namespace

FileInformationLines FileInformationFor(std::uint32_t size, std::uint32_t timedSize,
                                        const WaveFileFormat& format) {
  std::uint32_t seconds = PlayingSeconds(timedSize, format.samplesPerSec);
  const std::u16string channels = format.channels == 1 ? u"Mono" : u"Stereo";
  const std::u16string rate = Format("%ukHz", format.samplesPerSec / 1000);

  FileInformationLines lines;
  if (format.formatTag == kPcmFormatTag) {
    std::u16string bits = u"8 Bits";
    if (format.bitsPerSample != 8) {
      bits = u"16 Bits";
      // The halving follows the rounding and drops the fraction, so an estimate of 1 second
      // becomes 0.
      seconds >>= 1;
    }
    // Every channel takes its share of the bytes, as every byte of a 16-bit sample does.
    if (format.channels > 1) seconds /= format.channels;
    lines.formatLine = channels + u", " + bits + u", PCM " + rate;
  } else if (format.formatTag == kGsmFormatTag) {
    lines.formatLine = channels + u", GSM 6.10 " + rate;
    seconds = timedSize / kGsmBytesPerSecond;
  } else {
    lines.formatLine = kUnknownFormatLine;
  }

  const unsigned hours = seconds / 3600;
  // The whole hours are taken out of the total minutes: 3725 seconds are 62 minutes less 60, shown
  // as 01:02:05.
  const unsigned minutes = seconds / 60 - hours * 60;
  lines.sizeLine =
      Format("%u KB, ", size >> 10) + Format("%.2u:%.2u:%.2u", hours, minutes, seconds % 60);
  return lines;
}

FileInformationLines FileInformationTexts(FileSystem& fs, const std::u16string& path) {
  // Read only: a read-only recording, or one on a write-protected card, is shown too.
  const WaveLayout layout = ReadWaveLayout(fs, path);
  FindData data;
  const auto size = static_cast<std::uint32_t>(fs.GetAttributes(path, &data) ? data.size : 0);
  const bool isGsm = layout.format.formatTag == kGsmFormatTag;
  // The timed length is 64 bits wide; it is capped before the cast so that a huge value does not
  // wrap to a short time.
  const std::uint32_t timedSize = layout.hasData
                                      ? static_cast<std::uint32_t>(std::min<std::int64_t>(
                                            TimedLength(layout, isGsm), UINT32_MAX))
                                      : size;
  return FileInformationFor(size, timedSize, layout.format);
}

}  // namespace plx
