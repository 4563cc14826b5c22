#include "recorder/shell/handheld_programs.h"

#include "platform/process.h"
#include "platform/ui_messages.h"
#include "platform/ui_window.h"
#include "platform/window_handle.h"

namespace plx {

bool StartWindowsProgram(const Platform& platform, const std::u16string& program) {
  if (platform.processes == nullptr) return false;
  return platform.processes->StartProgram(kWindowsFolder + program);
}

bool BringOrStart(const Platform& platform, const std::u16string& title, bool startAlways) {
  if (!startAlways && platform.ui != nullptr) {
    const WindowHandle window = platform.ui->FindWindow(u"", title);
    if (window != 0) return platform.ui->SetForegroundWindow(window);
  }
  return StartWindowsProgram(platform, title + u".exe");
}

bool OpenMessaging(const Platform& platform, DeviceModel model) {
  if (platform.ui != nullptr) {
    const WindowHandle window = platform.ui->FindWindow(u"", u"Messaging");
    if (window != 0) platform.ui->SendMessage(window, kMsgClose, 0, 0);
  }
  if (model == kModelPalmTreo800w) return StartWindowsProgram(platform, u"MessagingApp.exe");
  if (StartWindowsProgram(platform, u"Messaging.exe")) return true;
  return StartWindowsProgram(platform, u"tmail.exe");
}

}  // namespace plx
