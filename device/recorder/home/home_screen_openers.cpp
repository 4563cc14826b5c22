/*
 * Gives the home screen the functions that open its record screen and file dialogs, so that it
 * needs to know none of them. Each hook builds its setup or context at the moment of opening and
 * then hands control to the dialog. The hooks keep references to the platform and, for the record
 * screen, the application, and receive the home screen as an argument on each call.
 */
#include "recorder/home/home_screen_openers.h"

#include "recorder/alarms/alarm_status_text.h"
#include "recorder/home/file_dialogs.h"
#include "recorder/home/filename_template.h"
#include "recorder/home/home_screen.h"
#include "recorder/recordscreen/record_screen_dialog.h"
#include "recorder/resources/keypad_bitmaps.h"
#include "recorder/shell/recorder_app.h"

namespace plx {

void ConnectHomeScreens(Platform& platform, RecorderApp& app, HomeScreen& home) {
  home.hooks.runRecordScreen = [&platform, &app](HomeScreen& screen, const std::u16string& title,
                                                 AlarmRecord*) {
    // Built anew for each opening, so the icons and the device are those the application has at
    // that moment. The alarm record passed to the hook is not used.
    RecordScreenSetup setup;
    setup.settings = &app.settings();
    setup.buttons = &app.buttons();
    setup.icons = app.icons();
    setup.device = app.device();
    setup.locationLabel = title;
    // Runs when the record screen asks for a name, not when it opens, so the template is expanded
    // with the clock's time at that point.
    setup.newFileName = [&platform, &app] {
      return ExpandFilenameTemplate(app.settings().filenameTemplate, *platform.clock);
    };
    // Looks the recording up by name alone in the home list; the first argument is ignored. The
    // captured screen must outlive the dialog, which holds here because the dialog ends before the
    // hook returns.
    setup.alarmStatus = [&platform, &screen](const std::u16string&, const std::u16string& name) {
      return AlarmStatusText(screen.list().EntryForName(name), *platform.clock);
    };
    RecordScreenDialog dialog(platform, setup);
    return dialog.DoModal(&screen);
  };

  // The file dialogs are shown over the home window; help comes with its own screen.
  auto context = [&platform](HomeScreen& screen) {
    FileDialogContext c;
    c.fs = platform.fs;
    c.messageBoxes = platform.messageBoxes;
    c.shell = platform.shell;
    c.home = &screen;
    c.keypadHeight = kKeypadHeight;
    return c;
  };
  // context is captured by value because it is a local of this function, and the hooks run long
  // after it has returned.
  home.hooks.runRename = [&platform, context](HomeScreen& screen, const std::u16string& folder,
                                              const std::u16string& oldName, std::u16string* name) {
    return RunRenameDialog(*platform.ui, context(screen), folder, oldName, name);
  };
  home.hooks.runMoveFile = [&platform, context](HomeScreen& screen, const std::u16string& folder,
                                                const std::u16string& fileName,
                                                std::u16string* destination) {
    return RunMoveFileDialog(*platform.ui, context(screen), folder, fileName, destination);
  };
  home.hooks.runCreateFolder = [&platform, context](HomeScreen& screen,
                                                    const std::u16string& folder) {
    return RunCreateFolderDialog(*platform.ui, context(screen), folder);
  };
  home.hooks.runFileInformation = [&platform, context](HomeScreen& screen,
                                                       const std::u16string& folder,
                                                       const std::u16string& fileName) {
    RunFileInformationDialog(*platform.ui, context(screen), folder, fileName);
  };
}

}  // namespace plx
