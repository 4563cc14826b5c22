// How a new recording is named, the one rule both screens follow.
//
// A new recording wants the name of the user's filename template at one reading of the
// clock (NewRecordingName). Its file is created only if no file of that name exists yet;
// when the name is taken, by an earlier recording or by another recorder that is recording
// into it now, the recording takes the next free number instead: "-2", "-3", ... before the
// extension (NumberedName), up to "-999". The home screen names the recording it hands to
// the record/playback screen, which creates the file (CreateNewRecording) when it opens, and
// names and creates the new recordings it starts itself the same way. Creating only new
// files is what keeps two recorders from ever sharing a file.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/fs.h"
#include "platform/system.h"

namespace plx {

// The highest number a taken name gives way to.
inline constexpr int kMostNumberedNames = 999;

// The name a new recording wants now: the template's, expanded with one reading of clock.
// It may be taken: CreateNewRecording settles that.
std::u16string NewRecordingName(const std::u16string& templateText, const Clock& clock);

// Creates the file of a new recording in folder (ending in a backslash) that wants name.
// createOnlyNew(path) makes the file only when none exists there: false with
// kErrorFileExists in fs.LastError() when one does, false with another error when it
// cannot be made. Returns the name the file was made under: name, or the first of its
// numbered names that was free. Nothing when it could not be made or every number up to
// kMostNumberedNames was taken; fs.LastError() then tells why.
std::optional<std::u16string> CreateNewRecording(
    const FileSystem& fs, const std::u16string& folder, const std::u16string& name,
    const std::function<bool(const std::u16string& path)>& createOnlyNew);

}  // namespace plx
