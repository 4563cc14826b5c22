// Message boxes for programs without windows: written to standard error as
// "MessageBox [CAPTION] TEXT" and answered with the first button.
#pragma once

#include <string>

#include "platform/msgbox.h"

namespace plx {

class ConsoleMessageBoxes : public MessageBoxes {
 public:
  explicit ConsoleMessageBoxes(std::u16string programName) : programName_(std::move(programName)) {}
  int Show(WindowHandle owner, const std::u16string& text, const std::u16string& caption,
           unsigned flags) override;

 private:
  std::u16string programName_;
};

}  // namespace plx
