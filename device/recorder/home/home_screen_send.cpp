// The home screen's e-mail and beam, and its System Information screen.
#include "recorder/home/home_screen.h"

namespace plx {

void HomeScreen::EmailRecording() { SendSelected(SendKind::kEmail); }
void HomeScreen::BeamRecording() { SendSelected(SendKind::kBeam); }

void HomeScreen::SendSelected(SendKind kind) {
  std::u16string name;
  if (!SelectedFileExists(&name)) {
    Message(kPleaseSelectFileMessage, u"");
  } else {
    SendRecording(*platform_.shell, folders_->currentFolder() + name, kind);
  }
  MakeFullScreen();
  FocusList();
  SendTap();
}

void HomeScreen::RunSystemInformation() {
  if (hooks.runSystemInformation) hooks.runSystemInformation(*this);
}

}  // namespace plx
