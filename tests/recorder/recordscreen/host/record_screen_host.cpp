// Opens the record/playback screen on its own, on a device folder, as the home screen
// would (with its Rename and File Information screens): the tests drive it with the window layer's
// script (--script) and take its screenshots there.
//
//   record_screen_host --device DIR --mode idle|record|playback --file NAME
//                      [--existing] [--recplus N] [--card] [--script FILE]
//
// The recording lives in "\Parlivox Pers\Record\" (with --card on the card "\SD Card").
// Prints the dialog's result and the recording's name when the screen closes.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/preferences_record.h"
#include "platform/device.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "recorder/app/home_screen_openers.h"
#include "recorder/home/file_dialog_templates.h"
#include "recorder/recordscreen/record_screen_dialog.h"
#include "recorder/resources/keypad_icon_art.h"
#include "recorder/resources/record_screen_resources.h"
#include "recorder/shell/default_assignments.h"
#include "recorder/shell/recorder_session.h"

namespace {

using namespace plx;

// Removes the named option from argv, together with its value, by moving the later entries left
// and lowering argc, so the next call and WindowSystem::Start see just what is left. An option
// that stands last or is followed by another "--" word counts as a flag and gives "1": in "--card
// --mode idle", --card takes one entry and --mode takes two. When the name is absent, the fallback
// comes back and argv stays as it was.
std::string TakeOption(int& argc, char** argv, const char* name, const char* fallback) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], name) != 0) continue;
    bool flag = i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0;
    std::string value = flag ? "1" : argv[i + 1];
    int taken = flag ? 1 : 2;
    for (int j = i; j + taken < argc; ++j) argv[j] = argv[j + taken];
    argc -= taken;
    return value;
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = TakeDeviceArgument(argc, argv);
  std::string mode = TakeOption(argc, argv, "--mode", "idle");
  std::string file = TakeOption(argc, argv, "--file", "0314 0926 53.WAV");
  bool existing = TakeOption(argc, argv, "--existing", "") == "1";
  // The default follows --existing, so that option has to be read first. Text that does not start
  // with a number makes std::stoi throw.
  int recPlus = std::stoi(TakeOption(argc, argv, "--recplus", existing ? "1" : "0"));
  bool card = TakeOption(argc, argv, "--card", "") == "1";

  std::string error;
  auto device = Device::Open(dir, &error);
  if (!device) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // The window system takes its screen size, configuration and run folder from the opened device.
  // Attach then gives the platform that the rest of main uses in place of device->platform().
  WindowSystemOptions options;
  options.screen = *device->platform().info;
  options.programName = u"Parlivox";
  options.config = &device->config();
  options.runDir = device->paths().run;
  auto system = WindowSystem::Start(argc, argv, options);
  WindowPlatform platform = system->Attach(device->platform());

  Resources resources;
  resources.programName = u"Parlivox";
  AddRecordScreenResources(resources, platform.info->screenWidth, platform.info->screenHeight);
  for (DialogTemplate& dialog : FileDialogTemplates(*platform.info)) {
    resources.dialogs.push_back(std::move(dialog));
  }
  // The UI gets the address of this local, so both sets of templates are added beforehand and
  // resources must outlive the dialog.
  system->ui().SetResources(&resources);

  PreferencesRecord settings(platform.info->screenWidth);
  settings.beepOnRec = true;
  DeviceProfile profile = DetectDeviceProfile(platform);
  ButtonRecords buttons;
  // The cast relies on the screen modes being numbered from 0 to kScreenModeCount - 1.
  for (int m = 0; m < kScreenModeCount; ++m) {
    ApplyDefaultAssignments(buttons[m], static_cast<ScreenMode>(m), profile);
  }
  std::vector<KeypadIconEntry> icons = DrawKeypadIcons();

  std::u16string folder =
      card ? u"\\SD Card\\Parlivox Pers\\Record\\" : u"\\Parlivox Pers\\Record\\";
  // The parent comes first because the Record folder lies inside it. Neither result is looked at.
  platform.fs->CreateDirectory(card ? u"\\SD Card\\Parlivox Pers" : u"\\Parlivox Pers");
  platform.fs->CreateDirectory(folder);
  RecorderSession session;
  ActiveRecordingValues& recording = session.activeRecording;
  recording.folderPath = folder;
  // The file name goes into the one field that matches this flag, and the other name field is left
  // alone.
  recording.opensExisting = existing;
  (existing ? recording.existingFileName : recording.newFileName) = W(file);
  recording.recPlusState = recPlus;
  // Text other than "record" and "playback", a misspelling included, means Idle.
  recording.mode = mode == "record"     ? ScreenMode::Record
                   : mode == "playback" ? ScreenMode::Playback
                                        : ScreenMode::Idle;

  // The setup points at settings and buttons instead of holding them, so they have to stay in
  // place while the dialog runs.
  RecordScreenSetup setup;
  setup.settings = &settings;
  setup.buttons = &buttons;
  setup.icons = icons;
  setup.device = profile;
  setup.locationLabel = card ? u"SDCard \\ Record" : u"Int Mem \\ Record";
  ConnectRecordScreenFileDialogs(platform, setup);
  int result = 0;
  std::u16string name;
  {
    // The name is copied out while the dialog, and with it the controller, still exists. The
    // volume and mode printed below live outside the dialog and are read after it is gone.
    RecordScreenDialog dialog(platform, session, setup);
    result = dialog.DoModal();
    name = dialog.controller().currentFileName();
  }
  std::printf("result %d name %s volume %s mode %d\n", result, N(name).c_str(),
              N(settings.playVolume).c_str(), static_cast<int>(recording.mode));
  return 0;
}
