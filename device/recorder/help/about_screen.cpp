/*
 * Fits the about dialog to the handheld's screen as it opens: full screen with the input button
 * hidden, a bold font, and one of three bitmaps chosen by the screen's size. Done is the one
 * command handled here; others go on to the base Dialog.
 */
#include "recorder/help/about_screen.h"

#include "platform/shell.h"
#include "platform/system.h"
#include "recorder/help/help_screen_ids.h"
#include "recorder/shell/splash_screen_ids.h"

namespace plx {

using namespace help;

AboutScreen::AboutScreen(const WindowPlatform& platform)
    : Dialog(*platform.ui, kAboutDialogId), platform_(platform) {}

bool AboutScreen::OnInitDialog() {
  platform_.shell->FullScreen(handle(), kFullScreenHideInputButton);
  platform_.shell->ShowInputButton(false);
  const DeviceInfo& screen = ui().screen();
  // Only exactly 320 x 320 counts as square here: a 240 x 240 screen takes the other branch and
  // gets the short bitmap.
  const bool square = screen.screenWidth == 320 && screen.screenHeight == 320;
  Font font;
  font.face = u"Tahoma";
  font.bold = true;
  font.height = square ? 17 : 15;
  if (Control* version = Item(kAboutVersion)) version->SetFont(font);
  if (Control* oem = Item(kAboutOemText)) {
    oem->SetFont(font);
    oem->SetText(platform_.info->oemInfo);
  }
  if (square) {
    if (auto* picture = ItemAs<Picture>(kAboutPicture))
      picture->SetImage(ui().LoadBitmap(kAboutBitmap));
    ShowItem(kAboutPicture, true);
  } else {
    const bool shortScreen = screen.screenHeight <= 240;
    if (auto* picture = ItemAs<Picture>(kAboutSmallPicture))
      picture->SetImage(ui().LoadBitmap(shortScreen ? kSplashShortBitmap : kSplashTallBitmap));
    ShowItem(kAboutSmallPicture, true);
  }
  FocusItem(kAboutDone);
  return true;
}

void AboutScreen::OnCommand(int id, int code) {
  if (id == kAboutDone) {
    EndDialog(kIdOk);
    return;
  }
  Dialog::OnCommand(id, code);
}

}  // namespace plx
