/*
 * Expands the template into the wanted name, then claims a file for it, letting the create call
 * itself decide whether a name is free.
 */
#include "recorder/shell/new_recording_name.h"

#include "recorder/shell/filename_template.h"

namespace plx {

std::u16string NewRecordingName(const std::u16string& templateText, const Clock& clock) {
  return ExpandFilenameTemplate(templateText, clock);
}

std::optional<std::u16string> CreateNewRecording(
    const FileSystem& fs, const std::u16string& folder, const std::u16string& name,
    const std::function<bool(const std::u16string& path)>& createOnlyNew) {
  std::u16string candidate = name;
  for (int n = 2; !createOnlyNew(folder + candidate); ++n) {
    // With "-999" just refused, n is 1000 and the search ends.
    if (fs.LastError() != kErrorFileExists || n > kMostNumberedNames) return std::nullopt;
    candidate = NumberedName(name, n);
  }
  return candidate;
}

}  // namespace plx
