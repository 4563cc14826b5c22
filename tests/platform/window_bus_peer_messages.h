// Messages understood by window_bus_peer, the other process of the window bus tests.
#pragma once

#include <cstdint>
#include <limits>

#include "window_bus_protocol.h"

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
// Sent: answers how many kRecord arrived so far, or -1 when they were not 0, 1, 2, ... in
// order. Sent messages go before queued posts, so the last posts may still be on their way.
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
// Not in kTestCrossing: it stays inside its process (the peer would answer it 1).
inline constexpr std::uint32_t kLocalOnly = 1098;

// The messages above cross between the test and the peer with any parameters; kMode alone
// only with lParam 0 to 99.
inline constexpr std::uint64_t kAnyW = std::numeric_limits<std::uint64_t>::max();
inline constexpr std::int64_t kAnyLMin = std::numeric_limits<std::int64_t>::min();
inline constexpr std::int64_t kAnyLMax = std::numeric_limits<std::int64_t>::max();
inline constexpr bus::CrossingMessage kTestCrossing[] = {
    {kQueryMode, 0, kAnyW, kAnyLMin, kAnyLMax, 0},
    {kMode, 0, kAnyW, 0, 99, 0},
    {kBounce, 0, kAnyW, kAnyLMin, kAnyLMax, 0},
    {kRecord, 0, kAnyW, kAnyLMin, kAnyLMax, 0},
    {kReport, 0, kAnyW, kAnyLMin, kAnyLMax, 0},
    {kPostBack, 0, kAnyW, kAnyLMin, kAnyLMax, 0},
    {kHang, 0, kAnyW, kAnyLMin, kAnyLMax, 0},
    {kDie, 0, kAnyW, kAnyLMin, kAnyLMax, 0},
    {kEcho, 0, kAnyW, kAnyLMin, kAnyLMax, bus::kMaxPayload},
    {kQuit, 0, kAnyW, kAnyLMin, kAnyLMax, 0},
};

}  // namespace plx::testing
