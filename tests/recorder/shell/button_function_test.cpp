/*
 * Checks the link between button functions and menu commands in both directions, and the names
 * shown for functions. A mode and a function give a command, where 0 means that the mode's menu
 * has no item for it. A command gives back its function, or nothing when it assigns none. The
 * sweep over the function table ties the two directions together.
 */
#include "recorder/shell/button_function.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/text.h"

namespace plx {
namespace {

using F = ButtonFunction;
using M = ScreenMode;

struct MenuCase {
  M mode;
  F function;
  std::int32_t command;
};

class MenuCommandTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuCommandTest, GivesTheItemOfThatModesMenu) {
  const MenuCase& c = GetParam();
  EXPECT_EQ(MenuCommandForFunction(c.mode, c.function), c.command)
      << static_cast<int>(c.mode) << " " << static_cast<int>(c.function);
}

INSTANTIATE_TEST_SUITE_P(
    PinnedRows, MenuCommandTest,
    ::testing::Values(
        MenuCase{M::Home, F::GoToRecordScreen, 32970}, MenuCase{M::Idle, F::GoToRecordScreen, 0},
        MenuCase{M::Idle, F::Record, 32895}, MenuCase{M::Record, F::Menu, 32993},
        MenuCase{M::Playback, F::Menu, 32996}, MenuCase{M::Record, F::PpcPrefsPhoneRed, 0},
        MenuCase{M::Playback, F::PpcPrefsPhoneRed, 33019},
        MenuCase{M::Playback, F::VolumeDown, 32924}, MenuCase{M::Home, F::Rewind, 0},
        // No menu offers PPC Home.
        MenuCase{M::Home, F::PpcHome, 0},
        // Never shown checked, although their menus have items.
        MenuCase{M::Home, F::RenameFile, 0}, MenuCase{M::Idle, F::PpcPrefsCalendar, 0},
        MenuCase{M::Playback, F::PpcPrefsMessaging, 0},
        // Not a function, or not a mode.
        MenuCase{M::Home, static_cast<F>(0), 0}, MenuCase{static_cast<M>(4), F::Menu, 0}));

TEST(FunctionForMenuCommand, EveryMenuItemAssignsItsOwnFunction) {
  std::set<std::int32_t> seen;
  for (const ButtonFunctionInfo& row : ButtonFunctionTable()) {
    for (std::int32_t command : row.menuCommand) {
      // A 0 marks a mode whose menu lacks this function, so it cannot lead back to a row.
      if (command == 0) continue;
      // This also keeps commands unique to a row: one shared by two rows could map back to just
      // one of them.
      EXPECT_EQ(FunctionForMenuCommand(command), row.id) << command;
      seen.insert(command);
    }
  }
  // With an empty table the loops above would pass without checking anything.
  EXPECT_FALSE(seen.empty());
}

TEST(FunctionForMenuCommand, KnowsTheCommandsWithoutMenuItems) {
  for (std::int32_t command : {33005, 33009, 33013, 33017}) {
    EXPECT_EQ(FunctionForMenuCommand(command), F::PpcHome) << command;
  }
  EXPECT_EQ(FunctionForMenuCommand(33015), F::PpcPrefsPhoneRed);
  EXPECT_EQ(FunctionForMenuCommand(33247), F::PpcPrefsMessaging);
  // An unknown command gives no value at all, which callers can tell apart from a function
  // numbered 0.
  EXPECT_EQ(FunctionForMenuCommand(0), std::nullopt);
  EXPECT_EQ(FunctionForMenuCommand(40000), std::nullopt);
}

TEST(ButtonFunctionName, IsTheStringTableText) {
  EXPECT_EQ(N(ButtonFunctionName(F::PpcPrefsPhoneGreen)), "PPC Prefs-Phone/Grn");
  EXPECT_EQ(N(ButtonFunctionName(F::FastForward)), "Fast Fwd");
  EXPECT_EQ(N(ButtonFunctionName(F::Ok)), "OK");
  EXPECT_EQ(N(ButtonFunctionName(static_cast<F>(33059))), "");
}

}  // namespace
}  // namespace plx
