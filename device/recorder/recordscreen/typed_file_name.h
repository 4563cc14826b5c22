// The rules for a file name typed into the record/playback screen's name field.
#pragma once

#include <string>

namespace plx {

inline constexpr int kNameFieldLimit = 24;

struct TypedFileName {
  bool accepted = false;
  std::u16string name;     // accepted: the name to use, ".WAV" added where it had none
  std::u16string message;  // refused: the warning to show
  bool keepFocus = false;  // refused for its characters: the field keeps the focus
};

// Checks text in the order of the screen's rules: empty, reserved characters, missing
// extension (".WAV" is added; 5 to 24 characters), too short.
TypedFileName CheckTypedFileName(const std::u16string& text);

}  // namespace plx
