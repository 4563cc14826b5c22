/*
 * Shows the start-up dialog for a fixed time and uses that time to prepare what the later screens
 * read from the application object. OnInitDialog starts the timer, stores the bitmap sizes in app_
 * and lays the controls out; OnTimer then ends the dialog. A key release in between can still set
 * the launch key.
 */
#include "recorder/app/splash_screen.h"

#include "recorder/app/recorder_app.h"

namespace plx {
namespace {

// The bitmaps whose sizes the home and record screens lay their keypads out by.
constexpr int kMeasuredBitmaps[] = {503, 219, 265, 323, 391, 388, 390,
                                    251, 256, 449, 450, 448, 451, 210};

}  // namespace

SplashScreen::SplashScreen(Ui& ui, RecorderApp& app) : Dialog(ui, kSplashDialogId), app_(app) {}

bool SplashScreen::OnInitDialog() {
  SetTimer(kSplashTimer, kSplashMs);
  MeasureKeypadBitmaps();
  PlaceControls();
  return true;
}

void SplashScreen::OnTimer(int id) {
  if (id != kSplashTimer) return;
  // Stopped first, so that it cannot tick again once the dialog is ending.
  KillTimer(kSplashTimer);
  EndDialog(kIdOk);
}

bool SplashScreen::OnKeyUp(int key) {
  if (key == kTreoSideKey && app_.isPalmTreo()) app_.SetLaunchKey(kTreoSideKey);
  return false;
}

void SplashScreen::MeasureKeypadBitmaps() {
  for (int bitmap : kMeasuredBitmaps) {
    const Image image = ui().LoadBitmap(bitmap);
    // A bitmap that does not load stores no size, so app_ keeps whatever it held for that number.
    if (!image.empty()) app_.SetBitmapSize(bitmap, Size{image.width, image.height});
  }
}

void SplashScreen::PlaceControls() {
  const DeviceInfo& screen = ui().screen();
  const Rect client = ClientRect();
  const int width = client.Width();
  if (screen.screenHeight == 240) {
    // A short screen: the small artwork, the loading text 48 pixels above the bottom edge.
    ShowItem(kSplashTallPicture, false);
    ShowItem(kSplashShortPicture, true);
    if (auto* picture = ItemAs<Picture>(kSplashShortPicture)) {
      picture->SetImage(ui().LoadBitmap(kSplashShortBitmap));
      // Centred: a client 320 pixels wide puts the picture at x = 40, and one narrower than 240
      // gives a negative x.
      picture->Move(Rect::At((width - 240) / 2, 0, 240, 120));
    }
    if (Control* c = Item(kSplashVersionText)) c->Move(Rect::At(0, 124, width, 18));
    if (Control* c = Item(kSplashPlatformText)) c->Move(Rect::At(0, 144, width, 18));
    // At height 240 bottom is 214, so the loading text starts at 166, just below the platform text
    // that ends at 162.
    const int bottom = screen.screenHeight - 26;
    if (Control* c = Item(kSplashLoadingText)) c->Move(Rect::At(0, bottom - 48, width, 18));
    return;
  }
  ShowItem(kSplashShortPicture, false);
  ShowItem(kSplashTallPicture, true);
  ShowItem(kSplashLoadingText, true);
  if (auto* picture = ItemAs<Picture>(kSplashTallPicture)) {
    picture->SetImage(ui().LoadBitmap(kSplashTallBitmap));
    picture->Move(Rect::At((width - 240) / 2, 20, 240, 200));
  }
  if (Control* c = Item(kSplashVersionText)) c->Move(Rect::At(0, 226, width, 18));
  if (Control* c = Item(kSplashPlatformText)) c->Move(Rect::At(0, 246, width, 18));
  if (Control* c = Item(kSplashLoadingText)) c->Move(Rect::At(0, 270, width, 18));
}

}  // namespace plx
