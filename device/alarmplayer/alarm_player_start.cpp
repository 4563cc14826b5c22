/*
 * Sorts a start by its command line and carries out the matching branch, with the host doing each
 * step. A clock or time-zone change only reschedules the alarms and never looks for another copy.
 * For other starts a running copy takes precedence: this one hands over a due alarm and ends
 * without a window of its own.
 */
#include "alarmplayer/alarm_player_start.h"

#include "platform/notify.h"

namespace plx {
namespace {

bool Contains(std::u16string_view text, std::u16string_view word) {
  return text.find(word) != std::u16string_view::npos;
}

WindowHandle FindRunningCopy(AlarmPlayerHost& host) {
  // With kRunningCopyLooks at 3 there are three looks and two pauses, so about 200 ms pass before
  // the answer is 0.
  for (int look = 1;; ++look) {
    if (WindowHandle copy = host.LookForRunningCopy()) return copy;
    // A pause only between looks: after the last one nothing is waited for.
    if (look == kRunningCopyLooks) return 0;
    host.PauseBeforeNextLook();
  }
}

}  // namespace

StartReason StartReasonOf(std::u16string_view commandLine) {
  // A word counts wherever it stands in the line; if several are present, the first test that
  // matches decides.
  if (Contains(commandLine, kAppRunAfterTzChange)) return StartReason::kTimeZoneChange;
  if (Contains(commandLine, kAppRunAfterTimeChange)) return StartReason::kTimeChange;
  if (Contains(commandLine, kAppRunToHandleNotification)) return StartReason::kAlarm;
  return StartReason::kUser;
}

StartOutcome RunAlarmPlayerStart(std::u16string_view commandLine, AlarmPlayerHost& host) {
  const StartReason reason = StartReasonOf(commandLine);
  const bool alarm = reason == StartReason::kAlarm;
  // Without the mutex the start goes by its command line alone.
  if (host.CreateStartMutex()) {
    if (reason == StartReason::kTimeZoneChange || reason == StartReason::kTimeChange) {
      host.RescheduleAlarms();
      return StartOutcome::kRescheduled;
    }
    const WindowHandle runningCopy = FindRunningCopy(host);
    // Comes before the hand-over, so the display is on whether this copy or the running one plays
    // the alarm.
    if (alarm) host.SwitchDisplayOn();
    if (runningCopy) {
      if (alarm) host.PostPlayDueAlarm(runningCopy);
      return StartOutcome::kLeftToRunningCopy;
    }
  }
  if (alarm) {
    host.ShowPlaybackWindow();
    return StartOutcome::kPlaybackWindow;
  }
  host.ShowMainWindow();
  return StartOutcome::kMainWindow;
}

}  // namespace plx
