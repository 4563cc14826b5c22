// The four screen modes of the recorder; each carries its own button assignments.
#pragma once

#include <cstdint>

namespace plx {

enum class ScreenMode : std::int32_t {
  Home = 0,  // file list shown, no file open
  Idle = 1,  // a file is open, nothing running
  Record = 2,
  Playback = 3,
};

inline constexpr int kScreenModeCount = 4;

// True for the stored numbers 0 to 3.
constexpr bool IsScreenMode(std::int32_t value) { return value >= 0 && value < kScreenModeCount; }

}  // namespace plx
