// What the bench and its peer say to each other, in numbers of messages that cross.
#pragma once

#include <cstdint>

namespace plx::bench {

inline constexpr std::uint32_t kAddOne = 1084;      // sent with l 0..3: answered l + 1
inline constexpr std::uint32_t kCount = 1049;       // posted: counted
inline constexpr std::uint32_t kHowMany = 1036;     // sent: answered how many were counted
inline constexpr std::uint32_t kStartCount = 1029;  // sent: the count starts again at 0
inline constexpr std::uint32_t kQuit = 1032;        // posted: the peer ends

}  // namespace plx::bench
