#include "recorder/app/home_screen_openers.h"

#include <memory>

#include "platform/text.h"
#include "recorder/alarms/alarm_set_screens.h"
#include "recorder/alarms/alarm_status_text.h"
#include "recorder/app/recorder_app.h"
#include "recorder/help/help_screens.h"
#include "recorder/home/file_dialogs.h"
#include "recorder/home/home_screen.h"
#include "recorder/home/system_information_screen.h"
#include "recorder/recordscreen/record_screen_dialog.h"
#include "recorder/resources/keypad_bitmaps.h"
#include "recorder/shell/button_setup_dialog.h"
#include "recorder/shell/filename_template.h"
#include "recorder/shell/preferences_dialog.h"
#include "recorder/shell/settings_screen_ids.h"

namespace plx {
namespace {

// The file dialogs shown over owner; their Help opens the help over the dialog.
FileDialogContext DialogContext(const WindowPlatform& platform, Window& owner) {
  FileDialogContext c;
  c.showHelp = [&platform] { OpenHelp(platform); };
  c.fs = &platform.fs.get();
  c.messageBoxes = &platform.messageBoxes.get();
  c.shell = &platform.shell.get();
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

// What the Preferences and Button Setup screens open: the help screen, in the form the
// screen asks for, and the system information screen.
std::shared_ptr<SettingsScreenHooks> SettingsScreenOpeners(WindowPlatform& platform);

// The System Information screen's Help and About: the help viewer's screens.
OpenInformationScreen HelpScreensForSystemInformation(WindowPlatform& platform) {
  return [&platform](Window& over, InformationScreen which) {
    if (which == InformationScreen::kAbout) {
      OpenAbout(platform, &over);
    } else {
      OpenHelp(platform, HelpForm::kHelp, {}, &over);
    }
  };
}

std::shared_ptr<SettingsScreenHooks> SettingsScreenOpeners(WindowPlatform& platform) {
  auto hooks = std::make_shared<SettingsScreenHooks>();
  hooks->showHelp = [&platform](Window& over, int form) {
    const HelpForm shown =
        form == settings::kHelpFormFilenameTemplate ? HelpForm::kTemplateHelp : HelpForm::kHelp;
    OpenHelp(platform, shown, {}, &over);
  };
  hooks->showSystemInformation = [&platform](Window& over) {
    RunSystemInformation(platform, &over, HelpScreensForSystemInformation(platform));
  };
  return hooks;
}

// The Alarm Set screen over owner, with the run's settings; its tutorial button opens
// the help.
AlarmSetContext AlarmSetOver(WindowPlatform& platform, RecorderApp& app, Window& owner) {
  AlarmSetContext c;
  c.settings = &app.settings();
  c.owner = &owner;
  c.showTutorial = [&platform, &owner] { OpenHelp(platform, HelpForm::kHelp, {}, &owner); };
  return c;
}

}  // namespace

void ConnectRecordScreenFileDialogs(WindowPlatform& platform, RecordScreenSetup& setup) {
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

void ConnectHomeScreens(WindowPlatform& platform, RecorderApp& app, HomeScreen& home) {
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
    setup.showSystemInformation = [&platform](Window& over) {
      RunSystemInformation(platform, &over, HelpScreensForSystemInformation(platform));
    };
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

  home.hooks.runSystemInformation = [&platform](HomeScreen& screen) {
    RunSystemInformation(platform, &screen, HelpScreensForSystemInformation(platform));
  };
  const std::shared_ptr<SettingsScreenHooks> settingsHooks = SettingsScreenOpeners(platform);
  home.hooks.runPreferences = [&platform, &app, settingsHooks](HomeScreen& screen) {
    ShowPreferences(platform, &screen, app.settings(), *settingsHooks);
  };
  home.hooks.runButtonSetup = [&platform, &app, settingsHooks](HomeScreen& screen) {
    const bool hasPhone = platform.info->hasPhone;
    ShowButtonSetup(platform, &screen, app.buttons(), app.device(), hasPhone, *settingsHooks);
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
    return ShowAlarmSet(platform, AlarmSetOver(platform, app, screen), entry);
  };
}

}  // namespace plx
