/*
 * Connects the custom test to its dialog, serving both as the window and as the view the test
 * reports to. A button click starts a run in test_, which sets texts and arms the timer through
 * the view methods; OnTimer then hands control back to test_ for the next step. The input panel's
 * state is saved on opening and restored on closing.
 */
#include "flashgauge/custom_screen.h"

#include <algorithm>

#include "flashgauge/resources.h"
#include "platform/shell.h"

namespace plx::flashgauge {
namespace {

// The screen's one-shot timer.
constexpr int kTimerId = 1;
// The input panel's height over the bottom of the screen.
constexpr int kInputPanelHeight = 80;

}  // namespace

// primitives_ is declared before test_, so it is built first and outlives the test that is given
// it.
CustomScreen::CustomScreen(WindowPlatform& platform)
    : FlashgaugeDialog(platform, kCustomDialog),
      primitives_(*platform.fs, *platform.clock),
      test_(primitives_, *this) {}

bool CustomScreen::OnInitDialog() {
  FlashgaugeDialog::OnInitDialog();
  AddMenuBar(kCustomMenu);
  Shell& shell = *platform().shell;
  // Both states are read before either is changed, as OnDestroy puts these values back.
  inputButtonWasShown_ = shell.IsInputButtonShown();
  inputPanelWasRaised_ = shell.IsInputPanelRaised();
  shell.ShowInputButton(true);
  // Raised only where it leaves the fields and buttons clear; on a short screen the user
  // raises it with its button when needed.
  shell.RaiseInputPanel(PanelLeavesControlsClear());
  FocusItem(kIdWrite);
  return false;
}

bool CustomScreen::PanelLeavesControlsClear() const {
  int lowest = 0;
  for (int id : ItemIds()) lowest = std::max(lowest, Item(id)->GetRect().bottom);
  // On a client area 320 high the panel leaves 240: a control ending at 240 is still clear, one
  // ending at 241 is not.
  return ClientRect().Height() - kInputPanelHeight >= lowest;
}

void CustomScreen::OnDestroy() {
  platform().shell->RaiseInputPanel(inputPanelWasRaised_);
  platform().shell->ShowInputButton(inputButtonWasShown_);
}

void CustomScreen::OnCommand(int id, int code) {
  if (code != kNotifyClicked) return FlashgaugeDialog::OnCommand(id, code);
  switch (id) {
    case kIdWrite:
      test_.Write();
      return;
    case kIdRead:
      test_.Read();
      return;
    case kIdDelete:
      test_.Delete();
      return;
    case kIdDone:
      // Stops a step that is still waiting, so the timer does not fire into a closing dialog.
      CancelTimer();
      EndDialog(kIdOk);
      return;
    case kCommandCustomHelp: {
      FlashgaugeDialog tips(platform(), kCustomTipsDialog);
      RunScreen(tips);
      return;
    }
    case kCommandAbout: {
      FlashgaugeDialog about(platform(), kAboutDialog);
      RunScreen(about);
      return;
    }
    default:
      FlashgaugeDialog::OnCommand(id, code);
  }
}

void CustomScreen::OnTimer(int id) {
  if (id != kTimerId) return;
  // Killed before Tick, because Tick may arm the same timer id for the next step, and killing it
  // afterwards would lose that step.
  KillTimer(kTimerId);
  test_.Tick();
}

void CustomScreen::SetSpaceLine(const std::u16string& text) { SetItemText(kIdSpaceLine, text); }
void CustomScreen::SetStatus(const std::u16string& text) { SetItemText(kIdStatus, text); }
void CustomScreen::ShowMessage(const std::u16string& text, const std::u16string& caption) {
  Message(text, caption);
}
void CustomScreen::ArmTimer(unsigned ms) { SetTimer(kTimerId, static_cast<int>(ms)); }
void CustomScreen::CancelTimer() { KillTimer(kTimerId); }
void CustomScreen::Repaint() { Update(); }
// The Field value is used directly as the control id, so the enumerators have to match the
// dialog's ids.
std::u16string CustomScreen::FieldText(Field which) { return ItemText(which); }

}  // namespace plx::flashgauge
