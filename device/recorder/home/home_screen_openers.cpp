#include "recorder/home/home_screen_openers.h"

#include "recorder/alarms/alarm_status_text.h"
#include "recorder/home/filename_template.h"
#include "recorder/home/home_screen.h"
#include "recorder/recordscreen/record_screen_dialog.h"
#include "recorder/shell/recorder_app.h"

namespace plx {

void ConnectHomeScreens(Platform& platform, RecorderApp& app, HomeScreen& home) {
  home.hooks.runRecordScreen = [&platform, &app](HomeScreen& screen, const std::u16string& title,
                                                 AlarmRecord*) {
    RecordScreenSetup setup;
    setup.settings = &app.settings();
    setup.buttons = &app.buttons();
    setup.icons = app.icons();
    setup.device = app.device();
    setup.locationLabel = title;
    setup.newFileName = [&platform, &app] {
      return ExpandFilenameTemplate(app.settings().filenameTemplate, *platform.clock);
    };
    setup.alarmStatus = [&platform, &screen](const std::u16string&, const std::u16string& name) {
      return AlarmStatusText(screen.list().EntryForName(name), *platform.clock);
    };
    RecordScreenDialog dialog(platform, setup);
    return dialog.DoModal(&screen);
  };
}

}  // namespace plx
