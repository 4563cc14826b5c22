/*
 * Applies store changes to the in-memory list, matching records by object id and reporting whether
 * an entry was updated.
 */
#include "recorder/alarms/alarm_store_messages.h"

namespace plx {
namespace {

AlarmRecord* FindInList(RecordList& list, plx::ObjectId id) {
  // Zero marks an entry without a stored alarm, as ApplyAlarmDeleted leaves it, so it must not
  // match the first such entry.
  if (id == 0) return nullptr;
  for (DatabaseRecord* entry : list)
    if (entry->ObjectId() == id) return AsAlarm(entry);
  return nullptr;
}

}  // namespace

bool ApplyAlarmDeleted(RecordList& list, plx::ObjectId id) {
  AlarmRecord* record = FindInList(list, id);
  if (!record) return false;
  record->ClearAlarm();
  record->SetObjectId(0);
  return true;
}

bool ApplyAlarmChanged(RecordList& list, AlarmDatabase& alarms, plx::ObjectId id) {
  AlarmRecord* record = FindInList(list, id);
  AlarmRecord stored;
  // The store is read only for a listed record; if either lookup fails, the entry stays untouched.
  if (!record || !alarms.FindById(id, &stored)) return false;
  record->CopyStored(stored);
  return true;
}

bool HandleAlarmStoreMessage(RecordList& list, AlarmDatabase& alarms, std::uint32_t message,
                             std::uintptr_t wParam) {
  auto id = static_cast<plx::ObjectId>(wParam);
  if (message == kMsgRecordDeleted) return ApplyAlarmDeleted(list, id);
  if (message == kMsgRecordChanged) return ApplyAlarmChanged(list, alarms, id);
  return false;
}

}  // namespace plx
