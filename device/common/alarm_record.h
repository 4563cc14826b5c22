// One alarm on one recording, stored in "AudioAlarms" (8 properties, fixed layout shared
// with the alarm player). The home screen's recording list keeps one such record for
// every listed file and folder; only files that have, or had, an alarm are stored.
#pragma once

#include <cstdint>
#include <string>

#include "common/database_record.h"

namespace plx {

inline constexpr std::uint32_t kAlarmPropertyCount = 8;

class AlarmRecord : public DatabaseRecord {
 public:
  // Fills the stored fields by position: the n-th property fills field n when its type is
  // the field's. isFolder is left as it is.
  void FromProperties(const std::vector<PropertyValue>& properties, plx::ObjectId id) override;
  std::vector<PropertyValue> ToProperties() const override;

  // Takes the stored fields and the object id of other; memory-only fields stay.
  void CopyStored(const AlarmRecord& other);
  // No alarm any more: alarmTime 0 and the five flags false; names and id stay.
  void ClearAlarm();

  FileTime alarmTime = 0;        // 0: local wall-clock time of the alarm, 0 for none
  std::u16string fileName;       // 1: the recording's name, without folder
  std::u16string folderPath;     // 2: its folder, ending in a backslash
  bool systemSound = false;      // 3
  bool vibrate = false;          // 4
  bool askBeforePlay = false;    // 5
  bool pending = false;          // 6: set and not gone off yet
  bool notificationSet = false;  // 7: the one registered notification is this alarm's
  bool isFolder = false;         // memory only: the list entry is a folder
};

// The record as an alarm, or null when it is of another kind.
inline AlarmRecord* AsAlarm(DatabaseRecord* record) { return dynamic_cast<AlarmRecord*>(record); }

}  // namespace plx
