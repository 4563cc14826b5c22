// Parlivox: the dictation recorder. Opens the device (--device DIR, else PLX_DEVICE, else
// the default device), starts the window system and runs the recorder from its splash to
// the end of its home screen.
#include "common/app_name.h"
#include "platform/context.h"
#include "platform/device.h"
#include "platform/msgbox.h"
#include "platform/program_start.h"
#include "platform/system.h"
#include "platform/text.h"
#include "recorder/app/home_screen_openers.h"
#include "recorder/app/recorder_app.h"
#include "recorder/home/home_screen.h"
#include "recorder/resources/recorder_resources.h"

int main(int argc, char** argv) {
  using namespace plx;
  WindowProgram program;
  program.name = kRecorderName;
  program.needsDaemon = true;
  program.resources = [](const DeviceInfo& screen) {
    return RecorderResources(screen.screenWidth, screen.screenHeight);
  };
  program.run = [](Device& device, WindowPlatform& platform) {
    // A damaged object store was moved aside when the device opened: say so, then run on
    // the defaults of the new one.
    if (!device.storeRecovery().empty()) {
      platform.messageBoxes->Show(0, W(device.storeRecovery()), u"", kMbOk | kMbIconWarning);
    }
    RecorderApp app(platform);
    app.configureHome = [&](HomeScreen& home) { ConnectHomeScreens(platform, app, home); };
    app.InitInstance();
  };
  return RunWindowProgram(argc, argv, program);
}
