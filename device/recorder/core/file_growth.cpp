/*
 * Decides from a parsed wave layout whether a recording pass may extend or overwrite a file, and
 * supplies the text for a refusal. CheckFileGrowth tests the structure before the format, so the
 * format helpers see only a layout with a format chunk and a final data chunk. Nothing here
 * touches the file itself.
 */
#include "recorder/core/file_growth.h"

#include "recorder/core/audio_format.h"

namespace plx {
namespace {

bool RecordsAsPcm(const WaveFileFormat& format, std::uint32_t rate, std::uint32_t bits) {
  if (format.formatTag != kPcmFormatTag || format.channels != 1) return false;
  if (format.samplesPerSec != rate || format.bitsPerSample != bits) return false;
  // With one channel a block is one sample, 2 bytes for 16 bits.
  if (format.blockAlign != bits / 8) return false;
  // A header that matches the chosen pair is still refused when the recorder has no such PCM
  // format, for example 16000 Hz at 16 bits.
  for (const AudioFormatInfo& info : AllAudioFormats()) {
    if (!IsGsm(info.format) && info.sampleRate == rate && info.bitsPerSample == bits) return true;
  }
  return false;
}

bool RecordsAsGsm(const WaveFileFormat& format) {
  return format.formatTag == kGsmFormatTag && format.channels == 1 &&
         format.samplesPerSec == 8000 && format.blockAlign == kGsmBlockAlign;
}

}  // namespace

FileGrowth CheckFileGrowth(const WaveLayout& layout, bool isGsm, std::uint32_t rate,
                           std::uint32_t bits) {
  // Tested first, because a file with no data chunk would otherwise count as damaged.
  if (layout.isRiff && !layout.hasData && layout.fileLength <= kHeaderPreambleSize)
    return FileGrowth::kUnrecorded;
  if (!layout.isRiff || !layout.hasFormat || !layout.hasData) return FileGrowth::kDamaged;
  if (!layout.dataIsLast) return FileGrowth::kDataNotLast;
  const bool records =
      isGsm ? RecordsAsGsm(layout.format) : RecordsAsPcm(layout.format, rate, bits);
  return records ? FileGrowth::kGrows : FileGrowth::kOtherFormat;
}

std::u16string_view FileGrowthRefusal(FileGrowth growth) {
  switch (growth) {
    case FileGrowth::kDamaged:
      return u"Cannot record into this file: its header is damaged. The file is unchanged.";
    case FileGrowth::kDataNotLast:
      return u"Cannot record into this file: other data follows its audio. The file is unchanged.";
    case FileGrowth::kOtherFormat:
      return u"Cannot record into this file: its audio format cannot be recorded. The file is "
             u"unchanged.";
    case FileGrowth::kGrows:
    case FileGrowth::kUnrecorded:
      break;
  }
  return {};
}

}  // namespace plx
