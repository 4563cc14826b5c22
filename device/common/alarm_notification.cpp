/*
 * Builds the trigger and the prompt of the alarm notification and registers or clears them with
 * the platform. Registering does not clear an earlier notification, so the caller does that first
 * with the handle it kept.
 */
#include "common/alarm_notification.h"

#include "common/app_name.h"

namespace plx {

NotificationTrigger AlarmNotificationTrigger(FileTime when) {
  NotificationTrigger trigger;
  trigger.size = kNotificationTriggerSize;
  trigger.kind = kNotificationClassicTime;
  trigger.event = 0;
  trigger.application = kAlarmPlayerShortcut;
  trigger.startTime = FileTimeToSystemTime(when);
  // The fraction of a second is cut, not rounded: 07:30:15.400 triggers at 07:30:15.
  trigger.startTime.milliseconds = 0;
  trigger.startTime.dayOfWeek = 0;
  return trigger;
}

UserNotification AlarmUserNotification() {
  UserNotification user;
  user.actionFlags = 0;
  user.title = kRecorderName;
  user.text = u"Play the File?";
  user.sound = u"\\notify.wav";
  user.maxSound = 200;
  user.reserved = 0;
  return user;
}

std::int32_t RegisterAlarmNotification(const Platform& platform, FileTime when) {
  NotificationTrigger trigger = AlarmNotificationTrigger(when);
  UserNotification user = AlarmUserNotification();
  NotificationHandle handle = 0;
  // The first argument, 0, names no existing notification, so a new one is made.
  if (platform.notifications->SetUserNotification(0, trigger, &user, &handle) != kErrorSuccess)
    return 0;
  return static_cast<std::int32_t>(handle);
}

void ClearAlarmNotification(const Platform& platform, std::int32_t handle) {
  if (handle != 0)
    platform.notifications->ClearUserNotification(static_cast<NotificationHandle>(handle));
}

}  // namespace plx
