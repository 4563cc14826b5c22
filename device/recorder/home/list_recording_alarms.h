// The alarms of the recording list's entries as the file operations change them: a
// renamed or moved recording's stored alarm is written with its new name or folder; a
// deleted recording's stored alarm is dropped, and the next alarm scheduled.
// User-interface thread.
#pragma once

#include "common/alarm_database.h"
#include "common/preferences_record.h"
#include "platform/context.h"
#include "recorder/home/recording_alarms.h"
#include "recorder/home/recording_list.h"

namespace plx {

class ListRecordingAlarms : public RecordingAlarms {
 public:
  // list is the home screen's list, alarms the open "AudioAlarms", settings the settings
  // record holding the notification handle. All outlive this object.
  ListRecordingAlarms(const Platform& platform, RecordingList* list, AlarmDatabase* alarms,
                      PreferencesRecord* settings);

  bool FollowRename(int row, const std::u16string& fileName) override;
  bool FollowMove(int row, const std::u16string& folder) override;
  void DropAlarm(int row) override;
  void Reschedule() override;

 private:
  // The entry of row, or null.
  AlarmRecord* Entry(int row);

  const Platform& platform_;
  RecordingList* list_;
  AlarmDatabase* alarms_;
  PreferencesRecord* settings_;
};

}  // namespace plx
