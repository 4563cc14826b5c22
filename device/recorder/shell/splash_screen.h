// The start-up splash (dialog 129): up for 1.5 seconds, then it closes itself. While it
// is up it measures the keypad bitmaps for the screens' layouts and notices a Treo's side
// button being released.
#pragma once

#include "platform/ui_window.h"

namespace plx {

class RecorderApp;

inline constexpr int kSplashDialogId = 129;
inline constexpr int kSplashVersionText = 1001;
inline constexpr int kSplashPlatformText = 1195;
inline constexpr int kSplashTallPicture = 1193;
inline constexpr int kSplashShortPicture = 1194;
inline constexpr int kSplashLoadingText = 1075;
inline constexpr int kSplashTallBitmap = 130;
inline constexpr int kSplashShortBitmap = 701;
inline constexpr int kSplashTimer = 1;
inline constexpr int kSplashMs = 1500;
// The key code of a Treo's side button.
inline constexpr int kTreoSideKey = 0xC7;

class SplashScreen : public Dialog {
 public:
  SplashScreen(Ui& ui, RecorderApp& app);

 protected:
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  bool OnKeyUp(int key) override;

 private:
  void MeasureKeypadBitmaps();
  void PlaceControls();

  RecorderApp& app_;
};

}  // namespace plx
