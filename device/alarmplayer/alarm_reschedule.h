// Registering the one alarm notification again from every stored alarm: after a change of
// the clock or of the time zone, and after an alarm was played, snoozed or cancelled.
#pragma once

#include "platform/context.h"
#include "platform/system.h"

namespace plx {

// How far ahead an alarm that is due now, or already past, is registered again.
inline constexpr FileTime kRescheduleLead = 20ull * 10'000'000;  // 20 s in FileTime ticks

// Opens "AudioAlarms" without creating it (nothing happens when it is missing), reads
// every alarm, clears their notificationSet and marks the alarm player's fired
// notifications handled. With a pending alarm, the first in time: its notification is
// registered for its alarmTime, or for 20 s from now when that is later (its stored
// alarmTime moves there), in place of the one whose handle the settings record holds;
// the settings record, read again, takes the new handle and the alarm notificationSet.
// Every alarm read is written back; without a pending alarm nothing is written. A
// refused registration shows "Could not set alarm notification 3". False when the
// registration or a write failed.
bool RescheduleAlarms(const Platform& platform);

}  // namespace plx
