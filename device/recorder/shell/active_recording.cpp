/*
 * Defines two variables shared program-wide, living for the whole run.
 */
#include "recorder/shell/active_recording.h"

namespace plx {

ActiveRecordingValues ActiveRecording;
bool homeKeyDown = false;

}  // namespace plx
