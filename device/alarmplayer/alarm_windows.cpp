// Provisional bodies so the program links while the windows are being built.
#include "alarmplayer/alarm_windows.h"

namespace plx {

int ShowPlaybackWindow(Platform&, const AlarmWindowHooks&) { return 0; }
int ShowMainWindow(Platform&, const AlarmWindowHooks&) { return 0; }

}  // namespace plx
