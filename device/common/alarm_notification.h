// The one alarm notification through which the device starts the alarm player, with the
// parameters both programs register it with. Its handle lives in the settings record
// (alarmNotificationHandle), so either program can clear it before registering the next.
#pragma once

#include <cstdint>

#include "platform/context.h"
#include "platform/notify.h"

namespace plx {

// The alarm player's shortcut in the handheld's Programs folder.
inline constexpr char16_t kAlarmPlayerShortcut[] = u"\\Windows\\Start Menu\\Programs\\Plxalarm.lnk";

// A classic time trigger for the local time when (milliseconds and day of week 0) that
// starts the alarm player's shortcut with no arguments.
NotificationTrigger AlarmNotificationTrigger(FileTime when);
// "Parlivox" / "Play the File?" with the notification sound.
UserNotification AlarmUserNotification();

// Registers the alarm notification for when; the new handle, or 0 when the platform
// refused (or has no notification service).
std::int32_t RegisterAlarmNotification(const Platform& platform, FileTime when);
// Clears the notification handle (nothing for 0). One that has fired or was removed
// already is no error.
void ClearAlarmNotification(const Platform& platform, std::int32_t handle);

}  // namespace plx
