// The times the record/playback screen shows: total, elapsed, available and the scale of
// the progress track.
#pragma once

#include <cstdint>
#include <string>

#include "recorder/core/audio_format.h"

namespace plx {

// HH:MM:SS, each part at least two digits.
std::u16string FormatHms(std::int64_t seconds);
// "MM:SS" of the seconds per track tick.
std::u16string FormatScale(std::int64_t seconds);

// Whole seconds of a file of size bytes, at least 1. GSM: size / 1625; PCM:
// (size / rate) / (bits / 8). A header without a usable rate or sample size (a file that
// is no recording) counts as 1 second rather than dividing by zero.
std::int64_t DurationSeconds(std::uint64_t fileSize, const AudioTiming& timing, bool isGsm);

// Seconds per tick: 1 below 15 seconds, else duration / 14 rounded up.
std::int64_t ScaleSeconds(std::int64_t durationSeconds);

// Whole seconds before a file offset (header bytes included, as the engines report it);
// 0 for a timing without a byte rate.
std::int64_t ElapsedSeconds(std::uint64_t offset, const AudioTiming& timing, bool isGsm);

// Seconds of recording that free bytes hold; 0 for a timing without a byte rate.
std::int64_t AvailableSeconds(std::uint64_t freeBytes, const AudioTiming& timing, bool isGsm);

}  // namespace plx
