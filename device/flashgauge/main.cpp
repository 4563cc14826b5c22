// Flashgauge: the storage card speed tester. Opens the device (--device DIR, else
// PLX_DEVICE, else the default device) and runs the main screen until its "Done".
#include "flashgauge/main_screen.h"
#include "flashgauge/resources.h"
#include "platform/program_start.h"

int main(int argc, char** argv) {
  using namespace plx;
  WindowProgram program;
  program.name = u"Flashgauge";
  program.resources = [](const DeviceInfo&) { return flashgauge::FlashgaugeResources(); };
  program.run = [](Device&, WindowPlatform& platform) {
    flashgauge::MainScreen screen(platform);
    screen.DoModal();
  };
  return RunWindowProgram(argc, argv, program);
}
