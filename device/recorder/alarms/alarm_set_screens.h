// The Alarm Set screen and the Set Alarm Time and Alarm Date screens it opens, on the
// window layer; what they decide is alarm_set_logic.h's. Their templates are
// alarm_set_templates.h's and must be among the program's resources. The home screen and
// the record/playback screen open the Alarm Set screen. User-interface thread.
#pragma once

#include <functional>

#include "common/alarm_record.h"
#include "common/preferences_record.h"
#include "platform/context.h"
#include "platform/ui.h"
#include "recorder/alarms/alarm_set_logic.h"

namespace plx {

struct AlarmSetContext {
  // The defaults of the three check boxes, which Set Alarm also changes.
  PreferencesRecord* settings = nullptr;
  // The window the screen is shown over.
  Window* owner = nullptr;
  // The tutorial screen, for the image button at the top right. Nothing opens while it
  // is empty.
  std::function<void()> showTutorial;
};

// Runs the Alarm Set screen on record: kAlarmSetDone (the record holds the new time,
// options and pending; the settings the options), kAlarmDeleted or kAlarmSetCancelled
// (the record unchanged); 0 when the screen could not be shown. A screen ended from
// outside (the program quitting under it) counts as cancelled.
int ShowAlarmSet(const WindowPlatform& platform, const AlarmSetContext& context,
                 AlarmRecord& record);

// The Set Alarm Time screen on time's face, over owner; true on OK (time holds the
// chosen face), false on Cancel.
bool ShowAlarmTime(const WindowPlatform& platform, Window* owner, AlarmTimeLogic* time);

// The Alarm Date screen from date's day, over owner; on OK (or "Today") true, with date's
// year, month and day replaced, the rest as it was.
bool ShowAlarmDate(const WindowPlatform& platform, Window* owner, SystemTime* date);

}  // namespace plx
