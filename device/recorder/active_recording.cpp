/*
 * Holds two changeable globals of the plx namespace; homeKeyDown starts false.
 */
#include "recorder/active_recording.h"

namespace plx {

ActiveRecordingValues ActiveRecording;
bool homeKeyDown = false;

}  // namespace plx
