// The start-up splash (dialog 129): up for 1.5 seconds, then it closes itself. While it
// is up it measures the keypad bitmaps for the screens' layouts and notices a Treo's side
// button being released.
#pragma once

#include "platform/ui_window.h"
#include "recorder/shell/splash_screen_ids.h"

namespace plx {

class RecorderApp;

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
