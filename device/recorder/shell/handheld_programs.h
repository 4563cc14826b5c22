// The handheld's own programs that the home and record screens bring up: the platform's home
// screen, the calendar, the phone settings and messaging. A program whose window exists is
// brought to the front; otherwise it is started by its fixed path under "\windows\".
// Nothing is shown when a program cannot be started.
#pragma once

#include <string>

#include "platform/context.h"
#include "recorder/shell/device_profile.h"

namespace plx {

inline constexpr char16_t kWindowsFolder[] = u"\\windows\\";

// Brings the top-level window titled title to the front, or starts "\windows\" + title +
// ".exe" when there is none (always starts it when startAlways). False when neither.
bool BringOrStart(const Platform& platform, const std::u16string& title, bool startAlways);
// Starts "\windows\" + program; false when it is not installed.
bool StartWindowsProgram(const Platform& platform, const std::u16string& program);
// Closes the "Messaging" window if there is one, then starts the messaging program of the
// model, falling back to "tmail.exe".
bool OpenMessaging(const Platform& platform, DeviceModel model);

}  // namespace plx
