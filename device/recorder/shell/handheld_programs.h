// The handheld's own programs that the home and record screens bring up: the platform's home
// screen, the calendar, the phone settings and messaging. A program whose window exists is
// brought to the front; otherwise it is started by its fixed path under "\windows\".
// Nothing is shown when a program cannot be started.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/context.h"
#include "recorder/shell/device_profile.h"

namespace plx {

inline constexpr char16_t kWindowsFolder[] = u"\\windows\\";

// The top-level windows of the device's programs, as a screen reaches them.
class ProgramWindows {
 public:
  virtual ~ProgramWindows() = default;
  // Brings the window titled title to the front; false when there is none.
  virtual bool BringToFront(std::u16string_view title) = 0;
  // Sends message with l to the window titled title; false when there is none.
  virtual bool SendToWindow(std::u16string_view title, unsigned message, std::intptr_t l) = 0;
};

// The windows of the window system's ui.
class UiProgramWindows : public ProgramWindows {
 public:
  explicit UiProgramWindows(Ui& ui) : ui_(ui) {}
  bool BringToFront(std::u16string_view title) override;
  bool SendToWindow(std::u16string_view title, unsigned message, std::intptr_t l) override;

 private:
  Ui& ui_;
};

// Brings the top-level window titled title to the front, or starts "\windows\" + title +
// ".exe" when there is none (always starts it when startAlways). False when neither.
bool BringOrStart(const Platform& platform, ProgramWindows& windows, const std::u16string& title,
                  bool startAlways);
// Starts "\windows\" + program; false when it is not installed.
bool StartWindowsProgram(const Platform& platform, const std::u16string& program);
// Closes the "Messaging" window if there is one, then starts the messaging program of the
// model, falling back to "tmail.exe".
bool OpenMessaging(const Platform& platform, ProgramWindows& windows, DeviceModel model);

}  // namespace plx
