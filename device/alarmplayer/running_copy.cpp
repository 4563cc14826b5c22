/*
 * Picks, from a list of windows, the first dialog whose program file has the same name as this
 * program's, so a copy in another folder matches too.
 */
#include "alarmplayer/running_copy.h"

#include "platform/text.h"

namespace plx {

std::u16string_view ProgramFileName(std::u16string_view programFile) {
  const std::size_t separator = programFile.find_last_of(u"\\/");
  return separator == std::u16string_view::npos ? programFile : programFile.substr(separator + 1);
}

WindowHandle FindRunningCopyIn(const std::vector<ProgramWindow>& windows,
                               std::u16string_view ownProgramFile) {
  const std::u16string_view ownName = ProgramFileName(ownProgramFile);
  // An empty own name would otherwise match a dialog whose program file is empty.
  if (ownName.empty()) return 0;
  for (const ProgramWindow& window : windows) {
    if (window.className == u"Dialog" &&
        EqualIgnoringCase(ProgramFileName(window.programFile), ownName))
      return window.handle;
  }
  return 0;
}

}  // namespace plx
