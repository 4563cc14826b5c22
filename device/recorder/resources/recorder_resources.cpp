#include "recorder/resources/recorder_resources.h"

#include "common/app_name.h"
#include "recorder/resources/home_resources.h"
#include "recorder/resources/keypad_bitmaps.h"

namespace plx {

Resources RecorderResources() {
  Resources resources;
  resources.programName = kRecorderName;
  AddSplashResources(resources);
  AddHomeResources(resources);
  AddKeypadBitmaps(resources);
  return resources;
}

}  // namespace plx
