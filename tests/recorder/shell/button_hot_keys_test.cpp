/*
 * Checks which hot keys are requested for a record of button functions, and which ids are
 * released, with a recording keyboard in place of the system's. A test builds a record from the
 * defaults or from AllTaken, registers it for a device, and compares the attempts in order as {id,
 * key}. An id is the screen's base plus an offset, and the device decides which offsets and keys
 * are used. Translating a hot key turns the offset back into a button.
 */
#include "recorder/shell/button_hot_keys.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/context.h"
#include "platform/keys.h"
#include "recorder/shell/default_assignments.h"
#include "recording_keyboard.h"

namespace plx {
namespace {

using F = ButtonFunction;
using B = HardwareButton;

constexpr WindowHandle kWindow = 0x51;

class HotKeyTest : public ::testing::Test {
 protected:
  void Register(int base, const ButtonAssignments& record, const DeviceProfile& device) {
    RegisterButtonHotKeys(keyboard, kWindow, base, record, device);
  }
  // Every registration attempt as {id, key}, after checking each names the window and the
  // modifier the buttons use.
  std::vector<std::pair<int, int>> Attempts() const {
    std::vector<std::pair<int, int>> out;
    for (const auto& a : keyboard.attempts()) {
      EXPECT_EQ(a.window, kWindow);
      EXPECT_EQ(a.modifiers, 0x0008u);
      out.push_back({a.id, a.key});
    }
    return out;
  }
  // Keeps the order of the calls, since the tests compare whole lists.
  std::vector<int> UnregisteredIds() const {
    std::vector<int> out;
    for (const auto& u : keyboard.unregisterCalls()) {
      EXPECT_EQ(u.window, kWindow);
      out.push_back(u.id);
    }
    return out;
  }
  testing::RecordingKeyboard keyboard;
};

ButtonAssignments Defaults(ScreenMode mode, const DeviceProfile& device) {
  ButtonAssignments record;
  ApplyDefaultAssignments(record, mode, device);
  return record;
}

// Every application button and the side button carries a function of the program.
ButtonAssignments AllTaken() {
  ButtonAssignments record;
  // None counts as a function of the program, so no button is left to the handheld and the
  // device's whole group gets registered.
  record.functions.fill(F::None);
  return record;
}

using Registrations = std::vector<std::pair<int, int>>;

TEST_F(HotKeyTest, TreoDefaultsRegisterTheTreoGroup) {
  DeviceProfile treo{kModelPalmTreo700w, true};
  Register(kHomeHotKeyBase, Defaults(ScreenMode::Home, treo), treo);
  // The base is 4000 here, so the ids stand for offsets 1, 0 and 4, requested in that order.
  EXPECT_EQ(Attempts(), (Registrations{{4001, 0xC1}, {4000, 0xC2}, {4004, 0xC3}}));
}

TEST_F(HotKeyTest, Treo800wSideButtonUsesItsOwnKey) {
  DeviceProfile treo{kModelPalmTreo800w, true};
  Register(kRecordScreenHotKeyBase, Defaults(ScreenMode::Record, treo), treo);
  EXPECT_EQ(Attempts(), (Registrations{{401, 0xC1}, {400, 0xC2}, {404, 0xC6}}));
}

TEST_F(HotKeyTest, ButtonsLeftToTheHandheldGetNoHotKey) {
  // A Treo 700wx is no Treo here: Buttons 1 to 4 default to PPC Preferences.
  DeviceProfile device{kModelPalmTreo700w, false};
  Register(kHomeHotKeyBase, Defaults(ScreenMode::Home, device), device);
  // Just the side button remains, at offset 4.
  EXPECT_EQ(Attempts(), (Registrations{{4004, 0xC5}}));
}

TEST_F(HotKeyTest, NoneStillTakesTheKey) {
  DeviceProfile device{kModelOther, false};
  ButtonAssignments record = Defaults(ScreenMode::Home, device);
  // Buttons 1, 3 and 4 keep PPC Preferences by default, and the side button gets it on the next
  // line. That leaves Button 2 alone, with offset 1 and id 4001.
  record.functions[Index(B::Button2)] = F::None;
  record.functions[Index(B::SideButton)] = F::PpcPreferences;
  Register(kHomeHotKeyBase, record, device);
  EXPECT_EQ(Attempts(), (Registrations{{4001, 0xC2}}));
}

TEST_F(HotKeyTest, Model4DecidesEachKeyByItsOwnButton) {
  DeviceProfile device{kModelHpIpaqHw, false};
  {
    // Attempts pile up in the keyboard, so a block that compares the whole list starts with a new
    // one.
    keyboard = testing::RecordingKeyboard();
    Register(400, AllTaken(), device);
    EXPECT_EQ(Attempts(),
              (Registrations{
                  {401, 0xC1}, {400, 0xC2}, {404, 0xC3}, {403, 0xCA}, {405, 0xCB}, {402, 0xCC}}));
  }
  {
    // Button 2 decides two keys; Button 1 decides offset 1, whose message runs Button 2.
    keyboard = testing::RecordingKeyboard();
    ButtonAssignments record = AllTaken();
    record.functions[Index(B::Button2)] = F::PpcPreferences;
    Register(400, record, device);
    // Compared with the full list above, ids 400 and 405 are gone, with the keys 0xC2 and 0xCB:
    // the two that Button 2 decides.
    EXPECT_EQ(Attempts(), (Registrations{{401, 0xC1}, {404, 0xC3}, {403, 0xCA}, {402, 0xCC}}));
    EXPECT_EQ(TranslateHotKey(1, device.model), B::Button2);
  }
}

TEST_F(HotKeyTest, SideKeyOfOtherModels) {
  struct Case {
    DeviceModel model;
    KeyCode key;
  };
  const Case cases[] = {{kModelHtc, 0xC6},         {kModelPh20b, 0xC8},  {kModelArte, 0xC6},
                        {kModelHpIpaqH5000, 0x75}, {kModelKaiser, 0xE9}, {kModelHerm, 0xC5},
                        {kModelOther, 0xC5}};
  for (const Case& c : cases) {
    keyboard = testing::RecordingKeyboard();
    Register(kHomeHotKeyBase, AllTaken(), {c.model, false});
    // These models differ just in the key at offset 4, which is requested first; the other four
    // pairs are the same for all of them.
    EXPECT_EQ(
        Attempts(),
        (Registrations{{4004, c.key}, {4002, 0xC1}, {4001, 0xC2}, {4000, 0xC3}, {4003, 0xC4}}))
        << "model " << c.model;
  }
}

TEST_F(HotKeyTest, AKeyHeldElsewhereDoesNotStopTheOthers) {
  // In this group 0xC1 is the second key requested, so three more attempts must follow the failed
  // one: five attempts, four registrations.
  keyboard.HoldElsewhere(0xC1);
  Register(kHomeHotKeyBase, AllTaken(), {kModelOther, false});
  EXPECT_EQ(Attempts().size(), 5u);
  EXPECT_EQ(keyboard.registrations().size(), 4u);
}

TEST_F(HotKeyTest, UnregisterFreesTheIdsOfTheDevicesGroup) {
  struct Case {
    DeviceProfile device;
    std::vector<int> ids;
  };
  // The groups have three, six and five ids. Unregistering is given no record, so it releases the
  // device's whole group whatever functions the buttons had.
  const Case cases[] = {
      {{kModelPalmTreo700w, true}, {400, 401, 404}},
      {{kModelHpIpaqHw, false}, {400, 401, 402, 403, 404, 405}},
      {{kModelOther, false}, {400, 401, 402, 403, 404}},
  };
  for (const Case& c : cases) {
    keyboard = testing::RecordingKeyboard();
    // Nothing was registered on this keyboard, and the release calls are made all the same.
    UnregisterButtonHotKeys(keyboard, kWindow, kRecordScreenHotKeyBase, c.device);
    EXPECT_EQ(UnregisteredIds(), c.ids) << "model " << c.device.model;
  }
}

}  // namespace
}  // namespace plx
