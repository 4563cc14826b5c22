// What the file operations do to the alarm of a recording: the alarm follows its
// recording to a new name or folder, and goes with it when the recording is deleted.
// Rows are those of the recording list as it is before it is filled anew. The home
// screen implements it over its list entries and the alarm store. User-interface thread.
#pragma once

#include <string>

namespace plx {

class RecordingAlarms {
 public:
  virtual ~RecordingAlarms() = default;
  // The entry of row now names fileName; written to the alarm store when it is stored
  // there. False when the store refused the write.
  virtual bool FollowRename(int row, const std::u16string& fileName) = 0;
  // The entry of row, a recording, now lies in folder (ending in a backslash); written as
  // above.
  virtual bool FollowMove(int row, const std::u16string& folder) = 0;
  // The recording of row was deleted: its stored alarm goes, and the notification with it
  // when that alarm held it.
  virtual void DropAlarm(int row) = 0;
  // Registers the notification for the next pending alarm, after recordings went.
  virtual void Reschedule() = 0;
};

}  // namespace plx
