// The custom test's screen: the user's file count, file size and chunk size, and one
// button for each primitive. Raises the input panel so that numbers can be typed.
#pragma once

#include "flashgauge/card_test_primitives.h"
#include "flashgauge/custom_test.h"
#include "flashgauge/flashgauge_dialog.h"
#include "flashgauge/test_view.h"

namespace plx::flashgauge {

class CustomScreen : public FlashgaugeDialog, public CustomTestView {
 public:
  explicit CustomScreen(WindowPlatform& platform);

  // CustomTestView
  void SetSpaceLine(const std::u16string& text) override;
  void SetStatus(const std::u16string& text) override;
  void ShowMessage(const std::u16string& text, const std::u16string& caption) override;
  void ArmTimer(unsigned ms) override;
  void CancelTimer() override;
  void Repaint() override;
  std::u16string FieldText(Field which) override;

 protected:
  bool OnInitDialog() override;
  void OnDestroy() override;
  void OnCommand(int id, int code) override;
  void OnTimer(int id) override;

 private:
  bool PanelLeavesControlsClear() const;
  CardTestPrimitives primitives_;
  CustomTest test_;
  // The input panel as the screen found it, given back when it closes.
  bool inputButtonWasShown_ = false;
  bool inputPanelWasRaised_ = false;
};

}  // namespace plx::flashgauge
