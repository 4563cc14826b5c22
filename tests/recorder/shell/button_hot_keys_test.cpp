#include "recorder/shell/button_hot_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "recorder/shell/default_assignments.h"

namespace plx {
namespace {

using F = ButtonFunction;
using B = HardwareButton;

constexpr WindowHandle kWindow = 0x51;

// Records every call; keys in taken are refused as held by another program.
class RecordingRegistrar : public HotKeyRegistrar {
 public:
  struct Registration {
    int id;
    KeyCode key;
    bool operator==(const Registration&) const = default;
  };
  bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers, KeyCode key) override {
    EXPECT_EQ(window, kWindow);
    EXPECT_EQ(modifiers, 0x0008u);
    registered.push_back({id, key});
    return taken.count(key) == 0;
  }
  bool UnregisterHotKey(WindowHandle window, int id) override {
    EXPECT_EQ(window, kWindow);
    unregistered.push_back(id);
    return true;
  }
  std::vector<Registration> registered;
  std::vector<int> unregistered;
  std::set<KeyCode> taken;
};

ButtonAssignments Defaults(ScreenMode mode, const DeviceProfile& device) {
  ButtonAssignments record;
  ApplyDefaultAssignments(record, mode, device);
  return record;
}

// Every application button and the side button carries a function of the program.
ButtonAssignments AllTaken() {
  ButtonAssignments record;
  record.functions.fill(F::None);
  return record;
}

using Registrations = std::vector<RecordingRegistrar::Registration>;

TEST(RegisterButtonHotKeys, TreoDefaultsRegisterTheTreoGroup) {
  RecordingRegistrar registrar;
  DeviceProfile treo{kModelPalmTreo700w, true};
  RegisterButtonHotKeys(registrar, kWindow, kHomeHotKeyBase, Defaults(ScreenMode::Home, treo),
                        treo);
  EXPECT_EQ(registrar.registered, (Registrations{{4001, 0xC1}, {4000, 0xC2}, {4004, 0xC3}}));
}

TEST(RegisterButtonHotKeys, Treo800wSideButtonUsesItsOwnKey) {
  RecordingRegistrar registrar;
  DeviceProfile treo{kModelPalmTreo800w, true};
  RegisterButtonHotKeys(registrar, kWindow, kRecordScreenHotKeyBase,
                        Defaults(ScreenMode::Record, treo), treo);
  EXPECT_EQ(registrar.registered, (Registrations{{401, 0xC1}, {400, 0xC2}, {404, 0xC6}}));
}

TEST(RegisterButtonHotKeys, ButtonsLeftToTheHandheldGetNoHotKey) {
  // A Treo 700wx is no Treo here: Buttons 1 to 4 default to PPC Preferences.
  RecordingRegistrar registrar;
  DeviceProfile device{kModelPalmTreo700w, false};
  RegisterButtonHotKeys(registrar, kWindow, kHomeHotKeyBase, Defaults(ScreenMode::Home, device),
                        device);
  EXPECT_EQ(registrar.registered, (Registrations{{4004, 0xC5}}));
}

TEST(RegisterButtonHotKeys, NoneStillTakesTheKey) {
  RecordingRegistrar registrar;
  DeviceProfile device{kModelOther, false};
  ButtonAssignments record = Defaults(ScreenMode::Home, device);
  record.functions[Index(B::Button2)] = F::None;
  record.functions[Index(B::SideButton)] = F::PpcPreferences;
  RegisterButtonHotKeys(registrar, kWindow, kHomeHotKeyBase, record, device);
  EXPECT_EQ(registrar.registered, (Registrations{{4001, 0xC2}}));
}

TEST(RegisterButtonHotKeys, Model4DecidesEachKeyByItsOwnButton) {
  DeviceProfile device{kModelHpIpaqHw, false};
  {
    RecordingRegistrar registrar;
    RegisterButtonHotKeys(registrar, kWindow, 400, AllTaken(), device);
    EXPECT_EQ(registrar.registered,
              (Registrations{
                  {401, 0xC1}, {400, 0xC2}, {404, 0xC3}, {403, 0xCA}, {405, 0xCB}, {402, 0xCC}}));
  }
  {
    // Button 2 decides two keys; Button 1 decides offset 1, whose message runs Button 2.
    RecordingRegistrar registrar;
    ButtonAssignments record = AllTaken();
    record.functions[Index(B::Button2)] = F::PpcPreferences;
    RegisterButtonHotKeys(registrar, kWindow, 400, record, device);
    EXPECT_EQ(registrar.registered,
              (Registrations{{401, 0xC1}, {404, 0xC3}, {403, 0xCA}, {402, 0xCC}}));
    EXPECT_EQ(TranslateHotKey(1, device.model), B::Button2);
  }
}

TEST(RegisterButtonHotKeys, SideKeyOfOtherModels) {
  struct Case {
    DeviceModel model;
    KeyCode key;
  };
  const Case cases[] = {{kModelHtc, 0xC6},         {kModelPh20b, 0xC8},  {kModelArte, 0xC6},
                        {kModelHpIpaqH5000, 0x75}, {kModelKaiser, 0xE9}, {kModelHerm, 0xC5},
                        {kModelOther, 0xC5}};
  for (const Case& c : cases) {
    RecordingRegistrar registrar;
    RegisterButtonHotKeys(registrar, kWindow, kHomeHotKeyBase, AllTaken(), {c.model, false});
    EXPECT_EQ(
        registrar.registered,
        (Registrations{{4004, c.key}, {4002, 0xC1}, {4001, 0xC2}, {4000, 0xC3}, {4003, 0xC4}}))
        << "model " << c.model;
  }
}

TEST(RegisterButtonHotKeys, AKeyHeldElsewhereDoesNotStopTheOthers) {
  RecordingRegistrar registrar;
  registrar.taken = {0xC1};
  RegisterButtonHotKeys(registrar, kWindow, kHomeHotKeyBase, AllTaken(), {kModelOther, false});
  EXPECT_EQ(registrar.registered.size(), 5u);
}

TEST(UnregisterButtonHotKeys, FreesTheIdsOfTheDevicesGroup) {
  struct Case {
    DeviceProfile device;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {{kModelPalmTreo700w, true}, {400, 401, 404}},
      {{kModelHpIpaqHw, false}, {400, 401, 402, 403, 404, 405}},
      {{kModelOther, false}, {400, 401, 402, 403, 404}},
  };
  for (const Case& c : cases) {
    RecordingRegistrar registrar;
    UnregisterButtonHotKeys(registrar, kWindow, kRecordScreenHotKeyBase, c.device);
    EXPECT_EQ(registrar.unregistered, c.ids) << "model " << c.device.model;
  }
}

}  // namespace
}  // namespace plx
