// The alarm player's two windows, as the program's start-up opens them.
#pragma once

#include <functional>

#include "platform/context.h"

namespace plx {

// hooks the start-up gives the windows
struct AlarmWindowHooks {
  std::function<void()> rescheduleAlarms;  // RescheduleAlarms of the start-up
};
// Modal; the playback window for an alarm start, and from the main window on 1035.
int ShowPlaybackWindow(WindowPlatform& platform, const AlarmWindowHooks& hooks);
// Modal; the main window for a user start.
int ShowMainWindow(WindowPlatform& platform, const AlarmWindowHooks& hooks);

}  // namespace plx
