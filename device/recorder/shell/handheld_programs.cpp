/*
 * Reaches the handheld's own programs by window title or by program file, and reports failure by
 * returning false. Starting goes through the platform's process service.
 */
#include "recorder/shell/handheld_programs.h"

#include "platform/process.h"
#include "platform/ui_messages.h"
#include "platform/ui_window.h"
#include "platform/window_handle.h"

namespace plx {

bool UiProgramWindows::BringToFront(std::u16string_view title) {
  const WindowHandle window = ui_.FindWindow(u"", title);
  if (window == 0) return false;
  ui_.SetForegroundWindow(window);
  return true;
}

bool UiProgramWindows::SendToWindow(std::u16string_view title, unsigned message, std::intptr_t l) {
  const WindowHandle window = ui_.FindWindow(u"", title);
  if (window == 0) return false;
  ui_.SendMessage(window, message, 0, l);
  return true;
}

bool StartWindowsProgram(const Platform& platform, const std::u16string& program) {
  return platform.processes->StartProgram(kWindowsFolder + program);
}

bool BringOrStart(const Platform& platform, ProgramWindows& windows, const std::u16string& title,
                  bool startAlways) {
  // startAlways skips the window search altogether. The title doubles as the file name, so
  // "Calendar" starts "\windows\Calendar.exe".
  if (!startAlways && windows.BringToFront(title)) return true;
  return StartWindowsProgram(platform, title + u".exe");
}

bool OpenMessaging(const Platform& platform, ProgramWindows& windows, DeviceModel model) {
  // The result is ignored, since having no window to close is no obstacle to starting.
  windows.SendToWindow(u"Messaging", kMsgClose, 0);
  // This model gets one attempt, without the fallback to tmail.exe that the others have.
  if (model == kModelPalmTreo800w) return StartWindowsProgram(platform, u"MessagingApp.exe");
  if (StartWindowsProgram(platform, u"Messaging.exe")) return true;
  return StartWindowsProgram(platform, u"tmail.exe");
}

}  // namespace plx
