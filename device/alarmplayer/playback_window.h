// The playback window for a caller that needs to reach it while it runs: the main
// window, which passes on the recorder's answer addressed to the first "PlxAlarm" window.
#pragma once

#include "alarmplayer/alarm_windows.h"
#include "platform/window_handle.h"

namespace plx {

// ShowPlaybackWindow, with *shown holding the window's handle while it is open (0 after).
int RunPlaybackWindow(WindowPlatform& platform, const AlarmWindowHooks& hooks, WindowHandle* shown);

}  // namespace plx
