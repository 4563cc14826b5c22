// Flashgauge: the storage card speed tester. Opens the device (--device DIR, else
// PLX_DEVICE, else the default device) and runs the main screen until its "Done".
#include <string>

#include "flashgauge/main_screen.h"
#include "flashgauge/resources.h"
#include "platform/context.h"
#include "platform/device.h"
#include "platform/start_failure.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
  using namespace plx;
  const std::string dir = TakeDeviceArgument(argc, argv);
  std::string error;
  std::unique_ptr<Device> device = Device::Open(dir, &error);
  if (!device) {
    ReportStartFailure(argc, argv, u"Flashgauge", error);
    return 1;
  }
  Platform& platform = device->platform();

  WindowSystemOptions options;
  options.screen = *platform.info;
  options.programName = u"Flashgauge";
  options.config = &device->config();
  options.runDir = device->paths().run;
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
