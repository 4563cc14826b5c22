// What the user is told when the microphone or the speaker does not open: which device
// and why, in the platform's words where it has them.
#pragma once

#include <string>
#include <string_view>

#include "platform/audio.h"

namespace plx {

inline constexpr char16_t kDeviceOpenError[] = u"Device Open Error";

// "Microphone: ALSA device "default": No such file or directory". detail is the
// platform's reason (AudioSystem::LastErrorDetail); without one, the meaning of result.
std::u16string DeviceOpenFailure(std::u16string_view device, WaveResult result,
                                 const std::string& detail);

// "Device Open Error", then the failure on a line of its own when there is one.
std::u16string DeviceOpenErrorMessage(const std::u16string& failure);

}  // namespace plx
