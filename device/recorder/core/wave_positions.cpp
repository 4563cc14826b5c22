/*
 * Turns file offsets and the results of a recording pass into usable positions and lengths, by
 * integer arithmetic with no shared state. TimedLength builds on FixedLayoutLength and that on
 * AudioBytes, while NewDataSize applies OverwriteStart before it measures an overwrite.
 */
#include "recorder/core/wave_positions.h"

#include <algorithm>
#include <limits>

#include "common/wave_header.h"

namespace plx {
namespace {

constexpr std::int64_t kPcmTapAlignment = 1024;
constexpr std::int64_t kGsmBytesPerSecond = 1625;

}  // namespace

std::int64_t AlignTapPosition(std::int64_t position, bool isGsm) {
  position = std::max<std::int64_t>(position, 0);
  // 1625 is 25 blocks of 65 bytes, so the result stays on a block boundary: 4000 gives 52 + 1625 *
  // 2 = 3302.
  if (isGsm) return kGsmHeaderSize + kGsmBytesPerSecond * (position / kGsmBytesPerSecond);
  return position - position % kPcmTapAlignment;
}

std::int64_t OverwriteStart(std::int64_t position, bool isGsm) {
  return std::max(position, HeaderSize(isGsm));
}

std::int64_t AudioBytes(const WaveLayout& layout, bool isGsm) {
  if (!layout.hasData) return 0;
  // The lower bound of 1 prevents a division by zero when the format's blockAlign is 0.
  const std::int64_t align =
      isGsm ? kGsmBlockAlign : std::max<std::int64_t>(layout.format.blockAlign, 1);
  return layout.dataLength - layout.dataLength % align;
}

std::int64_t FixedLayoutLength(const WaveLayout& layout, bool isGsm) {
  return HeaderSize(isGsm) + AudioBytes(layout, isGsm);
}

std::int64_t TimedLength(const WaveLayout& layout, bool isGsm) {
  return layout.hasData ? FixedLayoutLength(layout, isGsm) : layout.fileLength;
}

std::uint32_t NewDataSize(RecordingPassKind kind, std::uint32_t oldDataSize, std::uint64_t written,
                          std::int64_t overwriteOffset, bool isGsm) {
  std::uint64_t size = written;
  switch (kind) {
    case RecordingPassKind::kNew:
      break;
    case RecordingPassKind::kAppend:
      size = std::uint64_t{oldDataSize} + written;
      break;
    case RecordingPassKind::kOverwrite: {
      const auto start =
          static_cast<std::uint64_t>(OverwriteStart(overwriteOffset, isGsm) - HeaderSize(isGsm));
      // An overwrite never shrinks the data: with 10000 old bytes and PCM position 4096, start is
      // 4052, so writing 3000 keeps 10000 and writing 8000 gives 12052.
      size = std::max<std::uint64_t>(oldDataSize, start + written);
      break;
    }
  }
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace plx
