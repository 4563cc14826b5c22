// The alarm player's start-up steps on the device's platform.
#pragma once

#include <memory>

#include "alarmplayer/alarm_player_start.h"
#include "alarmplayer/alarm_windows.h"
#include "platform/context.h"
#include "platform/process.h"

namespace plx {

class DeviceAlarmPlayerHost : public AlarmPlayerHost {
 public:
  // platform must outlive the host, which holds the start mutex while it lives.
  explicit DeviceAlarmPlayerHost(WindowPlatform& platform);

  bool CreateStartMutex() override;
  void RescheduleAlarms() override;
  WindowHandle LookForRunningCopy() override;
  void PauseBeforeNextLook() override;
  void SwitchDisplayOn() override;
  void PostPlayDueAlarm(WindowHandle runningCopy) override;
  void ShowPlaybackWindow() override;
  void ShowMainWindow() override;

 private:
  WindowPlatform& platform_;
  AlarmWindowHooks hooks_;
  std::unique_ptr<NamedMutex> startMutex_;
};

}  // namespace plx
