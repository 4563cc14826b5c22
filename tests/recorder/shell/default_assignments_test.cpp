/*
 * Checks the functions that ApplyDefaultAssignments gives the buttons for a mode and a device.
 * Buttons 1 to 4 depend on the device, so a table of devices is run through all four modes. The
 * other buttons are pinned per mode on one plain device. The last test separates what the call
 * overwrites, the functions and the mode, from what it keeps, the id and the flags.
 */
#include "recorder/shell/default_assignments.h"

#include <gtest/gtest.h>

#include <array>

namespace plx {
namespace {

using F = ButtonFunction;
using B = HardwareButton;
using M = ScreenMode;

constexpr std::array<M, 4> kModes = {M::Home, M::Idle, M::Record, M::Playback};

struct DeviceCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // or underscores, as GoogleTest requires.
  const char* name;
  DeviceProfile device;
  // Buttons 1 to 4; kSide stands for the mode's Side Button default.
  std::array<F, 4> buttons;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

// A marker for the table alone: the test replaces it before comparing, so it must not be the
// number of a real function.
constexpr F kSide = static_cast<F>(-1);
constexpr F kPpc = F::PpcPreferences;

class ApplicationButtonDefaultsTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(ApplicationButtonDefaultsTest, AreTheDevicesInEveryMode) {
  const DeviceCase& c = GetParam();
  for (M mode : kModes) {
    ButtonAssignments record;
    ApplyDefaultAssignments(record, mode, c.device);
    for (int i = 0; i < 4; ++i) {
      // For Model1, Button 3 is compared with what the same record holds for the side button, so
      // the expected function can change with the mode.
      F expected = c.buttons[i] == kSide ? record.functions[Index(B::SideButton)] : c.buttons[i];
      // Adding i works because Buttons 1 to 4 follow one another in HardwareButton.
      EXPECT_EQ(record.functions[Index(B::Button1) + i], expected)
          << c.name << " mode " << static_cast<int>(mode) << " Button " << i + 1;
    }
  }
}

// The model and the Treo flag both count. Model 700w gets the phone, Start and OK functions with
// the flag and four times PPC Preferences without it, while model 800w gets the same four
// functions either way.
INSTANTIATE_TEST_SUITE_P(
    Devices, ApplicationButtonDefaultsTest,
    ::testing::Values(DeviceCase{"Treo800w",
                                 {kModelPalmTreo800w, true},
                                 {F::Start, F::PpcPrefsCalendar, F::PpcPrefsMessaging, F::Ok}},
                      DeviceCase{"Treo700w",
                                 {kModelPalmTreo700w, true},
                                 {F::PpcPrefsPhoneGreen, F::Start, F::Ok, F::PpcPrefsPhoneRed}},
                      // The Treo row comes before the model rows.
                      DeviceCase{"TreoOnModel1",
                                 {kModelHerm, true},
                                 {F::PpcPrefsPhoneGreen, F::Start, F::Ok, F::PpcPrefsPhoneRed}},
                      DeviceCase{
                          "Treo700wx", {kModelPalmTreo700w, false}, {kPpc, kPpc, kPpc, kPpc}},
                      DeviceCase{"Model1", {kModelHerm, false}, {kPpc, kPpc, kSide, kPpc}},
                      DeviceCase{"Model3", {kModelPh20b, false}, {F::Start, kPpc, kPpc, F::Ok}},
                      DeviceCase{"Model4",
                                 {kModelHpIpaqHw, false},
                                 {F::PpcPrefsPhoneGreen, kPpc, kPpc, F::PpcPrefsPhoneRed}},
                      DeviceCase{"Model12",
                                 {kModelPalmTreo750w, false},
                                 {F::PpcPrefsPhoneGreen, F::Start, F::Ok, F::PpcPrefsPhoneRed}},
                      DeviceCase{"Model15",
                                 {kModelPalmTreo800w, false},
                                 {F::Start, F::PpcPrefsCalendar, F::PpcPrefsMessaging, F::Ok}},
                      DeviceCase{"Model2", {kModelHtc, false}, {kPpc, kPpc, kPpc, kPpc}},
                      DeviceCase{"Model14", {kModelKaiser, false}, {kPpc, kPpc, kPpc, kPpc}},
                      DeviceCase{"Other", {kModelOther, false}, {kPpc, kPpc, kPpc, kPpc}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PinnedDefault {
  M mode;
  B button;
  F function;
};

TEST(ApplyDefaultAssignments, SetsTheModesOwnButtons) {
  const PinnedDefault pinned[] = {
      {M::Home, B::RightNavPad, F::Record},
      {M::Home, B::LeftNavPad, F::GoToRecPlusScreen},
      {M::Home, B::SideButton, F::Record},
      {M::Idle, B::CenterNavPad, F::PlaySelected},
      {M::Idle, B::DownNavPad, F::ParlivoxHome},
      {M::Record, B::UpNavPad, F::None},
      {M::Record, B::DownNavPad, F::Stop},
      {M::Record, B::UpperRight, F::Status},
      {M::Playback, B::UpperLeft, F::VolumeDown},
      {M::Playback, B::UpperRight, F::VolumeUp},
      {M::Playback, B::CenterNavPad, F::PauseResume},
      {M::Playback, B::SideButton, F::Stop},
  };
  for (const PinnedDefault& p : pinned) {
    // A new record for each row, so no function can be left over from the row before.
    ButtonAssignments record;
    ApplyDefaultAssignments(record, p.mode, {kModelOther, false});
    EXPECT_EQ(record.functions[Index(p.button)], p.function)
        << "mode " << static_cast<int>(p.mode) << " button " << Index(p.button);
  }
}

TEST(ApplyDefaultAssignments, SetsTheModeAndKeepsIdAndFlags) {
  ButtonAssignments record;
  record.SetObjectId(77);
  record.saveChecked = true;
  record.userDefinedChecked = true;
  // Beam is a default of no button here, so one left anywhere after the call means that a button
  // was skipped.
  record.functions.fill(F::Beam);
  ApplyDefaultAssignments(record, M::Record, {kModelOther, false});
  // The mode is stored as its number, and Record is 2.
  EXPECT_EQ(record.mode, 2);
  EXPECT_EQ(record.ObjectId(), 77u);
  EXPECT_TRUE(record.saveChecked);
  EXPECT_TRUE(record.userDefinedChecked);
  // Applying the defaults does not check the Default box; a caller that wants it checked has to
  // set the flag itself.
  EXPECT_FALSE(record.defaultChecked);
  for (F function : record.functions) EXPECT_NE(function, F::Beam);
}

}  // namespace
}  // namespace plx
