// Flashgauge: the storage card speed tester. Opens the device (--device DIR, else
// PLX_DEVICE, else the default device) and runs the main screen until its "Done".
#include <cstdio>
#include <string>

#include "flashgauge/main_screen.h"
#include "flashgauge/resources.h"
#include "platform/command_line.h"
#include "platform/context.h"
#include "platform/device.h"
#include "platform/device_settings.h"
#include "platform/start_failure.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
  using namespace plx;
  CommandLine line;
  std::string error;
  // A command line or a device that cannot be right starts nothing.
  if (!ParseCommandLine(argc, argv, ProgramKind::kWindows, &line, &error) ||
      !CheckDeviceFolder(line.device, &error)) {
    std::fprintf(stderr, "Flashgauge: %s\n", error.c_str());
    return 2;
  }
  std::unique_ptr<Device> device = Device::Open(line.device, &error);
  if (!device) {
    ReportStartFailure(argc, argv, line, u"Flashgauge", error);
    return 1;
  }
  Platform& platform = device->platform();

  WindowSystemOptions options;
  options.screen = *platform.info;
  options.programName = u"Flashgauge";
  options.config = &device->config();
  options.runDir = device->paths().run;
  options.script = line.script;
  options.scale = line.scale;
  std::unique_ptr<WindowSystem> windows = WindowSystem::Start(argc, argv, options);
  windows->Attach(platform);
  const Resources resources = flashgauge::FlashgaugeResources();
  windows->ui().SetResources(&resources);

  {
    flashgauge::MainScreen screen(platform);
    screen.DoModal();
  }
  windows->ui().SetResources(nullptr);
  return 0;
}
