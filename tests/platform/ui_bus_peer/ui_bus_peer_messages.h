// The messages between ui_bus_test and ui_bus_peer: the numbers of the messages that cross
// between programs, used here with meanings of the tests' own.
#pragma once

#include "platform/ui.h"

namespace plx::testing {

// To the peer with l = n: answered n + 40. To the test's window: answered l * 2.
inline constexpr unsigned kPeerAdd = 1084;
// To the peer: it sends kPeerAdd with l = 3 to the window titled "Parlivox" while the test
// waits, and answers that result + 100. Posted to the test's window: counted, ends its loop.
inline constexpr unsigned kPeerSendBack = 1049;
// Posted to the peer with w = 1: it posts kPeerSendBack to the window titled "Parlivox".
inline constexpr unsigned kPeerPostBack = 1035;
// To the peer: answered with the record id of the last record-created message it got.
inline constexpr unsigned kPeerLastCreated = 1029;
// Posted to the peer: it ends.
inline constexpr unsigned kPeerQuit = 1032;
// Does not cross between programs (in the recorder its l is a pointer); the peer would
// answer it w + 1.
inline constexpr unsigned kPeerLocalOnly = 1079;

}  // namespace plx::testing
