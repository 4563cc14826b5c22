// The Button Setup screen's decisions without its window: the rows and the names they
// show, each mode's function menu with its checked and greyed items, a chosen function
// going into the shown mode's record only, and the rules of the three check boxes.
#include "recorder/shell/button_setup_logic.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/text.h"
#include "recorder/shell/button_function.h"
#include "recorder/shell/default_assignments.h"
#include "recorder/shell/settings_screen_ids.h"
#include "recorder/shell/settings_screen_templates.h"

namespace plx {
namespace {

using namespace settings;
using B = HardwareButton;
using F = ButtonFunction;
using M = ScreenMode;

// The state of the three boxes, in the order of ShowChecks' parameters. The brace lists in the
// tests rely on this order.
struct Checks {
  bool defaultChecked = false;
  bool userDefined = false;
  bool save = false;
  bool operator==(const Checks&) const = default;
};

// Keeps the latest value for each control or tab, so the tests see the final state of the screen
// and not the calls that led to it.
struct FakeView : ButtonSetupView {
  std::map<int, std::u16string> names;
  Checks checks;
  std::map<M, bool> pressed;
  void ShowFunctionName(int id, std::u16string_view name) override { names[id] = name; }
  void ShowChecks(bool d, bool u, bool s) override { checks = {d, u, s}; }
  void PressTab(M mode, bool p) override { pressed[mode] = p; }
};

int NameIdOf(B button) {
  for (const ButtonSetupRow& row : ButtonSetupRows()) {
    if (row.button == button) return row.nameId;
  }
  // No row shows this button. Looking up view.names with the 0 adds an empty entry, so the name
  // checks fail instead of crashing.
  return 0;
}

// The function menu of a mode as the resources hold it.
Menu FunctionMenu(M mode) {
  for (const MenuTemplate& menu : SettingsScreenMenus()) {
    // The template's top level holds the popup, so the function items are in its first submenu. A
    // mode without a template gives an empty menu, which fails the count of offered functions.
    if (menu.id == FunctionMenuOfMode(mode)) return Menu(menu.items).SubMenu(0);
  }
  return Menu();
}

// The logic works on the fixture's own records, so a test can change a record directly and also
// see there what the logic wrote. It is declared last because its initializer uses the members
// above it, and members are initialized in the order of declaration.
struct ButtonSetupLogicTest : ::testing::Test {
  // Tests also call this between table cases to bring the functions back to the defaults. It does
  // not reset the check box flags, so those tests set the flags themselves.
  void SetUp() override {
    for (int m = 0; m < kScreenModeCount; ++m) {
      ApplyDefaultAssignments(records[m], static_cast<M>(m), device);
    }
  }
  DeviceProfile device;
  ButtonRecords records;
  FakeView view;
  bool hasPhone = false;
  ButtonSetupLogic logic{records, device, hasPhone, view};
};

TEST_F(ButtonSetupLogicTest, TheRowsShowTheShownModesFunctionsAndTheTabsFollowTheMode) {
  logic.Open();
  EXPECT_EQ(logic.shownMode(), M::Home);
  EXPECT_EQ(N(view.names[NameIdOf(B::RightNavPad)]), "Record");
  EXPECT_EQ(N(view.names[NameIdOf(B::LeftNavPad)]), "Go to Rec+ Screen");
  EXPECT_EQ(N(view.names[NameIdOf(B::Button1)]), "PPC Preferences");
  EXPECT_TRUE(view.pressed[M::Home]);
  logic.ShowMode(M::Playback);
  // Changing the mode has to release the old tab as well as press the new one.
  EXPECT_FALSE(view.pressed[M::Home]);
  EXPECT_TRUE(view.pressed[M::Playback]);
  EXPECT_EQ(N(view.names[NameIdOf(B::RightNavPad)]), "Fast Fwd");
  EXPECT_EQ(N(view.names[NameIdOf(B::UpperLeft)]), "Volume Down");
  // Names are kept by control id, so this count proves that the rows have different ids and that
  // the lookups above added no stray entry.
  EXPECT_EQ(view.names.size(), static_cast<std::size_t>(kHardwareButtonCount));
}

// Each mode's menu holds exactly the functions offered in that mode, under their names.
TEST_F(ButtonSetupLogicTest, EachModesMenuHoldsTheFunctionsOfferedInIt) {
  for (int m = 0; m < kScreenModeCount; ++m) {
    const Menu menu = FunctionMenu(static_cast<M>(m));
    std::size_t offered = 0;
    for (const ButtonFunctionInfo& info : ButtonFunctionTable()) {
      // The commands are indexed by mode; 0 means that the function is not offered in it.
      const std::int32_t command = info.menuCommand[m];
      if (command == 0) continue;
      ++offered;
      bool found = false;
      for (const MenuItem& item : menu.items()) {
        // An item with the right command but another text leaves found false, so both have to
        // match.
        if (item.command == command) found = item.text == info.name;
      }
      EXPECT_TRUE(found) << "mode " << m << ": " << N(info.name);
    }
    // The loop proved that nothing offered is missing; equal counts prove that the menu has
    // nothing beyond that.
    EXPECT_EQ(menu.items().size(), offered) << "mode " << m;
  }
}

// The row's function is checked when its mode's menu has an item for it; "PPC Preferences"
// is greyed off Buttons 1 to 4 and the soft keys, "PPC Prefs-Phone/Grn" without a phone.
TEST_F(ButtonSetupLogicTest, TheMenuChecksTheRowsFunctionAndGreysWhatTheRowCannotTake) {
  struct Case {
    M mode;
    B row;
    F function;
    int checkedCommand;  // 0: none checked
    bool preferencesEnabled;
  } cases[] = {
      {M::Home, B::CenterNavPad, F::PlaySelected, 32948, false},
      {M::Home, B::Button2, F::PpcPreferences, 33008, true},
      {M::Home, B::UpperLeft, F::Alarm, 32952, true},
      {M::Idle, B::SideButton, F::Record, 32895, false},
      {M::Idle, B::CenterNavPad, F::PlaySelected, 0, false},  // the Idle menu has no item
      {M::Record, B::LeftNavPad, F::Rewind, 32912, false},
      {M::Playback, B::Button4, F::VolumeUp, 32923, true},
      {M::Home, B::Button1, F::RenameFile, 0, true},
      {M::Idle, B::Button3, F::PpcPrefsCalendar, 0, true},
      {M::Playback, B::UpperRight, F::PpcPrefsMessaging, 0, true},
  };
  for (bool phone : {false, true}) {
    hasPhone = phone;
    // The phone setting is given at construction, so each setting needs a logic of its own. Both
    // work on the same records.
    ButtonSetupLogic withPhone(records, device, phone, view);
    for (const Case& c : cases) {
      withPhone.ShowMode(c.mode);
      // Written after ShowMode, so PrepareMenu has to read the record as it is now. Changes from
      // earlier cases stay in the records, which does no harm because a case sets the function of
      // its own row.
      records[static_cast<int>(c.mode)].functions[Index(c.row)] = c.function;
      const Menu menu = withPhone.PrepareMenu(c.row, FunctionMenu(c.mode));
      const std::string label = "mode " + std::to_string(static_cast<int>(c.mode)) + " row " +
                                std::to_string(Index(c.row)) + (phone ? " phone" : "");
      // Stays 0 when no item is checked, which is what the cases with command 0 expect.
      int checked = 0;
      for (const MenuItem& item : menu.items()) {
        if (item.flags & kMenuChecked) {
          EXPECT_EQ(checked, 0) << label << ": one item checked at most";
          checked = item.command;
        }
      }
      EXPECT_EQ(checked, c.checkedCommand) << label;
      const ButtonFunctionInfo* preferences = FindButtonFunction(F::PpcPreferences);
      const ButtonFunctionInfo* phoneGreen = FindButtonFunction(F::PpcPrefsPhoneGreen);
      // Each mode's menu has its own command for the same function, so it is looked up by mode.
      // The expected value belongs to the row and is the same with and without a phone, whereas
      // the next check depends on the phone alone.
      EXPECT_EQ(menu.IsEnabled(preferences->menuCommand[static_cast<int>(c.mode)]),
                c.preferencesEnabled)
          << label;
      EXPECT_EQ(menu.IsEnabled(phoneGreen->menuCommand[static_cast<int>(c.mode)]), phone) << label;
    }
  }
}

TEST_F(ButtonSetupLogicTest, AChosenFunctionGoesIntoTheShownModeAndAChangeChecksUserDefined) {
  struct Case {
    M mode;
    B row;
    int command;
    F function;
    // Whether the command gives the row a function other than its default, which SetUp has put
    // there.
    bool changes;
  } cases[] = {
      {M::Record, B::SideButton, 32908, F::None, true},
      {M::Home, B::RightNavPad, 32946, F::Record, false},  // what the row has already
      {M::Home, B::Button1, 33005, F::PpcHome, true},      // a command no item carries
      {M::Idle, B::Button4, 33247, F::PpcPrefsMessaging, true},
      {M::Playback, B::CenterNavPad, 32916, F::PauseResume, false},
  };
  for (const Case& c : cases) {
    SetUp();
    // The flags start as the opposite of what a change must produce, so both outcomes can be told
    // apart: {true, false, false} if nothing changed, {false, true, true} if something did.
    for (ButtonAssignments& record : records) {
      record.defaultChecked = true;
      record.userDefinedChecked = record.saveChecked = false;
    }
    const ButtonRecords before = records;
    logic.Open();
    logic.ShowMode(c.mode);
    // Choose is given just a command. The row it applies to is the one this call prepared the menu
    // for, so the call is needed although its result is not used.
    logic.PrepareMenu(c.row, FunctionMenu(c.mode));
    ASSERT_TRUE(logic.Choose(c.command)) << c.command;
    const ButtonAssignments& record = records[static_cast<int>(c.mode)];
    EXPECT_EQ(record.functions[Index(c.row)], c.function) << c.command;
    EXPECT_EQ(view.names[NameIdOf(c.row)], ButtonFunctionName(c.function)) << c.command;
    const Checks expected = c.changes ? Checks{false, true, true} : Checks{true, false, false};
    EXPECT_EQ(view.checks, expected) << c.command;
    // The boxes on the screen and the flags in the record must agree, so both are compared with
    // the same expected state.
    EXPECT_EQ((Checks{record.defaultChecked, record.userDefinedChecked, record.saveChecked}),
              expected)
        << c.command;
    for (int m = 0; m < kScreenModeCount; ++m) {
      if (m == static_cast<int>(c.mode)) continue;
      EXPECT_EQ(records[m].functions, before[m].functions) << "mode " << m;
      // The other records started with defaultChecked set, so a change that reached them would
      // show here.
      EXPECT_TRUE(records[m].defaultChecked) << "mode " << m;
    }
  }
  EXPECT_FALSE(logic.Choose(32838)) << "a command that assigns no function";
}

// The boxes after a click, by their state before it; Default also resets the shown mode's
// functions (only those) to the device's defaults.
TEST_F(ButtonSetupLogicTest, TheCheckBoxesFollowTheirRules) {
  // Default and User Defined report their new state with the click. Save has a single kind of
  // click, because clicking it sets the box and never clears it.
  enum class Click { kDefaultOn, kDefaultOff, kUserOn, kUserOff, kSave };
  // The state is {default, user defined, save}. Unchecking User Defined clears Save too, while
  // unchecking Default leaves the other two alone: {true, true, false} becomes {false, true,
  // false}.
  struct Case {
    const char* what;
    Checks before;
    Click click;
    Checks after;
    bool resets;
  } cases[] = {
      {"default checked", {false, true, true}, Click::kDefaultOn, {true, false, false}, true},
      {"default unchecked", {true, false, false}, Click::kDefaultOff, {false, false, false}, false},
      {"default unchecked, others kept",
       {true, true, false},
       Click::kDefaultOff,
       {false, true, false},
       false},
      {"user defined checked", {true, false, false}, Click::kUserOn, {false, true, true}, false},
      {"user defined unchecked",
       {false, true, true},
       Click::kUserOff,
       {false, false, false},
       false},
      {"save clicked", {true, false, false}, Click::kSave, {false, true, true}, false},
      {"save clicked while set", {false, true, true}, Click::kSave, {false, true, true}, false},
  };
  for (const Case& c : cases) {
    SetUp();
    logic.Open();
    logic.ShowMode(M::Playback);
    ButtonAssignments& playback = records[static_cast<int>(M::Playback)];
    // None is not the default here, so a reset shows as Fast Fwd in its place. The same mark in
    // the Home record reveals a reset that reaches too far.
    playback.functions[Index(B::RightNavPad)] = F::None;
    records[static_cast<int>(M::Home)].functions[Index(B::RightNavPad)] = F::None;
    // Set in the record after the mode was shown, so the click has to start from the record's
    // flags.
    playback.defaultChecked = c.before.defaultChecked;
    playback.userDefinedChecked = c.before.userDefined;
    playback.saveChecked = c.before.save;
    switch (c.click) {
      case Click::kDefaultOn:
        logic.DefaultClicked(true);
        break;
      case Click::kDefaultOff:
        logic.DefaultClicked(false);
        break;
      case Click::kUserOn:
        logic.UserDefinedClicked(true);
        break;
      case Click::kUserOff:
        logic.UserDefinedClicked(false);
        break;
      case Click::kSave:
        logic.SaveClicked();
        break;
    }
    EXPECT_EQ((Checks{playback.defaultChecked, playback.userDefinedChecked, playback.saveChecked}),
              c.after)
        << c.what;
    EXPECT_EQ(view.checks, c.after) << c.what;
    // In the cases without a reset the None mark must survive, which proves that the click left
    // the functions alone.
    EXPECT_EQ(playback.functions[Index(B::RightNavPad)], c.resets ? F::FastForward : F::None)
        << c.what;
    if (c.resets) {
      EXPECT_EQ(N(view.names[NameIdOf(B::RightNavPad)]), "Fast Fwd") << c.what;
    }
    EXPECT_EQ(records[static_cast<int>(M::Home)].functions[Index(B::RightNavPad)], F::None)
        << c.what << ": other modes keep theirs";
  }
}

}  // namespace
}  // namespace plx
