/*
 * Checks the choice of an icon number for a button, and the step that puts the icon's images on
 * the keypad. ChooseKeypadIcon works from function, mode, button and the rec-plus state alone.
 * SetKeypadIcon takes the function from the button records, asks for the choice, looks its number
 * up in the icon entries, and either hands the entry to the keypad button or shows the choice's
 * message. So there are two ways to fail: no choice at all, which is silent, and a choice without
 * an entry, which is reported.
 */
#include "recorder/shell/keypad_icons.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/context.h"
#include "platform/text.h"
#include "recording_message_boxes.h"
#include "test_platform.h"

namespace plx {
namespace {

using F = ButtonFunction;
using B = HardwareButton;
using M = ScreenMode;

struct IconCase {
  F function;
  M mode;
  B button;
  std::int32_t recPlusState;
  int icon;  // 0: no icon
  const char* message;
};

// One function can have several icons, picked by where the button sits: Play is 13 on the centre
// of the pad and 14 on its right. Messages are compared character for character, including odd
// spellings and the trailing space in the Record row, so tidying a text breaks its row. The
// rec-plus state is tested against zero: 1 and -5 both give icon 19, and 0 gives 5. Function
// values 0 and 33059 have no icon.
TEST(ChooseKeypadIcon, PicksByFunctionButtonAndState) {
  const IconCase cases[] = {
      {F::Play, M::Record, B::CenterNavPad, 0, 13, "PPC Play error in record"},
      {F::Play, M::Record, B::RightNavPad, 0, 14, "PPC Play ICON error in record"},
      {F::PlaySelected, M::Home, B::CenterNavPad, 0, 13, "PPC Play error in record"},
      {F::Record, M::Home, B::RightNavPad, 0, 5, "Record Image error in Home "},
      {F::Delete, M::Idle, B::UpperLeft, 0, 46, "DELETE Image error in home"},
      {F::Delete, M::Idle, B::Button1, 0, 15, "DELETE Image error in home"},
      {F::Alarm, M::Home, B::UpperRight, 0, 1, "Alarm Image error in home"},
      {F::Alarm, M::Home, B::SideButton, 0, 35, "Alarm Icon Image error in home"},
      {F::FileInformation, M::Home, B::Button2, 0, 16, "Alarm Image error in home"},
      {F::Menu, M::Home, B::UpperRight, 0, 43, "MENU_BUTTON Image error in home"},
      {F::PpcHome, M::Home, B::Button4, 0, 10, "PPC Home Image error in home"},
      {F::PpcHome, M::Home, B::UpperLeft, 0, 20, "PARLIVOX Home Image error in home"},
      {F::PpcPrefsPhoneGreen, M::Home, B::UpperLeft, 0, 44, "Phone Image error in home"},
      {F::PpcPrefsPhoneGreen, M::Home, B::Button1, 0, 44, "Phone Image error in home"},
      {F::PpcPrefsPhoneGreen, M::Home, B::UpNavPad, 0, 45, "Phone Image error in home"},
      {F::PpcPreferences, M::Home, B::Button1, 0, 47, "One Image error in home"},
      {F::PpcPreferences, M::Record, B::Button4, 0, 50, "Four Image error in home"},
      {F::PpcPreferences, M::Home, B::SideButton, 0, 0, ""},
      {F::None, M::Record, B::UpNavPad, 0, 12, "None image error in home"},
      {F::RecRecPlus, M::Idle, B::RightNavPad, 1, 19, "Record Image error in RecordIdle"},
      {F::RecRecPlus, M::Idle, B::RightNavPad, -5, 19, "Record Image error in RecordIdle"},
      {F::RecRecPlus, M::Idle, B::RightNavPad, 0, 5, "Record Image error in RecordIdle"},
      {F::PauseResume, M::Record, B::RightNavPad, 0, 22, "PPC Pause Image error in record"},
      {F::PauseResume, M::Playback, B::CenterNavPad, 0, 23, "Pause Image error in playback"},
      {F::PauseResume, M::Idle, B::CenterNavPad, 0, 0, ""},
      {F::Status, M::Record, B::UpperLeft, 0, 28, "Record Status Image error in record"},
      {F::Status, M::Record, B::Button1, 0, 29, "Record Status Icon Image error in record"},
      {F::Status, M::Playback, B::UpperRight, 0, 30, "Playback status Image error in playback"},
      {F::Status, M::Playback, B::SideButton, 0, 31,
       "Playback status ICON Image error in playback"},
      {F::Status, M::Home, B::UpperLeft, 0, 0, ""},
      {F::SkipToBeginning, M::Playback, B::Button1, 0, 25,
       "SkiptoBeginning Image error in playabck"},
      {F::Append, M::Playback, B::Button2, 0, 19, "Record Image error in RecordIdle"},
      {F::VolumeDown, M::Playback, B::UpperLeft, 0, 27, "VolumeUp Image error in playback"},
      {F::VolumeDown, M::Playback, B::DownNavPad, 0, 38, "VolumeUp Image error in playback"},
      {F::RenameFile, M::Home, B::UpperRight, 0, 52, "RENAME Image error in home"},
      {F::PpcPrefsMessaging, M::Home, B::Button3, 0, 53, "Calendar Image error in home"},
      {static_cast<F>(0), M::Home, B::Button1, 0, 0, ""},
      {static_cast<F>(33059), M::Home, B::Button1, 0, 0, ""},
  };
  for (const IconCase& c : cases) {
    std::optional<KeypadIconChoice> choice =
        ChooseKeypadIcon(c.function, c.mode, c.button, c.recPlusState);
    // Names the row in any failure below, since the expectations themselves print only the icon or
    // the text.
    SCOPED_TRACE(::testing::Message() << "function " << static_cast<int>(c.function) << " mode "
                                      << static_cast<int>(c.mode) << " button " << Index(c.button));
    if (c.icon == 0) {
      EXPECT_FALSE(choice.has_value());
      // Leaves before the optional is dereferenced; the row's message has nothing to be compared
      // with.
      continue;
    }
    // An assertion and not an expectation, because the lines below dereference the choice.
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->icon, c.icon);
    EXPECT_EQ(N(choice->missingMessage), c.message);
  }
}

// Sweeps the full product of table rows, modes and buttons with a rec-plus state of 0.
// Combinations without an icon are allowed and skipped, so this guards the range of the numbers,
// while the table above guards which number is picked.
TEST(ChooseKeypadIcon, EveryFunctionOnEveryButtonShowsAKnownIcon) {
  for (const ButtonFunctionInfo& row : ButtonFunctionTable()) {
    for (int b = 0; b < kHardwareButtonCount; ++b) {
      for (int m = 0; m < kScreenModeCount; ++m) {
        auto choice = ChooseKeypadIcon(row.id, static_cast<M>(m), static_cast<B>(b), 0);
        if (!choice) continue;
        EXPECT_GE(choice->icon, 1);
        EXPECT_LE(choice->icon, 53);
        // The numbers from 1 to 53 have one gap, which the two bounds alone would let through.
        EXPECT_NE(choice->icon, 39);
        // SetKeypadIcon shows this text when the entry is missing, so an empty one would give a
        // blank box.
        EXPECT_FALSE(choice->missingMessage.empty());
      }
    }
  }
}

// Keeps each entry it is given, so a test can check both the images and that nothing was set.
class FakeKeypadButton : public KeypadButton {
 public:
  void SetImages(const KeypadIconEntry& entry) override { shown.push_back(entry); }
  std::vector<KeypadIconEntry> shown;
};

// An entry whose images are told apart by their width: tag for normal, tag + 100 pressed.
KeypadIconEntry Entry(int code, int tag) {
  // Tag 2, for example, gives widths 2 and 102, so a test can tell which entry was used and that
  // the two images were not swapped.
  return {static_cast<KeypadIcon>(code), Image::Filled(tag, 1, Color{}),
          Image::Filled(tag + 100, 1, Color{})};
}

// The member initializers run before the constructor body, so the icon list is already filled when
// the body hands it to the source. The source holds a pointer to the records, so a test can fill
// them in afterwards and Set still sees the change.
class SetKeypadIconTest : public ::testing::Test {
 protected:
  SetKeypadIconTest() {
    platform.messageBoxes = boxes;
    source.records = &records;
    source.icons = icons;
  }
  bool Set(M mode, B button) { return SetKeypadIcon(platform, source, keypad, mode, button); }

