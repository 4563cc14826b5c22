/*
 * Collects the resources of all the recorder's screens into one new object. Helpers append to it
 * directly or return lists of dialog templates that are moved in, so the tables keep the order of
 * the calls. The screen's size goes to the parts that are laid out for it.
 */
#include "recorder/resources/recorder_resources.h"

#include "common/app_name.h"
#include "recorder/alarms/alarm_set_templates.h"
#include "recorder/home/file_dialog_templates.h"
#include "recorder/resources/help_resources.h"
#include "recorder/resources/home_resources.h"
#include "recorder/resources/keypad_bitmaps.h"
#include "recorder/resources/record_screen_resources.h"
#include "recorder/resources/settings_screen_resources.h"
#include "recorder/resources/system_information_resources.h"

namespace plx {

Resources RecorderResources(int screenWidth, int screenHeight) {
  Resources resources;
  resources.programName = kRecorderName;
  AddSplashResources(resources);
  AddHomeResources(resources);
  AddKeypadBitmaps(resources);
  AddRecordScreenResources(resources, screenWidth, screenHeight);
  AddSystemInformationResources(resources, screenWidth, screenHeight);
  // Some helpers take a DeviceInfo instead of two numbers; just its width and height are set here,
  // and the other fields keep their defaults.
  DeviceInfo screen;
  screen.screenWidth = screenWidth;
  screen.screenHeight = screenHeight;
  for (DialogTemplate& dialog : FileDialogTemplates(screen)) {
    resources.dialogs.push_back(std::move(dialog));
  }
  AddHelpResources(resources, screen);
  AddSettingsScreenResources(resources, screen);
  for (DialogTemplate& dialog : AlarmSetTemplates(screen)) {
    resources.dialogs.push_back(std::move(dialog));
  }
  return resources;
}

}  // namespace plx
