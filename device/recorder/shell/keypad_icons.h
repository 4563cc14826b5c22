// Which icon a keypad button shows for its function, and the message shown when the
// recorder's icon table lacks that icon.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/msgbox.h"
#include "platform/ui_painter.h"
#include "recorder/shell/button_assignments.h"
#include "recorder/shell/button_function.h"
#include "recorder/shell/hardware_button.h"
#include "recorder/shell/keypad_icon.h"
#include "recorder/shell/screen_mode.h"

namespace plx {

struct Platform;

// The icon a function shows and the message for a table without it.
struct KeypadIconChoice {
  KeypadIcon icon;
  std::u16string_view missingMessage;
};

// The icon of function on button in mode; recPlusState is that of the active recording
// (Rec/Rec+ shows a different icon on a file that already holds a recording). Nothing for a
// function without an icon, or one that shows none in this case (PPC Preferences off the
// application buttons, Pause/Resume and Status outside Record and Playback).
std::optional<KeypadIconChoice> ChooseKeypadIcon(ButtonFunction function, ScreenMode mode,
                                                 HardwareButton button, std::int32_t recPlusState);

// One entry of the recorder's icon table: a code with the images a keypad button draws in
// its normal and in its pressed state.
struct KeypadIconEntry {
  KeypadIcon code = kNoIcon;
  Image normalImage;
  Image pressedImage;
};

// The first entry with that code, searching in table order; null when there is none.
const KeypadIconEntry* FindKeypadIcon(std::span<const KeypadIconEntry> table, KeypadIcon code);

// A button of a screen's keypad graphic (an ImageButton of the screen, and the icon code it
// shows, which the record/playback screen acts on).
class KeypadButton {
 public:
  virtual ~KeypadButton() = default;
  // Both images of entry become the button's images; the button shows entry.code.
  virtual void SetImages(const KeypadIconEntry& entry) = 0;
};

// How automation names a keypad button: the button, its function and the icon it shows
// (0: none), for example "Right Nav Pad: Record, icon 5".
std::u16string KeypadButtonName(HardwareButton button, ButtonFunction function, KeypadIcon icon);

// What the icon choice reads from the application.
struct KeypadIconSource {
  const ButtonRecords* records = nullptr;
  std::span<const KeypadIconEntry> icons;
  std::int32_t recPlusState = 0;
};

// Gives keypadButton the icon of the function that hardwareButton has in mode. When the
// table lacks the icon, an application message box shows the row's message and the button
// keeps its images. Returns whether the images were set.
bool SetKeypadIcon(const Platform& platform, const KeypadIconSource& source,
                   KeypadButton& keypadButton, ScreenMode mode, HardwareButton hardwareButton);

}  // namespace plx
