// Connects the home screen to the screens it opens that have their own modules: the
// record/playback screen, so far.
#pragma once

#include "platform/context.h"

namespace plx {

class HomeScreen;
class RecorderApp;

// Fills home.hooks; platform, app and home outlive every screen opened.
void ConnectHomeScreens(Platform& platform, RecorderApp& app, HomeScreen& home);

}  // namespace plx
