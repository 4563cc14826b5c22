// Keeping the home screen's list in step with "AudioAlarms" when another program (the
// alarm player) changes it: the store's record-deleted and record-changed messages, as
// the home window receives them.
#pragma once

#include <cstdint>

#include "common/alarm_database.h"

namespace plx {

// The list record with object id id loses its alarm and its id. True when there was one.
bool ApplyAlarmDeleted(RecordList& list, plx::ObjectId id);
// The stored record with object id id is copied over the list record with that id
// (memory-only fields stay). True when both were found.
bool ApplyAlarmChanged(RecordList& list, AlarmDatabase& alarms, plx::ObjectId id);

// Dispatches a store message (kMsgRecordDeleted, kMsgRecordChanged; wParam the record id).
// True when the message was one of these and changed a list record.
bool HandleAlarmStoreMessage(RecordList& list, AlarmDatabase& alarms, std::uint32_t message,
                             std::uintptr_t wParam);

}  // namespace plx
