#include "recorder/shell/send_recording.h"

#include "platform/shell.h"

namespace plx {

void SendRecording(Shell& shell, const std::u16string& fullPath, SendKind kind) {
  // The service's answer is not looked at: composing and beaming are its business.
  if (kind == SendKind::kEmail) {
    shell.SendAsEmail(fullPath);
  } else {
    shell.Beam(fullPath);
  }
}

}  // namespace plx
