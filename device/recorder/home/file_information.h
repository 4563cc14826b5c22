// The File Information command of the home screen: opens the screen for the selected
// recording. User-interface thread.
#pragma once

#include "platform/context.h"
#include "recorder/home/file_operations_screen.h"

namespace plx {

// platform gives the file system and the message boxes.
void ShowFileInformation(const Platform& platform, FileOperationsScreen& screen);

}  // namespace plx
