// The standard test's screen: the card's space, the step under way and the three speeds.
#pragma once

#include "flashgauge/card_test_primitives.h"
#include "flashgauge/flashgauge_dialog.h"
#include "flashgauge/standard_test.h"
#include "flashgauge/test_view.h"

namespace plx::flashgauge {

// Both the dialog and the view that its own test reports to: StandardTest keeps a reference to
// this object and calls the view methods back while OnInitDialog, OnCommand or OnTimer is still
// running.
class TestScreen : public FlashgaugeDialog, public StandardTestView {
 public:
  explicit TestScreen(WindowPlatform& platform);

  // StandardTestView
  void SetSpaceLine(const std::u16string& text) override;
  void SetStatus(const std::u16string& text) override;
  void ShowMessage(const std::u16string& text, const std::u16string& caption) override;
  void ArmTimer(unsigned ms) override;
  void CancelTimer() override;
  void Repaint() override;
  void SetResult(Result which, const std::u16string& text) override;

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;
  void OnTimer(int id) override;

 private:
  // Must stay above test_: members are built in the order they are declared, and test_ is given a
  // reference to this one.
  CardTestPrimitives primitives_;
  StandardTest test_;
};

}  // namespace plx::flashgauge
