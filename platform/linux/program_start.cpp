/*
 * Takes a window program from its command line to its exit code: parse, open the device, start the
 * window system, attach the device's platform to it, hand over the resources and run. The exit
 * code is 2 for a bad command line or device folder, 1 when the device cannot be opened and 0 once
 * the program has run.
 */
#include "platform/program_start.h"

#include <cstdio>
#include <memory>

#include "platform/command_line.h"
#include "platform/context.h"
#include "platform/daemon.h"
#include "platform/device.h"
#include "platform/device_settings.h"
#include "platform/start_failure.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/ui_window_system.h"

namespace plx {

int RunWindowProgram(int argc, char** argv, const WindowProgram& program) {
  CommandLine line;
  std::string error;
  const ProgramKind kind =
      program.runWithCommandLine ? ProgramKind::kWindowsWithCommandLine : ProgramKind::kWindows;
  if (!ParseCommandLine(argc, argv, kind, &line, &error) ||
      !CheckDeviceFolder(line.device, &error)) {
    std::fprintf(stderr, "%s: %s\n", N(program.name).c_str(), error.c_str());
    return 2;
  }
  std::unique_ptr<Device> device = Device::Open(line.device, &error);
  if (!device) {
    ReportStartFailure(argc, argv, line, program.name, error);
    return 1;
  }
  // A daemon that cannot be ensured is reported, but the program still runs.
  if (program.needsDaemon && !EnsureDeviceDaemon(device->paths(), &error))
    std::fprintf(stderr, "%s: %s\n", N(program.name).c_str(), error.c_str());
  WindowSystemOptions options;
  options.screen = *device->platform().info;
  options.programName = program.name;
  options.config = &device->config();
  options.runDir = device->paths().run;
  options.script = line.script;
  options.scale = line.scale;
  std::unique_ptr<WindowSystem> windows = WindowSystem::Start(argc, argv, options);
  WindowPlatform platform = windows->Attach(device->platform());
  const Resources resources = program.resources(*platform.info);
  windows->ui().SetResources(&resources);
  if (program.runWithCommandLine) {
    std::string commandLine;
    // Words are joined with one blank and none in front: "a" and "b" give "a b".
    for (const std::string& word : line.words)
      commandLine += (commandLine.empty() ? "" : " ") + word;
    program.runWithCommandLine(*device, platform, W(commandLine));
  } else {
    program.run(*device, platform);
  }
  // The window system holds a pointer to the local resources, which are destroyed before windows,
  // so the pointer is taken back first.
  windows->ui().SetResources(nullptr);
  return 0;
}

}  // namespace plx
