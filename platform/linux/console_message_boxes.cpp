/*
 * Writes a message box to standard error and returns its answer at once, without waiting for
 * anyone.
 */
#include "console_message_boxes.h"

#include <cstdio>

#include "platform/text.h"

namespace plx {

int ConsoleMessageBoxes::Show(WindowHandle, const std::u16string& text,
                              const std::u16string& caption, unsigned flags) {
  const std::u16string& shown = caption.empty() ? programName_ : caption;
  // The low four bits of flags select the button set.
  int answer = (flags & 0xF) == kMbYesNo || (flags & 0xF) == kMbYesNoCancel ? kIdYes : kIdOk;
  std::fprintf(stderr, "MessageBox [%s] %s -> %s\n", N(shown).c_str(), N(text).c_str(),
               answer == kIdYes ? "yes" : "ok");
  return answer;
}

}  // namespace plx
