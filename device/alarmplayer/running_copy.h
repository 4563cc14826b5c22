// Finding a copy of the alarm player that already runs: a top-level dialog window of a
// program whose file has this program's file name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"

namespace plx {

// The file name of a program file: the text after its last separator ('\' or '/').
std::u16string_view ProgramFileName(std::u16string_view programFile);

// The first window of windows whose class is "Dialog" and whose program file has the
// file name of ownProgramFile (ignoring case); 0 when there is none.
WindowHandle FindRunningCopyIn(const std::vector<ProgramWindow>& windows,
                               std::u16string_view ownProgramFile);

}  // namespace plx
