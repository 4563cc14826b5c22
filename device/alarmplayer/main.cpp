// PlxAlarm: the alarm player. The device starts it when an alarm's notification comes due
// ("AppRunToHandleNotification"), after a change of the clock or the time zone, or the
// user does; it plays the due alarm, re-registers the notification, or shows the alarms.
#include "alarmplayer/alarm_player_host.h"
#include "alarmplayer/alarm_player_resources.h"
#include "alarmplayer/alarm_player_start.h"
#include "common/app_name.h"
#include "platform/context.h"
#include "platform/device.h"
#include "platform/program_start.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  using namespace plx;
  WindowProgram program;
  program.name = kAlarmPlayerName;
  program.needsDaemon = true;
  program.resources = [](const DeviceInfo& screen) {
    return AlarmPlayerResources(screen.screenWidth, screen.screenHeight);
  };
  program.runWithCommandLine = [](Device&, WindowPlatform& platform,
                                  const std::u16string& commandLine) {
    DeviceAlarmPlayerHost host(platform);
    RunAlarmPlayerStart(commandLine, host);
  };
  return RunWindowProgram(argc, argv, program);
}
