// Parlivox: the dictation recorder. Opens the device (--device DIR, else PLX_DEVICE, else
// the default device), starts the window system and runs the recorder from its splash to
// the end of its home screen.
#include <cstdio>
#include <memory>
#include <string>

#include "common/app_name.h"
#include "platform/command_line.h"
#include "platform/context.h"
#include "platform/daemon.h"
#include "platform/device.h"
#include "platform/device_settings.h"
#include "platform/process.h"
#include "platform/start_failure.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "recorder/app/home_screen_openers.h"
#include "recorder/app/recorder_app.h"
#include "recorder/home/home_screen.h"
#include "recorder/resources/recorder_resources.h"

int main(int argc, char** argv) {
  using namespace plx;
  CommandLine line;
  std::string error;
  // A command line or a device that cannot be right starts nothing.
  if (!ParseCommandLine(argc, argv, ProgramKind::kWindows, &line, &error) ||
      !CheckDeviceFolder(line.device, &error)) {
    std::fprintf(stderr, "Parlivox: %s\n", error.c_str());
    return 2;
  }
  std::unique_ptr<Device> device = Device::Open(line.device, &error);
  if (!device) {
    ReportStartFailure(argc, argv, line, kRecorderName, error);
    return 1;
  }
  if (!EnsureDeviceDaemon(device->paths(), &error))
    std::fprintf(stderr, "Parlivox: %s\n", error.c_str());
  Platform& platform = device->platform();
  std::unique_ptr<Processes> processes = MakeDeviceProcesses(device->paths());
  platform.processes = processes.get();

  WindowSystemOptions options;
  options.screen = *platform.info;
  options.programName = kRecorderName;
  options.config = &device->config();
  options.runDir = device->paths().run;
  options.script = line.script;
  options.scale = line.scale;
  std::unique_ptr<WindowSystem> windows = WindowSystem::Start(argc, argv, options);
  windows->Attach(platform);
  const Resources resources =
      RecorderResources(platform.info->screenWidth, platform.info->screenHeight);
  windows->ui().SetResources(&resources);

  // A damaged object store was moved aside when the device opened: say so, then run on
  // the defaults of the new one.
  if (!device->storeRecovery().empty()) {
    platform.messageBoxes->Show(0, W(device->storeRecovery()), u"", kMbOk | kMbIconWarning);
  }

  {
    RecorderApp app(platform);
    app.configureHome = [&](HomeScreen& home) { ConnectHomeScreens(platform, app, home); };
    app.InitInstance();
  }
  windows->ui().SetResources(nullptr);
  return 0;
}
