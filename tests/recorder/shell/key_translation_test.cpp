/*
 * Checks the four ways a key turns into a hardware button: key down by screen, key up by screen
 * and device, hot key by offset and model, and launch key by a Treo flag. Three of them return an
 * optional button, where nullopt means the key stands for none. Key up has a richer result,
 * because a key that is swallowed must be told apart from one that is not handled. Each
 * translation is driven by a table whose rows depend on nothing but their own inputs.
 */
#include "recorder/shell/key_translation.h"

#include <gtest/gtest.h>

namespace plx {
namespace {

using B = HardwareButton;
using S = KeyScreen;

// Key down takes no device, so the screen is the one thing that can change a key's meaning here.
// For example, 0x0D is the centre button on RecordPlayback and no button on Home, while 0x86 is
// the centre button on both.
struct KeyDownCase {
  S screen;
  KeyCode key;
  std::optional<B> button;
};

TEST(TranslateKeyDown, NavigationPadAndSoftKeys) {
  const KeyDownCase cases[] = {
      {S::Home, 0x25, B::LeftNavPad},
      {S::Home, 0x26, B::UpNavPad},
      {S::RecordPlayback, 0x27, B::RightNavPad},
      {S::Home, 0x28, B::DownNavPad},
      {S::Home, 0x86, B::CenterNavPad},
      {S::RecordPlayback, 0x86, B::CenterNavPad},
      {S::RecordPlayback, 0x0D, B::CenterNavPad},
      {S::Home, 0x0D, std::nullopt},
      {S::Home, 0x70, B::UpperLeft},
      {S::RecordPlayback, 0x71, B::UpperRight},
      {S::Home, 0xC1, std::nullopt},
      {S::Home, 0x41, std::nullopt},
  };
  for (const KeyDownCase& c : cases) {
    // The whole optional is compared, so a nullopt row fails if the key yields a button.
    EXPECT_EQ(TranslateKeyDown(c.screen, c.key), c.button)
        << static_cast<int>(c.screen) << " key " << c.key;
  }
}

// The name becomes part of the test's own name, so it must be unique within the table and hold
// only letters, digits or underscores; GoogleTest rejects other names.
struct KeyUpCase {
  const char* name;
  S screen;
  DeviceProfile device;
  KeyCode key;
  KeyUpResult result;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KeyUpCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const KeyUpCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class TranslateKeyUpTest : public ::testing::TestWithParam<KeyUpCase> {};

TEST_P(TranslateKeyUpTest, FollowsTheDeviceTable) {
  const KeyUpCase& c = GetParam();
  KeyUpResult result = TranslateKeyUp(c.screen, c.key, c.device);
  EXPECT_EQ(result.kind, c.result.kind) << c.name;
  // The button is compared for Pressed alone, since the other two kinds are fully described by
  // their kind.
  if (c.result.kind == KeyUpResult::Kind::Pressed) {
    EXPECT_EQ(result.button, c.result.button) << c.name;
  }
}

const KeyUpResult kNotHandled = KeyUpResult::NotHandled();
const KeyUpResult kSwallowed = KeyUpResult::Swallowed();
KeyUpResult Pressed(B b) { return KeyUpResult::Pressed(b); }

// The second member is set for kTreo only. kModel12 leaves it false although its model constant
// also names a Treo, so its rows follow from the model and not from the flag.
constexpr DeviceProfile kModel1 = {kModelHerm, false};
constexpr DeviceProfile kModel2 = {kModelHtc, false};
constexpr DeviceProfile kModel3 = {kModelPh20b, false};
constexpr DeviceProfile kModel4 = {kModelHpIpaqHw, false};
constexpr DeviceProfile kModel12 = {kModelPalmTreo750w, false};
constexpr DeviceProfile kModel13 = {kModelHpIpaqH5000, false};
constexpr DeviceProfile kTreo = {kModelPalmTreo700w, true};
constexpr DeviceProfile kOther = {kModelOther, false};

// The same key can change meaning with both device and screen. On kModel2, 0xC6 is swallowed at
// Home and is the side button on RecordPlayback; on kTreo it is the side button at Home and not
// handled on RecordPlayback, where 0xC7 takes that place. A new row should name the screen and
// device that make it differ.
INSTANTIATE_TEST_SUITE_P(
    Devices, TranslateKeyUpTest,
    ::testing::Values(
        KeyUpCase{"Model1SoftKey", S::RecordPlayback, kModel1, 0x71, Pressed(B::UpperRight)},
        KeyUpCase{"Model1App6", S::Home, kModel1, 0xC6, kNotHandled},
        KeyUpCase{"Model2HomeApp6", S::Home, kModel2, 0xC6, kSwallowed},
        KeyUpCase{"Model2RecordApp6", S::RecordPlayback, kModel2, 0xC6, Pressed(B::SideButton)},
        KeyUpCase{"Model2RecordApp7", S::RecordPlayback, kModel2, 0xC7, kNotHandled},
        KeyUpCase{"Model3F3", S::Home, kModel3, 0x72, Pressed(B::Button1)},
        KeyUpCase{"Model3F4", S::RecordPlayback, kModel3, 0x73, Pressed(B::Button4)},
        KeyUpCase{"Model3App3", S::Home, kModel3, 0xC3, Pressed(B::Button2)},
        KeyUpCase{"Model3App4", S::Home, kModel3, 0xC4, Pressed(B::UpperLeft)},
        KeyUpCase{"Model3App5", S::Home, kModel3, 0xC5, Pressed(B::UpperRight)},
        KeyUpCase{"Model3App6", S::Home, kModel3, 0xC6, Pressed(B::Button3)},
        KeyUpCase{"Model3App8", S::RecordPlayback, kModel3, 0xC8, Pressed(B::SideButton)},
        KeyUpCase{"Model3F1", S::Home, kModel3, 0x70, kNotHandled},
        KeyUpCase{"Model4HomeF1", S::Home, kModel4, 0x70, Pressed(B::UpperLeft)},
        KeyUpCase{"Model4HomeApp7", S::Home, kModel4, 0xC7, kSwallowed},
        KeyUpCase{"Model4RecordF1", S::RecordPlayback, kModel4, 0x70, kNotHandled},
        KeyUpCase{"Model12App1", S::Home, kModel12, 0xC1, Pressed(B::Button2)},
        KeyUpCase{"Model12App2", S::RecordPlayback, kModel12, 0xC2, Pressed(B::Button3)},
        KeyUpCase{"Model12App7", S::Home, kModel12, 0xC7, Pressed(B::SideButton)},
        KeyUpCase{"Model13F6", S::RecordPlayback, kModel13, 0x75, Pressed(B::SideButton)},
        KeyUpCase{"Model13F1", S::Home, kModel13, 0x70, kNotHandled},
        KeyUpCase{"TreoHomeApp6", S::Home, kTreo, 0xC6, Pressed(B::SideButton)},
        KeyUpCase{"TreoRecordApp6", S::RecordPlayback, kTreo, 0xC6, kNotHandled},
        KeyUpCase{"TreoRecordApp7", S::RecordPlayback, kTreo, 0xC7, Pressed(B::SideButton)},
        KeyUpCase{"OtherHomeApp7", S::Home, kOther, 0xC7, kSwallowed},
        KeyUpCase{"OtherRecordApp7", S::RecordPlayback, kOther, 0xC7, kSwallowed},
        KeyUpCase{"OtherSoftKey", S::Home, kOther, 0x70, Pressed(B::UpperLeft)},
        KeyUpCase{"OtherArrow", S::Home, kOther, 0x25, kNotHandled}),
    [](const auto& info) { return std::string(info.param.name); });

// The model matters for some offsets: 1 gives Button2 on kModelHpIpaqHw but Button1 on
// kModelPalmTreo800w, which also gives Button1 for offset 2. Offsets outside the range, such as -1
// and 6, must give no button.
TEST(TranslateHotKey, OffsetsGiveButtons) {
  struct Case {
    int offset;
    DeviceModel model;
    std::optional<B> button;
  };
  const Case cases[] = {
      {0, kModelOther, B::Button3},        {0, kModelPalmTreo800w, B::Button4},
      {1, kModelHpIpaqHw, B::Button2},     {1, kModelPalmTreo800w, B::Button1},
      {2, kModelPalmTreo800w, B::Button1}, {3, kModelOther, B::Button4},
      {4, kModelOther, B::SideButton},     {5, kModelHpIpaqHw, std::nullopt},
      {-1, kModelOther, std::nullopt},     {6, kModelOther, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateHotKey(c.offset, c.model), c.button)
        << "offset " << c.offset << " model " << c.model;
  }
}

// Without the flag, 0xC1 to 0xC5 run in order through Button1 to Button4 and the side button. With
// it, 0xC1 and 0xC2 shift to Button2 and Button3, 0xC3 has no button, and 0xC6 and 0xC7 share the
// side button.
TEST(TranslateLaunchKey, DependsOnTreo) {
  struct Case {
    KeyCode key;
    bool treo;
    std::optional<B> button;
  };
  const Case cases[] = {
      {0x70, true, B::UpperLeft},  {0x71, true, B::UpperRight}, {0xC1, true, B::Button2},
      {0xC2, true, B::Button3},    {0xC6, true, B::SideButton}, {0xC7, true, B::SideButton},
      {0xC3, true, std::nullopt},  {0xC1, false, B::Button1},   {0xC2, false, B::Button2},
      {0xC3, false, B::Button3},   {0xC4, false, B::Button4},   {0xC5, false, B::SideButton},
      {0x70, false, std::nullopt}, {0xC7, false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateLaunchKey(c.key, c.treo), c.button) << "key " << c.key << " " << c.treo;
  }
}

}  // namespace
}  // namespace plx
