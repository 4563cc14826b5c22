// A device for alarm tests: the object store and the notifications on one temporary
// objectstore.db, a clock set to 08:00 on 14 March 2009, message boxes that record, the
// open "AudioAlarms" and the recorder's settings record.
#pragma once

#include <memory>
#include <string>

#include "common/alarm_database.h"
#include "common/preferences_record.h"
#include "fake_clock.h"
#include "platform/notify.h"
#include "platform/store.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace plx {

inline SystemTime TimeOfDay(int hour, int minute) {
  SystemTime t;
  t.year = 2009;
  t.month = 3;
  t.day = 14;
  t.hour = static_cast<std::uint16_t>(hour);
  t.minute = static_cast<std::uint16_t>(minute);
  return t;
}
inline FileTime At(int hour, int minute) { return SystemTimeToFileTime(TimeOfDay(hour, minute)); }

inline constexpr char16_t kShownFolder[] = u"\\Parlivox Pers\\Record\\";

struct AlarmDevice {
  testing::TempDir dir;
  std::string path = dir / "objectstore.db";
  std::unique_ptr<ObjectStore> store = OpenObjectStore(path, nullptr, nullptr);
  std::unique_ptr<Notifications> notifications = OpenNotifications(path);
  testing::FakeClock clock{TimeOfDay(8, 0)};
  testing::RecordingMessageBoxes boxes;
  testing::TestPlatform platformFakes;
  Platform& platform = platformFakes.platform;
  AlarmDatabase alarms{platform};
  PreferencesRecord settings;
  RecordList list;  // the home screen's entries for kShownFolder

  AlarmDevice() {
    platform.store = *store;
    platform.notifications = *notifications;
    platform.clock = clock;
    platform.messageBoxes = boxes;
    alarms.Open(true, 0);
  }

  // A stored pending alarm on a recording, listed when its folder is the shown one.
  AlarmRecord* AddAlarm(const std::u16string& name, FileTime time,
                        const std::u16string& folder = kShownFolder) {
    auto record = std::make_unique<AlarmRecord>();
    record->fileName = name;
    record->folderPath = folder;
    record->alarmTime = time;
    record->pending = true;
    alarms.Write(record.get());
    AlarmRecord* added = record.get();
    if (folder == kShownFolder) {
      list.Append(std::move(record));
      return added;
    }
    return nullptr;
  }
  AlarmRecord* Entry(std::size_t index) { return AsAlarm(list[index]); }

  // What the store holds for the recording name, as the alarm player would read it.
  std::unique_ptr<AlarmRecord> Stored(const std::u16string& name) {
    RecordList all;
    alarms.ReadAll(&all);
    for (DatabaseRecord* entry : all)
      if (AsAlarm(entry)->fileName == name) return std::make_unique<AlarmRecord>(*AsAlarm(entry));
    return nullptr;
  }
};

}  // namespace plx
