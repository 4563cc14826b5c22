/*
 * Carries out the alarm player's start-up steps by passing them on to the platform; the order of
 * the steps is the caller's. The start mutex is kept as a member, so it lasts as long as the host,
 * and both windows get the same hooks to reschedule alarms.
 */
#include "alarmplayer/alarm_player_host.h"

#include <chrono>
#include <thread>

#include "alarmplayer/alarm_reschedule.h"
#include "alarmplayer/running_copy.h"
#include "platform/shell.h"
#include "platform/ui_window.h"

namespace plx {

DeviceAlarmPlayerHost::DeviceAlarmPlayerHost(WindowPlatform& platform) : platform_(platform) {
  // The hook holds this, so the host must outlive the windows that use it.
  hooks_.rescheduleAlarms = [this] { plx::RescheduleAlarms(platform_); };
}

bool DeviceAlarmPlayerHost::CreateStartMutex() {
  startMutex_ = platform_.processes->CreateNamedMutex(kStartMutexName, false, nullptr, nullptr);
  return startMutex_ != nullptr;
}

// The plx:: is needed: without it the name finds this member, which takes no argument.
void DeviceAlarmPlayerHost::RescheduleAlarms() { plx::RescheduleAlarms(platform_); }

WindowHandle DeviceAlarmPlayerHost::LookForRunningCopy() {
  Processes& processes = *platform_.processes;
  return FindRunningCopyIn(processes.ListTopLevelWindows(), processes.CurrentProgramFile());
}

void DeviceAlarmPlayerHost::PauseBeforeNextLook() {
  Processes& processes = *platform_.processes;
  processes.SetCurrentThreadPriority(ThreadPriority::kLowest);
  std::this_thread::sleep_for(std::chrono::milliseconds(kRunningCopyPauseMs));
  processes.SetCurrentThreadPriority(ThreadPriority::kNormal);
}

void DeviceAlarmPlayerHost::SwitchDisplayOn() { platform_.shell->SwitchDisplayOn(); }

void DeviceAlarmPlayerHost::PostPlayDueAlarm(WindowHandle runningCopy) {
  platform_.ui->PostMessage(runningCopy, kMsgPlayDueAlarm, kPlayDueAlarmW, 0);
}

void DeviceAlarmPlayerHost::ShowPlaybackWindow() { plx::ShowPlaybackWindow(platform_, hooks_); }

void DeviceAlarmPlayerHost::ShowMainWindow() { plx::ShowMainWindow(platform_, hooks_); }

}  // namespace plx
