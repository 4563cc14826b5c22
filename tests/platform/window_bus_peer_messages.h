// Messages understood by window_bus_peer, the other process of the window bus tests.
#pragma once

#include <cstdint>

namespace plx::testing {

// Sent to the peer: it sends kMode (wParam * 2) to its partner and answers the partner's
// result times 100.
inline constexpr std::uint32_t kQueryMode = 1084;
// Sent to the test: answered lParam + 7.
inline constexpr std::uint32_t kMode = 1085;
// lParam n: n == 0 answers 0, else sends kBounce(n - 1) to the partner and answers its
// result + 1 (-1000 when that send failed).
inline constexpr std::uint32_t kBounce = 1090;
// Posted: the receiver records lParam.
inline constexpr std::uint32_t kRecord = 1091;
// Sent: answers how many kRecord arrived, or -1 when they were not 0, 1, 2, ... in order.
inline constexpr std::uint32_t kReport = 1092;
// Sent with wParam n: posts kRecord 0 .. n-1 to the partner, answers n.
inline constexpr std::uint32_t kPostBack = 1093;
// Sent: never answers (the peer sleeps until it is killed).
inline constexpr std::uint32_t kHang = 1094;
// Sent: the peer dies while handling it.
inline constexpr std::uint32_t kDie = 1095;
// Answers lParam plus the sum of the payload's bytes.
inline constexpr std::uint32_t kEcho = 1096;
// Ends the peer's loop.
inline constexpr std::uint32_t kQuit = 1097;

}  // namespace plx::testing
