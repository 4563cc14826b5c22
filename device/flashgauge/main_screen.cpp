/*
 * Runs the tester's first screen and opens the others from it. Each of them is a local object in
 * OnCommand and runs modally through RunScreen, so the handler goes on only once that screen has
 * closed. Open then puts the focus back; what the other screens return is ignored.
 */
#include "flashgauge/main_screen.h"

#include "flashgauge/custom_screen.h"
#include "flashgauge/resources.h"
#include "flashgauge/test_screen.h"

namespace plx::flashgauge {

MainScreen::MainScreen(WindowPlatform& platform) : FlashgaugeDialog(platform, kMainDialog) {}

bool MainScreen::OnInitDialog() {
  FlashgaugeDialog::OnInitDialog();
  AddMenuBar(kMainMenu);
  if (auto* icon = ItemAs<Picture>(kIdIcon)) icon->SetImage(ui().LoadBitmap(kIconBitmap));
  if (Control* maker = Item(kIdMakerName)) maker->SetFont(Font{u"Arial", 14, true});
  if (Control* line = Item(kIdMakerLine)) line->SetFont(Font{u"Arial", 10});
  FocusItem(kIdTest);
  // The focus was set by hand just above; the base class, which sets none, returns true.
  return false;
}

void MainScreen::Open(FlashgaugeDialog& screen) {
  RunScreen(screen);
  FocusItem(kIdTest);
}

void MainScreen::OnCommand(int id, int code) {
  if (code != kNotifyClicked) return FlashgaugeDialog::OnCommand(id, code);
  switch (id) {
    case kIdTest: {
      TestScreen test(platform());
      Open(test);
      return;
    }
    case kIdDone: {
      // RunScreen rather than Open: this screen ends right afterwards, so there is no focus to
      // give back.
      FlashgaugeDialog results(platform(), kResultsDialog);
      RunScreen(results);
      EndDialog(kIdOk);
      return;
    }
    case kCommandCustomTests: {
      CustomScreen custom(platform());
      Open(custom);
      return;
    }
    case kCommandHelp: {
      FlashgaugeDialog tips(platform(), kTipsDialog);
      Open(tips);
      return;
    }
    case kCommandAbout: {
      FlashgaugeDialog about(platform(), kAboutDialog);
      Open(about);
      return;
    }
    default:
      FlashgaugeDialog::OnCommand(id, code);
  }
}

}  // namespace plx::flashgauge
