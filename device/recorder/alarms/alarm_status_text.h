// The alarm line of the record/playback screen.
#pragma once

#include <string>

#include "common/alarm_record.h"
#include "platform/system.h"

namespace plx {

// "Alarm Off" without a record or alarm time, "Alarm Passed" once now is later than the
// alarm, else "Alarm at HH:MM:SS, MM/DD/YYYY" (24-hour clock).
std::u16string AlarmStatusText(const AlarmRecord* record, const Clock& clock);

}  // namespace plx
