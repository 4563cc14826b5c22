// What the Preferences and Button Setup windows share: full screen without a menu bar,
// the controls moved to the positions of the screen size's template, and the image buttons
// made when the screen opens.
#pragma once

#include <string_view>

#include "platform/context.h"
#include "platform/ui.h"
#include "recorder/shell/settings_screen_layout.h"

namespace plx {

// Full screen without the menu bar and without the input panel's button.
void MakeSettingsScreenFullScreen(const WindowPlatform& platform, Dialog& dialog);

// Moves every control of the dialog that template positions places to its rect there.
void TakeTemplatePositions(Dialog& dialog, int positions);

// An image button made at run time at its layout rect, with its two bitmaps and the name
// automation shows for it.
void AddImageButton(Dialog& dialog, const SettingsScreenLayout& layout, int id, int normalBitmap,
                    int pressedBitmap, std::u16string_view name);

// A message box owned by the dialog, caption "Warning", with the warning icon.
void ShowWarning(const WindowPlatform& platform, const Window& owner, const std::u16string& text);

}  // namespace plx
