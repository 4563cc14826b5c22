#include "recorder/alarms/alarm_schedule.h"

#include <vector>

#include "common/alarm_notification.h"
#include "platform/msgbox.h"

namespace plx {
namespace {

bool InList(const RecordList& list, plx::ObjectId id) {
  for (DatabaseRecord* record : list)
    if (record->ObjectId() == id) return true;
  return false;
}

// Walks the candidates in order and keeps the earliest alarm that is still to come.
class EarliestPending {
 public:
  explicit EarliestPending(FileTime now) : now_(now) {}
  // Drops record's notificationSet when it is a pending alarm; true when it was one.
  bool Consider(AlarmRecord* record) {
    if (record->isFolder || !record->pending) return false;
    record->notificationSet = false;
    if (record->alarmTime >= now_ && (!kept_ || record->alarmTime < kept_->alarmTime))
      kept_ = record;
    return true;
  }
  AlarmRecord* kept() const { return kept_; }

 private:
  FileTime now_;
  AlarmRecord* kept_ = nullptr;
};

}  // namespace

bool ScheduleNextAlarm(const Platform& platform, RecordList& list, AlarmDatabase& alarms,
                       PreferencesRecord& settings) {
  EarliestPending earliest(platform.clock->LocalFileTime());
  for (DatabaseRecord* entry : list)
    if (AlarmRecord* record = AsAlarm(entry)) earliest.Consider(record);

  // The alarms of the other folders take part too: the list holds one folder only, and an
  // earlier alarm elsewhere must not lose its notification to a later one here.
  RecordList stored;
  std::vector<std::pair<AlarmRecord*, bool>> others;  // record, its stored notificationSet
  if (alarms.ReadAll(&stored)) {
    for (DatabaseRecord* entry : stored) {
      AlarmRecord* record = AsAlarm(entry);
      if (!record || InList(list, record->ObjectId())) continue;
      bool wasSet = record->notificationSet;
      if (earliest.Consider(record)) others.emplace_back(record, wasSet);
    }
  }

  bool ok = true;
  if (AlarmRecord* kept = earliest.kept()) {
    ClearAlarmNotification(platform, settings.alarmNotificationHandle);
    if (std::int32_t handle = RegisterAlarmNotification(platform, kept->alarmTime)) {
      settings.alarmNotificationHandle = handle;
      kept->notificationSet = true;
    } else {
      platform.messageBoxes->Show(0, u"Could not set alarm notification 2", u"", kMbOk);
      ok = false;
    }
  }

  for (DatabaseRecord* entry : list)
    if (entry->ObjectId() != 0 && !alarms.Write(entry)) ok = false;
  for (auto& [record, wasSet] : others)
    if (record->notificationSet != wasSet && !alarms.Write(record)) ok = false;
  return ok;
}

bool DropAlarmOfMissingFile(const Platform& platform, RecordList& list, AlarmRecord* record,
                            AlarmDatabase& alarms, PreferencesRecord& settings) {
  std::size_t index = 0;
  while (index < list.size() && list[index] != record) ++index;
  if (index == list.size()) return false;
  if (record->pending && record->notificationSet && settings.alarmNotificationHandle != 0) {
    ClearAlarmNotification(platform, settings.alarmNotificationHandle);
    settings.alarmNotificationHandle = 0;
  }
  bool deleted = alarms.Delete(record);
  record->alarmTime = 0;
  list.Remove(index);
  return deleted;
}

}  // namespace plx
