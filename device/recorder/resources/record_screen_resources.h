// The record/playback screen's resources: dialog 184 ("Record Screen"), menu 494 and the
// bitmaps 653 (the recording graphic) and 666 (the alarm button).
#pragma once

#include "platform/ui_painter.h"
#include "platform/ui_resources.h"

namespace plx {

// Adds the screen's template (laid out for screenWidth x screenHeight), menu and bitmaps.
void AddRecordScreenResources(Resources& resources, int screenWidth, int screenHeight);

DialogTemplate RecordScreenDialogTemplate(int screenWidth, int screenHeight);
MenuTemplate RecordScreenMenu();
Image DrawRecordingGraphic();
Image DrawAlarmButton();

}  // namespace plx
