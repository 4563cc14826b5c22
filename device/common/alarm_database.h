// "AudioAlarms": one record per alarm, sorted by alarm time (property 0, ascending), so
// reading all records gives them in the order they go off. The recorder opens it creating
// it when missing, with its home window for change messages; the alarm player opens it
// without creating it.
#pragma once

#include "common/alarm_record.h"
#include "common/property_database.h"

namespace plx {

inline constexpr char16_t kAlarmDatabaseName[] = u"AudioAlarms";

class AlarmDatabase : public PropertyDatabase {
 public:
  explicit AlarmDatabase(const Platform& platform);
  std::unique_ptr<DatabaseRecord> NewRecord() override;

  // Reads the stored records one by one from the first until the one with object id id,
  // into record. False when there is none (or the database is not open).
  bool FindById(plx::ObjectId id, AlarmRecord* record);
};

}  // namespace plx
