#include "recorder/shell/key_translation.h"

#include <span>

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
    {0x70, Action::Press, B::UpperLeft},   // VK_F1
    {0x71, Action::Press, B::UpperRight},  // VK_F2
};

constexpr KeyUpRule kModel2RecordScreen[] = {
    {0x70, Action::Press, B::UpperLeft},
    {0x71, Action::Press, B::UpperRight},
    {0xC6, Action::Press, B::SideButton},
};

constexpr KeyUpRule kModel3[] = {
    {0x72, Action::Press, B::Button1},  // VK_F3
    {0x73, Action::Press, B::Button4},  // VK_F4
    {0xC3, Action::Press, B::Button2},    {0xC4, Action::Press, B::UpperLeft},
    {0xC5, Action::Press, B::UpperRight}, {0xC6, Action::Press, B::Button3},
    {0xC8, Action::Press, B::SideButton},
};

constexpr KeyUpRule kModel4HomeScreen[] = {
    {0x70, Action::Press, B::UpperLeft},
    {0x71, Action::Press, B::UpperRight},
    {0xC6, Action::Swallow, B::SideButton},
    {0xC7, Action::Swallow, B::SideButton},
};

constexpr KeyUpRule kModel12[] = {
    {0x70, Action::Press, B::UpperLeft},  {0x71, Action::Press, B::UpperRight},
    {0xC1, Action::Press, B::Button2},    {0xC2, Action::Press, B::Button3},
    {0xC7, Action::Press, B::SideButton},
};

constexpr KeyUpRule kModel13[] = {
    {0x75, Action::Press, B::SideButton},  // VK_F6
};

constexpr KeyUpRule kOtherHomeScreen[] = {
    {0x70, Action::Press, B::UpperLeft},
    {0x71, Action::Press, B::UpperRight},
    {0xC6, Action::SideIfTreo, B::SideButton},
    {0xC7, Action::SideIfTreo, B::SideButton},
};

constexpr KeyUpRule kOtherRecordScreen[] = {
    {0x70, Action::Press, B::UpperLeft},
    {0x71, Action::Press, B::UpperRight},
    {0xC7, Action::SideIfTreo, B::SideButton},
};

using Rules = std::span<const KeyUpRule>;

// The first matching row of the device table applies.
Rules KeyUpRules(KeyScreen screen, DeviceModel model) {
  bool home = screen == KeyScreen::Home;
  switch (model) {
    case kModelHerm:
      return kSoftKeys;
    case kModelHtc:
      return home ? Rules(kOtherHomeScreen) : Rules(kModel2RecordScreen);
    case kModelPh20b:
      return kModel3;
    case kModelHpIpaqHw:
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
    case 0x25:  // VK_LEFT
      return B::LeftNavPad;
    case 0x26:  // VK_UP
      return B::UpNavPad;
    case 0x27:  // VK_RIGHT
      return B::RightNavPad;
    case 0x28:  // VK_DOWN
      return B::DownNavPad;
    case 0x86:  // VK_ACTION
      return B::CenterNavPad;
    case 0x0D:  // VK_RETURN
      if (screen == KeyScreen::RecordPlayback) return B::CenterNavPad;
      return std::nullopt;
    case 0x70:  // VK_F1, left soft key
      return B::UpperLeft;
    case 0x71:  // VK_F2, right soft key
      return B::UpperRight;
    default:
      return std::nullopt;
  }
}

KeyUpResult TranslateKeyUp(KeyScreen screen, KeyCode key, const DeviceProfile& device) {
  for (const KeyUpRule& rule : KeyUpRules(screen, device.model)) {
    if (rule.key != key) continue;
    switch (rule.action) {
      case Action::Press:
        return KeyUpResult::Pressed(rule.button);
      case Action::Swallow:
        return KeyUpResult::Swallowed();
      case Action::SideIfTreo:
        return device.isPalmTreo ? KeyUpResult::Pressed(B::SideButton) : KeyUpResult::Swallowed();
    }
  }
  return KeyUpResult::NotHandled();
}

std::optional<HardwareButton> TranslateHotKey(int idOffset, DeviceModel model) {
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
  if (isPalmTreo) {
    switch (key) {
      case 0x70:
        return B::UpperLeft;
      case 0x71:
        return B::UpperRight;
      case 0xC1:
        return B::Button2;
      case 0xC2:
        return B::Button3;
      case 0xC6:
      case 0xC7:
        return B::SideButton;
      default:
        return std::nullopt;
    }
  }
  switch (key) {
    case 0xC1:
      return B::Button1;
    case 0xC2:
      return B::Button2;
    case 0xC3:
      return B::Button3;
    case 0xC4:
      return B::Button4;
    case 0xC5:
      return B::SideButton;
    default:
      return std::nullopt;
  }
}

}  // namespace plx
