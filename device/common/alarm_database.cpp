/*
 * Sets up the alarm database with its sort by alarm time and looks up alarms by object id.
 */
#include "common/alarm_database.h"

namespace plx {

AlarmDatabase::AlarmDatabase(const Platform& platform)
    : PropertyDatabase(platform, kAlarmDatabaseName, {{MakePropertyId(0, kPropFileTime), 0}},
                       kAlarmPropertyCount) {}

std::unique_ptr<DatabaseRecord> AlarmDatabase::NewRecord() {
  return std::make_unique<AlarmRecord>();
}

bool AlarmDatabase::FindById(plx::ObjectId id, AlarmRecord* record) {
  if (id == 0 || !record) return false;
  AlarmRecord stored;
  // Scans linearly until Read fails; the caller's record is written only on a match, so a miss
  // leaves it unchanged.
  for (std::uint32_t index = 0; Read(index, &stored); ++index) {
    if (stored.ObjectId() == id) {
      *record = stored;
      return true;
    }
  }
  return false;
}

}  // namespace plx
