/*
 * Connects the standard test to its dialog. Buttons and timer ticks go in to StandardTest, and its
 * texts, messages and timer requests come back through the StandardTestView methods at the end,
 * which work on controls by id. Both directions run inside the same handler call, so the screen is
 * busy while a step works on the card.
 */
#include "flashgauge/test_screen.h"

#include "flashgauge/custom_screen.h"
#include "flashgauge/resources.h"

namespace plx::flashgauge {
namespace {

// The screen's one-shot timer.
constexpr int kTimerId = 1;

}  // namespace

TestScreen::TestScreen(WindowPlatform& platform)
    : FlashgaugeDialog(platform, kTestDialog),
      primitives_(*platform.fs, *platform.clock),
      test_(primitives_, *this) {}

bool TestScreen::OnInitDialog() {
  FlashgaugeDialog::OnInitDialog();
  test_.Open();
  FocusItem(kIdTest);
  return false;
}

void TestScreen::OnCommand(int id, int code) {
  if (code != kNotifyClicked) return FlashgaugeDialog::OnCommand(id, code);
  switch (id) {
    case kIdTest:
      test_.Restart();
      return;
    case kIdCustom: {
      // The standard test waits while the custom screen is up, so the two never work on
      // the same test files at once.
      CancelTimer();
      CustomScreen custom(platform());
      // A kIdOk from the custom screen closes this one too; MainScreen ignores the result, so it
      // goes no further.
      if (RunScreen(custom) == kIdOk) EndDialog(kIdOk);
      return;
    }
    case kIdDone:
      CancelTimer();
      EndDialog(kIdOk);
      return;
    default:
      FlashgaugeDialog::OnCommand(id, code);
  }
}

void TestScreen::OnTimer(int id) {
  if (id != kTimerId) return;
  // Killed before the tick, because Tick may arm the same id for the next step and a later kill
  // would cancel that.
  KillTimer(kTimerId);
  test_.Tick();
}

void TestScreen::SetSpaceLine(const std::u16string& text) { SetItemText(kIdSpaceLine, text); }
void TestScreen::SetStatus(const std::u16string& text) { SetItemText(kIdStatus, text); }
void TestScreen::SetResult(Result which, const std::u16string& text) { SetItemText(which, text); }
void TestScreen::ShowMessage(const std::u16string& text, const std::u16string& caption) {
  Message(text, caption);
}
void TestScreen::ArmTimer(unsigned ms) { SetTimer(kTimerId, static_cast<int>(ms)); }
void TestScreen::CancelTimer() { KillTimer(kTimerId); }
void TestScreen::Repaint() { Update(); }

}  // namespace plx::flashgauge
