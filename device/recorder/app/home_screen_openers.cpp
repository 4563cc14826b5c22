#include "recorder/app/home_screen_openers.h"

#include "platform/text.h"
#include "recorder/alarms/alarm_set_screens.h"
#include "recorder/alarms/alarm_status_text.h"
#include "recorder/app/recorder_app.h"
#include "recorder/home/file_dialogs.h"
#include "recorder/home/home_screen.h"
#include "recorder/recordscreen/record_screen_dialog.h"
#include "recorder/resources/keypad_bitmaps.h"
#include "recorder/shell/filename_template.h"

namespace plx {
namespace {

// The file dialogs shown over owner; help comes with its own screen.
FileDialogContext DialogContext(const Platform& platform, Window& owner) {
  FileDialogContext c;
  c.fs = platform.fs;
  c.messageBoxes = platform.messageBoxes;
  c.shell = platform.shell;
  c.home = &owner;
  c.keypadHeight = kKeypadHeight;
  return c;
}

// The list entry of a recording renamed on the record/playback screen takes its new name,
// and a stored alarm is written with it, so that the refill after the screen keeps it.
void FollowRename(HomeScreen& home, const std::u16string& folder, const std::u16string& oldName,
                  const std::u16string& newName) {
  AlarmRecord* entry = home.list().EntryForName(oldName);
  if (entry == nullptr || entry->isFolder || !EqualIgnoringCase(entry->folderPath, folder)) return;
  entry->fileName = newName;
  if (entry->ObjectId() != 0) home.alarms().Write(entry);
}

// The Alarm Set screen over owner, with the run's settings. Its tutorial button opens
// nothing until the tutorial screen exists.
AlarmSetContext AlarmSetOver(RecorderApp& app, Window& owner) {
  AlarmSetContext c;
  c.settings = &app.settings();
  c.owner = &owner;
  return c;
}

}  // namespace

void ConnectRecordScreenFileDialogs(Platform& platform, RecordScreenSetup& setup) {
  setup.renameFile = [&platform](Window& screen, const std::u16string& folder,
                                 const std::u16string& name) {
    std::u16string renamed = name;
    RunRenameDialog(*platform.ui, DialogContext(platform, screen), folder, name, &renamed);
    return renamed;
  };
  setup.showFileInformation = [&platform](Window& screen, const std::u16string& folder,
                                          const std::u16string& name) {
    RunFileInformationDialog(*platform.ui, DialogContext(platform, screen), folder, name);
  };
}

void ConnectHomeScreens(Platform& platform, RecorderApp& app, HomeScreen& home) {
  home.hooks.runRecordScreen = [&platform, &app](HomeScreen& screen, const std::u16string& title,
                                                 AlarmRecord* entry) {
    RecordScreenSetup setup;
    setup.settings = &app.settings();
    setup.buttons = &app.buttons();
    setup.icons = app.icons();
    setup.device = app.device();
    setup.locationLabel = title;
    setup.listEntry = entry;
    setup.homeWindow = screen.handle();
    setup.alarmStatus = [&platform, &screen](const std::u16string&, const std::u16string& name) {
      return AlarmStatusText(screen.list().EntryForName(name), *platform.clock);
    };
    ConnectRecordScreenFileDialogs(platform, setup);
    setup.fileRenamed = [&screen](const std::u16string& folder, const std::u16string& oldName,
                                  const std::u16string& newName) {
      FollowRename(screen, folder, oldName, newName);
    };
    RecordScreenDialog dialog(platform, screen.session(), setup);
    const int result = dialog.DoModal(&screen);
    // The screen ends itself with its result (Cancel: the card it recorded on went away).
    // When the program was ended under it, its loop gives Cancel too, but nothing
    // happened that the home screen must follow: the storage location stays.
    return dialog.controller().closed() ? result : kIdOk;
  };

  // The file dialogs are shown over the home window.
  auto context = [&platform](HomeScreen& screen) { return DialogContext(platform, screen); };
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
  home.hooks.runAlarmSet = [&platform, &app](HomeScreen& screen, AlarmRecord& entry) {
    return ShowAlarmSet(platform, AlarmSetOver(app, screen), entry);
  };
}

}  // namespace plx
