/*
 * Turns byte counts into whole seconds and seconds into the text the screen shows. The functions
 * keep no state: sizes and offsets are divided by the byte rate of the format, and the formatters
 * count negative seconds as zero. Fractions of a second are cut off, and a byte rate of zero is
 * caught before the division.
 */
#include "recorder/recordscreen/record_screen_times.h"

#include <cstdio>

#include "platform/text.h"

namespace plx {
namespace {

// PCM at 8000 samples and 16 bits gives 16000. A sample size below 8 bits gives 0, which the
// caller must check before dividing.
std::uint64_t BytesPerSecond(const AudioTiming& timing, bool isGsm) {
  if (isGsm) return 1625;
  return static_cast<std::uint64_t>(timing.rate) * (timing.bits / 8);
}

}  // namespace

std::u16string FormatHms(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[48];
  // 3725 seconds give 01:02:05. The hours are not limited, so 100 hours take three digits.
  std::snprintf(text, sizeof text, "%.2lld:%.2lld:%.2lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return W(text);
}

std::u16string FormatScale(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[48];
  // The minutes run on past an hour: 3725 seconds give 62:05.
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return W(text);
}

std::int64_t DurationSeconds(std::uint64_t fileSize, const AudioTiming& timing, bool isGsm) {
  std::int64_t seconds = 0;
  if (isGsm) {
    seconds = static_cast<std::int64_t>(fileSize / 1625);
  } else if (timing.rate != 0 && timing.bits / 8 != 0) {
    // 40000 bytes at 8000 samples and 16 bits give 40000 / 8000 / 2 = 2 seconds.
    seconds = static_cast<std::int64_t>(fileSize / timing.rate / (timing.bits / 8));
  }
  return seconds < 1 ? 1 : seconds;
}

std::int64_t ScaleSeconds(std::int64_t durationSeconds) {
  if (durationSeconds < 15) return 1;
  // 14 seconds still give 1, 15 give 28 / 14 = 2.
  return (durationSeconds + 13) / 14;
}

std::int64_t ElapsedSeconds(std::uint64_t offset, const AudioTiming& timing, bool isGsm) {
  std::uint64_t rate = BytesPerSecond(timing, isGsm);
  return rate == 0 ? 0 : static_cast<std::int64_t>(offset / rate);
}

std::int64_t AvailableSeconds(std::uint64_t freeBytes, const AudioTiming& timing, bool isGsm) {
  return ElapsedSeconds(freeBytes, timing, isGsm);
}

}  // namespace plx
