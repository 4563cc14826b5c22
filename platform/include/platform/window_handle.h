// The device-wide handle of a window, by which windows of any program of the device are
// named to the window system, the shell, the keyboard, the object store and message boxes.
#pragma once

#include <cstdint>

namespace plx {

using WindowHandle = std::uintptr_t;  // 0 is "no window"

}  // namespace plx
