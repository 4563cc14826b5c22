// Connects the home screen to the screens it opens that have their own modules: the
// record/playback screen, the file dialogs and System Information, so far.
#pragma once

#include "platform/context.h"

namespace plx {

class HomeScreen;
class RecorderApp;
struct RecordScreenSetup;

// The record/playback screen's Rename dialog and File Information screen, the same as the
// home screen's; platform outlives the screen.
void ConnectRecordScreenFileDialogs(WindowPlatform& platform, RecordScreenSetup& setup);

// Fills home.hooks; platform, app and home outlive every screen opened.
void ConnectHomeScreens(WindowPlatform& platform, RecorderApp& app, HomeScreen& home);

}  // namespace plx
