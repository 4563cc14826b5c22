#include "platform/start_failure.h"

#include <cstdio>
#include <cstdlib>

#include "platform/msgbox.h"
#include "platform/text.h"
#include "platform/ui_window_system.h"

namespace plx {
namespace {

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Where the window layer can show a box: a display of the desktop, or a platform chosen
// for it (offscreen under tests and scripts). Without one, starting it would only fail.
bool HasDisplay() { return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

}  // namespace

void ReportStartFailure(int& argc, char** argv, const CommandLine& line,
                        const std::u16string& programName, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", N(programName).c_str(), text.c_str());
  std::fflush(stderr);
  if (!HasDisplay()) return;
  WindowSystemOptions options;
  options.programName = programName;
  options.script = line.script;
  options.scale = line.scale;
  std::unique_ptr<WindowSystem> windows = WindowSystem::Start(argc, argv, options);
  windows->messageBoxes().Show(0, W(text), u"", kMbOk | kMbIconError);
}

}  // namespace plx
