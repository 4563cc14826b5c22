// The four button records in the property database "ButtonSetup": one database record per
// mode, opened and closed around each load and save.
#pragma once

#include <memory>

#include "common/property_database.h"
#include "recorder/shell/button_assignments.h"
#include "recorder/shell/device_profile.h"

namespace plx {

inline constexpr char16_t kButtonSetupDatabaseName[] = u"ButtonSetup";

// "ButtonSetup": no sort order, 16 properties a record.
class ButtonSetupDatabase : public PropertyDatabase {
 public:
  explicit ButtonSetupDatabase(const Platform& platform);
  std::unique_ptr<DatabaseRecord> NewRecord() override;
};

// Fills the four records from the database, creating it when missing. Records are read
// from the first on until a read fails; each whose mode is 0 to 3 replaces that mode's
// record (a later one of the same mode wins), others are skipped. Every mode not found
// becomes a fresh record (object id 0) with the device's defaults.
void LoadButtonAssignments(const Platform& platform, const DeviceProfile& device,
                           ButtonRecords& records);

// Writes all four records, Home to Playback, each taking the object id its write returns;
// then flushes and closes. False when the database cannot be opened or a write fails.
bool SaveButtonAssignments(const Platform& platform, ButtonRecords& records);

}  // namespace plx
