// Message boxes: the one call through which every program shows a message.
// The window layer implements it with real dialogs; tests use a responder that
// records what was shown (platform/testing/recording_message_boxes.h).
#pragma once

#include <string>

#include "platform/window_handle.h"

namespace plx {

// Flags, combined with |.
inline constexpr unsigned kMbOk = 0x0;
inline constexpr unsigned kMbOkCancel = 0x1;
inline constexpr unsigned kMbYesNoCancel = 0x3;
inline constexpr unsigned kMbYesNo = 0x4;
inline constexpr unsigned kMbIconError = 0x10;
inline constexpr unsigned kMbIconQuestion = 0x20;
inline constexpr unsigned kMbIconWarning = 0x30;
inline constexpr unsigned kMbIconInformation = 0x40;

// Answers.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows text under caption (an empty caption shows the program's name) and returns the
  // button chosen; owner may be 0. Any thread: a box reported by another thread than the
  // window thread is shown there without waiting, and the caller gets the first button.
  virtual int Show(WindowHandle owner, const std::u16string& text, const std::u16string& caption,
                   unsigned flags) = 0;
};

}  // namespace plx
