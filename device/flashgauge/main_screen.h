// The card tester's first screen: what it is, who made it, and the way to the tests.
#pragma once

#include "flashgauge/flashgauge_dialog.h"

namespace plx::flashgauge {

class MainScreen : public FlashgaugeDialog {
 public:
  explicit MainScreen(WindowPlatform& platform);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;

 private:
  // Runs another screen over this one, then gives "Test" the focus again.
  void Open(FlashgaugeDialog& screen);
};

}  // namespace plx::flashgauge
