/*
 * Moves the button records between memory and the property database. Loading files each stored
 * record under its own mode number and then gives the modes that were not found their defaults;
 * saving writes the records as they stand.
 */
#include "recorder/shell/button_assignments_store.h"

#include <array>

#include "recorder/shell/default_assignments.h"

namespace plx {

ButtonSetupDatabase::ButtonSetupDatabase(const Platform& platform)
    : PropertyDatabase(platform, kButtonSetupDatabaseName, {}, kButtonSetupPropertyCount) {}

std::unique_ptr<DatabaseRecord> ButtonSetupDatabase::NewRecord() {
  return std::make_unique<ButtonAssignments>();
}

void LoadButtonAssignments(const Platform& platform, const DeviceProfile& device,
                           ButtonRecords& records) {
  ButtonSetupDatabase database(platform);
  database.Open(true, 0);
  std::array<bool, kScreenModeCount> found{};
  for (std::uint32_t index = 0;; ++index) {
    ButtonAssignments read;
    if (!database.Read(index, &read)) break;
    // The stored mode is used as an index into both arrays, so a number out of range has to be
    // dropped first.
    if (!IsScreenMode(read.mode)) continue;
    records[read.mode] = read;
    found[read.mode] = true;
  }
  for (int mode = 0; mode < kScreenModeCount; ++mode) {
    if (found[mode]) continue;
    records[mode] = ButtonAssignments();
    ApplyDefaultAssignments(records[mode], static_cast<ScreenMode>(mode), device);
  }
  database.Close();
}

bool SaveButtonAssignments(const Platform& platform, ButtonRecords& records) {
  ButtonSetupDatabase database(platform);
  if (!database.Open(true, 0)) return false;
  bool written = true;
  for (ButtonAssignments& record : records) {
    // A failed write does not end the loop, so the remaining modes are still stored.
    if (!database.Write(&record)) written = false;
  }
  // Close stands to the left of && so that it runs even after a failed write.
  return database.Close() && written;
}

}  // namespace plx
