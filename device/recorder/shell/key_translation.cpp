/*
 * Maps key codes and hot-key numbers to the handheld's programmable buttons. Releases are looked
 * up in small rule tables, chosen by model and for some models by screen, while presses, hot keys
 * and launch keys use fixed switches. No state is kept between calls, so one key can give a button
 * on press and again on release, as F1 does on model 1.
 */
#include "recorder/shell/key_translation.h"

#include <span>

#include "platform/keys.h"

namespace plx {
namespace {

using B = HardwareButton;

// What a key-up rule does with its key.
enum class Action {
  Press,       // the rule's button
  Swallow,     // nothing at all
  SideIfTreo,  // SideButton on a Treo, else nothing
};

struct KeyUpRule {
  KeyCode key;
  Action action;
  B button;
};

constexpr KeyUpRule kSoftKeys[] = {
    {kKeyF1, Action::Press, B::UpperLeft},
    {kKeyF2, Action::Press, B::UpperRight},
};

constexpr KeyUpRule kModel2RecordScreen[] = {
    {kKeyF1, Action::Press, B::UpperLeft},
    {kKeyF2, Action::Press, B::UpperRight},
    {kKeyApp6, Action::Press, B::SideButton},
};

// F1 and F2 have no rule here: on this model a release reaches the two soft-key buttons through
// kKeyApp4 and kKeyApp5.
constexpr KeyUpRule kModel3[] = {
    {kKeyF3, Action::Press, B::Button1},      {kKeyF4, Action::Press, B::Button4},
    {kKeyApp3, Action::Press, B::Button2},    {kKeyApp4, Action::Press, B::UpperLeft},
    {kKeyApp5, Action::Press, B::UpperRight}, {kKeyApp6, Action::Press, B::Button3},
    {kKeyApp8, Action::Press, B::SideButton},
};

// The Swallow rows keep kKeyApp6 and kKeyApp7 from the screen's ordinary handling; without them
// the keys would be NotHandled.
constexpr KeyUpRule kModel4HomeScreen[] = {
    {kKeyF1, Action::Press, B::UpperLeft},
    {kKeyF2, Action::Press, B::UpperRight},
    {kKeyApp6, Action::Swallow, B::SideButton},
    {kKeyApp7, Action::Swallow, B::SideButton},
};

constexpr KeyUpRule kModel12[] = {
    {kKeyF1, Action::Press, B::UpperLeft},    {kKeyF2, Action::Press, B::UpperRight},
    {kKeyApp1, Action::Press, B::Button2},    {kKeyApp2, Action::Press, B::Button3},
    {kKeyApp7, Action::Press, B::SideButton},
};

constexpr KeyUpRule kModel13[] = {
    {kKeyF6, Action::Press, B::SideButton},
};

constexpr KeyUpRule kOtherHomeScreen[] = {
    {kKeyF1, Action::Press, B::UpperLeft},
    {kKeyF2, Action::Press, B::UpperRight},
    {kKeyApp6, Action::SideIfTreo, B::SideButton},
    {kKeyApp7, Action::SideIfTreo, B::SideButton},
};

// kKeyApp6 has no rule here, unlike on the home screen, so its release is left to the screen, on a
// Treo too.
constexpr KeyUpRule kOtherRecordScreen[] = {
    {kKeyF1, Action::Press, B::UpperLeft},
    {kKeyF2, Action::Press, B::UpperRight},
    {kKeyApp7, Action::SideIfTreo, B::SideButton},
};

using Rules = std::span<const KeyUpRule>;

// The first matching row of the device table applies.
Rules KeyUpRules(KeyScreen screen, DeviceModel model) {
  bool home = screen == KeyScreen::Home;
  switch (model) {
    case kModelHerm:
      return kSoftKeys;
    case kModelHtc:
      // Rules is spelled out in both arms because the arrays differ in length and have no common
      // type. The span only points at the tables, which live as long as the program.
      return home ? Rules(kOtherHomeScreen) : Rules(kModel2RecordScreen);
    case kModelPh20b:
      return kModel3;
    case kModelHpIpaqHw:
      // The empty rule set makes each release on the record/playback screen NotHandled.
      return home ? Rules(kModel4HomeScreen) : Rules();
    case kModelPalmTreo750w:
      return kModel12;
    case kModelHpIpaqH5000:
      return kModel13;
    default:
      return home ? Rules(kOtherHomeScreen) : Rules(kOtherRecordScreen);
  }
}

}  // namespace

std::optional<HardwareButton> TranslateKeyDown(KeyScreen screen, KeyCode key) {
  switch (key) {
    case kKeyLeft:
      return B::LeftNavPad;
    case kKeyUp:
      return B::UpNavPad;
    case kKeyRight:
      return B::RightNavPad;
    case kKeyDown:
      return B::DownNavPad;
    case kKeyAction:
      return B::CenterNavPad;
    case kKeyReturn:
      if (screen == KeyScreen::RecordPlayback) return B::CenterNavPad;
      return std::nullopt;
    case kKeyF1:
      return B::UpperLeft;
    case kKeyF2:
      return B::UpperRight;
    default:
      return std::nullopt;
  }
}

KeyUpResult TranslateKeyUp(KeyScreen screen, KeyCode key, const DeviceProfile& device) {
  for (const KeyUpRule& rule : KeyUpRules(screen, device.model)) {
    // The first rule for the key decides and each action returns, so a second row for the same key
    // would have no effect.
    if (rule.key != key) continue;
    switch (rule.action) {
      case Action::Press:
        return KeyUpResult::Pressed(rule.button);
      case Action::Swallow:
        return KeyUpResult::Swallowed();
      case Action::SideIfTreo:
        // The flag is separate from the model: "Palm Treo 700wx" is model 5 but not flagged, so
        // kKeyApp7 is swallowed there instead of pressing SideButton.
        return device.isPalmTreo ? KeyUpResult::Pressed(B::SideButton) : KeyUpResult::Swallowed();
    }
  }
  return KeyUpResult::NotHandled();
}

std::optional<HardwareButton> TranslateHotKey(int idOffset, DeviceModel model) {
  // On model 15 offsets 0 and 3 both give Button4 and offsets 1 and 2 both give Button1, so no
  // offset gives Button2 or Button3 there.
  bool model15 = model == kModelPalmTreo800w;
  switch (idOffset) {
    case 0:
      return model15 ? B::Button4 : B::Button3;
    case 1:
      return model15 ? B::Button1 : B::Button2;
    case 2:
      return B::Button1;
    case 3:
      return B::Button4;
    case 4:
      return B::SideButton;
    default:
      return std::nullopt;
  }
}

std::optional<HardwareButton> TranslateLaunchKey(KeyCode key, bool isPalmTreo) {
  // The same code can mean another button by device: kKeyApp1 is Button2 on a flagged Treo and
  // Button1 elsewhere, and F1 and F2 count only on the Treo.
  if (isPalmTreo) {
    switch (key) {
      case kKeyF1:
        return B::UpperLeft;
      case kKeyF2:
        return B::UpperRight;
      case kKeyApp1:
        return B::Button2;
      case kKeyApp2:
        return B::Button3;
      case kKeyApp6:
      case kKeyApp7:
        return B::SideButton;
      default:
        return std::nullopt;
    }
  }
  switch (key) {
    case kKeyApp1:
      return B::Button1;
    case kKeyApp2:
      return B::Button2;
    case kKeyApp3:
      return B::Button3;
    case kKeyApp4:
      return B::Button4;
    case kKeyApp5:
      return B::SideButton;
    default:
      return std::nullopt;
  }
}

}  // namespace plx
