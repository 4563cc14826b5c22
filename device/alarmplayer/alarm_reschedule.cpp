#include "alarmplayer/alarm_reschedule.h"

#include "common/alarm_database.h"
#include "common/alarm_notification.h"
#include "common/preferences_record.h"
#include "platform/msgbox.h"
#include "platform/notify.h"
#include "platform/system.h"

namespace plx {
namespace {

constexpr FileTime kTicksPerSecond = 10'000'000;

// When the notification of an alarm at alarmTime goes off, seen at now: at its time, or
// 20 s from now (on the whole second) when its time is nearer than that or past.
FileTime NotificationTime(FileTime alarmTime, FileTime now) {
  if (now + kRescheduleLead > alarmTime) return now - now % kTicksPerSecond + kRescheduleLead;
  return alarmTime;
}

// The stored settings record's notification handle, 0 when there is none.
std::int32_t StoredNotificationHandle(PreferencesDatabase& settings) {
  PreferencesRecord record(settings.screenWidth());
  return settings.Read(0, &record) ? record.alarmNotificationHandle : 0;
}

// Puts handle into the stored settings record, read again just now so that what another
// program wrote meanwhile stays; a store without the record gets one with the defaults.
bool StoreNotificationHandle(PreferencesDatabase& settings, std::int32_t handle) {
  PreferencesRecord record(settings.screenWidth());
  if (!settings.Read(0, &record)) record = PreferencesRecord(settings.screenWidth());
  record.alarmNotificationHandle = handle;
  return settings.Write(&record);
}

}  // namespace

bool RescheduleAlarms(const Platform& platform) {
  AlarmDatabase alarms(platform);
  if (!alarms.Open(false, 0)) return false;
  RecordList stored;
  alarms.ReadAll(&stored);
  for (DatabaseRecord* entry : stored)
    if (AlarmRecord* alarm = AsAlarm(entry)) alarm->notificationSet = false;
  platform.notifications->HandleAppNotifications(kAlarmPlayerShortcut);

  AlarmRecord* next = nullptr;
  for (DatabaseRecord* entry : stored) {
    AlarmRecord* alarm = AsAlarm(entry);
    if (alarm && alarm->pending) {
      next = alarm;
      break;
    }
  }
  if (!next) {
    alarms.Close();
    return true;
  }

  bool ok = true;
  const FileTime when = NotificationTime(next->alarmTime, platform.clock->LocalFileTime());
  PreferencesDatabase settings(platform);
  const bool settingsOpen = settings.Open(true, 0);
  if (settingsOpen) ClearAlarmNotification(platform, StoredNotificationHandle(settings));
  if (std::int32_t handle = RegisterAlarmNotification(platform, when)) {
    next->alarmTime = when;
    if (!settingsOpen || !StoreNotificationHandle(settings, handle)) ok = false;
    next->notificationSet = true;
  } else {
    platform.messageBoxes->Show(0, u"Could not set alarm notification 3", u"", kMbOk);
    ok = false;
  }
  settings.Close();

  for (DatabaseRecord* entry : stored)
    if (!alarms.Write(entry)) ok = false;
  alarms.Close();
  return ok;
}

}  // namespace plx