  testing::RecordingMessageBoxes boxes;
  testing::TestPlatform platformFakes;
  // A reference into platformFakes, which must therefore be declared first: members are
  // initialized in the order of their declaration.
  Platform& platform = platformFakes.platform;
  ButtonRecords records;
  // Two entries with code 14: the first wins. No entry for 27 (Volume Down on a soft key).
  std::vector<KeypadIconEntry> icons = {Entry(13, 1), Entry(14, 2), Entry(14, 3), Entry(22, 4)};
  KeypadIconSource source;
  FakeKeypadButton keypad;
};

TEST_F(SetKeypadIconTest, GivesTheButtonBothImagesOfTheFirstEntry) {
  // The records are indexed by screen mode: 0 is Home, 1 Idle, 2 Record and 3 Playback. A function
  // stored under another index would not be found by the Set call below.
  records[2].functions[Index(B::RightNavPad)] = F::Play;
  EXPECT_TRUE(Set(M::Record, B::RightNavPad));
  ASSERT_EQ(keypad.shown.size(), 1u);
  EXPECT_EQ(keypad.shown[0].code, 14);
  // Icon 14 has entries with tags 2 and 3; a width of 2 shows that the search stopped at the
  // first.
  EXPECT_EQ(keypad.shown[0].normalImage.width, 2);
  EXPECT_EQ(keypad.shown[0].pressedImage.width, 102);
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SetKeypadIconTest, MissingIconShowsTheRowsMessageAndKeepsTheImages) {
  // Volume Down on this button asks for icon 27, so the choice succeeds and the lookup fails. That
  // is the case which has to be reported.
  records[3].functions[Index(B::UpperLeft)] = F::VolumeDown;
  EXPECT_FALSE(Set(M::Playback, B::UpperLeft));
  EXPECT_TRUE(keypad.shown.empty());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "VolumeUp Image error in playback");
  EXPECT_EQ(boxes.shown()[0].caption, "");
}

TEST_F(SetKeypadIconTest, CasesWithoutAnIconChangeNothingAndSayNothing) {
  // Neither function has an icon for the button and mode used below, so there is no choice and no
  // message to show.
  records[0].functions[Index(B::SideButton)] = F::PpcPreferences;
  records[1].functions[Index(B::CenterNavPad)] = F::PauseResume;
  EXPECT_FALSE(Set(M::Home, B::SideButton));
  EXPECT_FALSE(Set(M::Idle, B::CenterNavPad));
  // A fresh record carries no function at all.
  EXPECT_FALSE(Set(M::Playback, B::Button1));
  EXPECT_TRUE(keypad.shown.empty());
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SetKeypadIconTest, RecPlusStateComesFromTheSource) {
  records[1].functions[Index(B::RightNavPad)] = F::RecRecPlus;
  source.recPlusState = 1;
  EXPECT_FALSE(Set(M::Idle, B::RightNavPad));  // icon 19 is not in the table
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "Record Image error in RecordIdle");
}

}  // namespace
}  // namespace plx
