/*
 * Keeps the stored alarms in step with files that were renamed, moved or deleted. Each change
 * finds the row's entry by name, alters it in memory, and writes it only if it has an object id,
 * that is, if it is in the database.
 */
#include "recorder/home/list_recording_alarms.h"

#include "recorder/alarms/alarm_schedule.h"

namespace plx {

ListRecordingAlarms::ListRecordingAlarms(const Platform& platform, RecordingList* list,
                                         AlarmDatabase* alarms, PreferencesRecord* settings)
    : platform_(platform), list_(list), alarms_(alarms), settings_(settings) {}

AlarmRecord* ListRecordingAlarms::Entry(int row) {
  if (row < 0 || row >= static_cast<int>(list_->rows().size())) return nullptr;
  return list_->EntryForName(list_->rows()[row].name);
}

bool ListRecordingAlarms::FollowRename(int row, const std::u16string& fileName) {
  AlarmRecord* entry = Entry(row);
  // A row without an entry has no alarm to carry along, which counts as success.
  if (!entry) return true;
  entry->fileName = fileName;
  return entry->ObjectId() == 0 || alarms_->Write(entry);
}

bool ListRecordingAlarms::FollowMove(int row, const std::u16string& folder) {
  AlarmRecord* entry = Entry(row);
  // Folders are passed over here, whereas FollowRename renames their entries too.
  if (!entry || entry->isFolder) return true;
  entry->folderPath = folder;
  return entry->ObjectId() == 0 || alarms_->Write(entry);
}

void ListRecordingAlarms::DropAlarm(int row) {
  AlarmRecord* entry = Entry(row);
  // An entry with object id 0 was never stored, so there is nothing to drop.
  if (!entry || entry->isFolder || entry->ObjectId() == 0) return;
  DropAlarmOfMissingFile(platform_, list_->entries(), entry, *alarms_, *settings_);
}

void ListRecordingAlarms::Reschedule() {
  ScheduleNextAlarm(platform_, list_->entries(), *alarms_, *settings_);
}

}  // namespace plx
