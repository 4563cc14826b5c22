#include "alarmplayer/alarm_player_resources.h"

namespace plx {

Resources AlarmPlayerResources(int, int) {
  Resources resources;
  resources.programName = u"PlxAlarm";
  return resources;
}

}  // namespace plx
