// The alarm player's start-up: why the device started it (its command line), the hand-over
// of a due alarm to a copy that already runs, and which window this copy shows.
//
// The decisions are RunAlarmPlayerStart's, over AlarmPlayerHost, which does each step on
// the device (alarm_player_host.h) or, in tests, notes it.
#pragma once

#include <cstdint>
#include <string_view>

#include "alarmplayer/alarm_player_ids.h"
#include "platform/window_handle.h"

namespace plx {

// Searched for in the command line in this order; anything else is a start by the user.
inline constexpr char16_t kAppRunAfterTzChange[] = u"AppRunAfterTzChange";
inline constexpr char16_t kAppRunAfterTimeChange[] = u"AppRunAfterTimeChange";
// (kAppRunToHandleNotification, notify.h: a due alarm.)

enum class StartReason { kTimeZoneChange, kTimeChange, kAlarm, kUser };
StartReason StartReasonOf(std::u16string_view commandLine);

// Posted (1, 0) to a running copy's window as kMsgPlayDueAlarm (alarm_player_ids.h): play
// the due alarm now.
inline constexpr std::uintptr_t kPlayDueAlarmW = 1;
// How often the start looks for a running copy, and how long it gives way between looks.
inline constexpr int kRunningCopyLooks = 3;
inline constexpr std::uint32_t kRunningCopyPauseMs = 100;
// The mutex every start creates, owned by none.
inline constexpr char16_t kStartMutexName[] = u"ParlivoxMutex";

class AlarmPlayerHost {
 public:
  virtual ~AlarmPlayerHost() = default;
  // Creates kStartMutexName without owning it and keeps it for the program's run; false
  // when the platform refused.
  virtual bool CreateStartMutex() = 0;
  virtual void RescheduleAlarms() = 0;
  // One look at the device's top-level windows; the running copy's window, or 0.
  virtual WindowHandle LookForRunningCopy() = 0;
  // Between two looks: the thread at the lowest priority sleeps kRunningCopyPauseMs, then
  // takes its own priority again.
  virtual void PauseBeforeNextLook() = 0;
  virtual void SwitchDisplayOn() = 0;
  virtual void PostPlayDueAlarm(WindowHandle runningCopy) = 0;
  // Modal; they return when the window has closed.
  virtual void ShowPlaybackWindow() = 0;
  virtual void ShowMainWindow() = 0;
};

enum class StartOutcome {
  kRescheduled,        // a clock or time-zone change: the notification is registered again
  kLeftToRunningCopy,  // another copy runs (and was handed the alarm, for an alarm start)
  kPlaybackWindow,     // the alarm was shown and has closed
  kMainWindow,         // the main window was shown and has closed
};

// The start-up of one copy, from its command line, up to the end of the program.
StartOutcome RunAlarmPlayerStart(std::u16string_view commandLine, AlarmPlayerHost& host);

}  // namespace plx
