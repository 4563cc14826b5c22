// The sound of a sound-only notification, played through the device's speaker: a PCM WAV
// file of the device's file system, at most a few seconds of it, on the render device the
// audio service picks. A file that is missing or is no PCM WAV file is refused with the
// reason, never played.
#pragma once

#include <string>

#include "platform/audio.h"
#include "platform/fs.h"

namespace plx::host {

class NotificationSound {
 public:
  // Both must outlive this object.
  NotificationSound(FileSystem& fs, AudioSystem& audio) : fs_(fs), audio_(audio) {}
  // Plays the file and returns when it has played; "" then, else why it did not.
  std::string Play(const std::u16string& path);

 private:
  FileSystem& fs_;
  AudioSystem& audio_;
};

}  // namespace plx::host
