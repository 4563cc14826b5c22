// Sending a recording as an e-mail attachment or beaming it: the home screen and the
// record/playback screen hand the recording's full path to the shell's services, which
// compose and send. Nothing is reported when a service is missing or fails.
#pragma once

#include <string>

namespace plx {

class Shell;

enum class SendKind { kEmail, kBeam };

void SendRecording(Shell& shell, const std::u16string& fullPath, SendKind kind);

}  // namespace plx
