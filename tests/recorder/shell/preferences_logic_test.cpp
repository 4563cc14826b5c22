// The Preferences screen's decisions without its window: what each menu stores and shows,
// the warning for the formats that ask much of the card, the template check on OK, and a
// stored record with values the screen never writes.
#include "recorder/shell/preferences_logic.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/text.h"
#include "recorder/shell/settings_screen_ids.h"

namespace plx {
namespace {

using namespace settings;

struct FakeView : PreferencesView {
  std::map<int, std::u16string> shown;
  std::vector<std::u16string> warnings;
  int closed = 0;
  void ShowValue(int id, const std::u16string& text) override { shown[id] = text; }
  void Warn(const std::u16string& text) override { warnings.push_back(text); }
  void Close() override { ++closed; }
};

struct PreferencesLogicTest : ::testing::Test {
  PreferencesRecord settings;
  FakeView view;
  PreferencesLogic logic{settings, view};
};

TEST_F(PreferencesLogicTest, EachMenuStoresTheTextOfItsItemAtOnceAndShowsIt) {
  struct Case {
    PreferencesSetting setting;
    int command;
    int valueControl;
    std::u16string PreferencesRecord::*field;
    const char16_t* stored;
  } cases[] = {
      {PreferencesSetting::kVolume, 32838, kVolumeValue, &PreferencesRecord::playVolume, u"0"},
      {PreferencesSetting::kVolume, 32847, kVolumeValue, &PreferencesRecord::playVolume, u"9"},
      {PreferencesSetting::kVolume, 32857, kVolumeValue, &PreferencesRecord::playVolume, u"19"},
      {PreferencesSetting::kVolume, 32965, kVolumeValue, &PreferencesRecord::playVolume, u"20"},
      {PreferencesSetting::kFastForward, 32865, kFastForwardValue, &PreferencesRecord::ffSize,
       u"2 sec"},
      {PreferencesSetting::kFastForward, 32872, kFastForwardValue, &PreferencesRecord::ffSize,
       u"20 sec"},
      {PreferencesSetting::kRewind, 32862, kRewindValue, &PreferencesRecord::rewSize, u"4 sec"},
      {PreferencesSetting::kRewind, 32868, kRewindValue, &PreferencesRecord::rewSize, u"12 sec"},
      {PreferencesSetting::kMicGain, 32881, kMicGainValue, &PreferencesRecord::micGain, u"1"},
      {PreferencesSetting::kMicGain, 32890, kMicGainValue, &PreferencesRecord::micGain, u"10"},
  };
  for (const Case& c : cases) {
    settings.SetDefaults(240);
    view = FakeView{};
    logic.Open();
    logic.MenuButton(c.setting);
    EXPECT_TRUE(logic.Choose(c.command)) << c.command;
    EXPECT_EQ(N(settings.*c.field), N(c.stored)) << c.command;
    EXPECT_EQ(N(view.shown[c.valueControl]), N(c.stored)) << c.command;
    EXPECT_TRUE(view.warnings.empty()) << c.command;
  }
  // The step menu serves both steps: each button's choice goes to its own step only.
  settings.SetDefaults(240);
  logic.MenuButton(PreferencesSetting::kRewind);
  logic.Choose(32871);
  EXPECT_EQ(N(settings.rewSize), "18 sec");
  EXPECT_EQ(N(settings.ffSize), "6 sec");
}

TEST_F(PreferencesLogicTest, AudioTypeStoresTheFormatIdAndWarnsForTheThreeDemandingOnes) {
  struct Case {
    int command;
    std::int32_t stored;
    const char16_t* shown;
    bool warned;
  } cases[] = {
      {33034, 33073, u"GSM 6.10 Compressed (2KB/s)", false},
      {32876, 33059, u"PCM 8kHz, 8 bit (8KB/s)", false},
      {33038, 33068, u"PCM 8kHz, 16 bit (16KB/s)", false},
      {33042, 33065, u"PCM 11kHz, 8 bit (11KB/s)", false},
      {33044, 33072, u"PCM 11kHz, 16 bit (22KB/s)", false},
      {33036, 33066, u"PCM 22kHz, 8 bit (22KB/s)", false},
      {33040, 33070, u"PCM 22kHz, 16 bit (43KB/s)", true},
      {33037, 33067, u"PCM 44kHz, 8 bit (43KB/s)", true},
      {33041, 33071, u"PCM 44kHz, 16 bit (86KB/s)", true},  // no item, but handled
  };
  for (const Case& c : cases) {
    settings.SetDefaults(240);
    view = FakeView{};
    logic.MenuButton(PreferencesSetting::kAudioType);
    EXPECT_TRUE(logic.Choose(c.command)) << c.command;
    EXPECT_EQ(settings.audioType, c.stored) << c.command;
    EXPECT_EQ(N(view.shown[kAudioTypeValue]), N(c.shown)) << c.command;
    if (c.warned) {
      ASSERT_EQ(view.warnings.size(), 1u) << c.command;
      EXPECT_EQ(N(view.warnings[0]), N(kDemandingFormatMessage));
    } else {
      EXPECT_TRUE(view.warnings.empty()) << c.command;
    }
  }
}

// A command that is no item of the last button's menu stores nothing anywhere.
TEST_F(PreferencesLogicTest, ACommandOfAnotherMenuStoresNothing) {
  struct Case {
    PreferencesSetting setting;
    int command;
  } cases[] = {
      {PreferencesSetting::kVolume, 32865},       // a step
      {PreferencesSetting::kFastForward, 32838},  // a volume
      {PreferencesSetting::kAudioType, 32857},   {PreferencesSetting::kMicGain, 33034},
      {PreferencesSetting::kVolume, 0},
  };
  for (const Case& c : cases) {
    settings.SetDefaults(240);
    const std::vector<PropertyValue> before = settings.ToProperties();
    logic.MenuButton(c.setting);
    EXPECT_FALSE(logic.Choose(c.command)) << c.command;
    EXPECT_EQ(settings.ToProperties(), before) << c.command;
  }
}

TEST_F(PreferencesLogicTest, OkRefusesATemplateWithAReservedCharacterAndStoresAnyOther) {
  struct Case {
    const char16_t* typed;
    bool accepted;
    const char16_t* stored;  // when accepted
  } cases[] = {
      {u"memo/%H", false, nullptr},     {u"memo\\%H", false, nullptr},
      {u"a:b", false, nullptr},         {u"*%d", false, nullptr},
      {u"what?", false, nullptr},       {u"\"q\"", false, nullptr},
      {u"<x", false, nullptr},          {u"x>", false, nullptr},
      {u"a|b", false, nullptr},         {u"", true, u"%m%d %H%M %S"},
      {u"%Y-%m-%d", true, u"%Y-%m-%d"}, {u"Memo %H.%M", true, u"Memo %H.%M"},
  };
  for (const Case& c : cases) {
    settings.SetDefaults(240);
    settings.filenameTemplate = u"before";
    view = FakeView{};
    logic.Open();
    logic.SetWorkingTemplate(c.typed);
    EXPECT_EQ(logic.Ok(), c.accepted) << N(c.typed);
    if (c.accepted) {
      EXPECT_EQ(N(settings.filenameTemplate), N(c.stored));
      EXPECT_EQ(view.closed, 1) << N(c.typed);
      EXPECT_TRUE(view.warnings.empty()) << N(c.typed);
    } else {
      EXPECT_EQ(N(settings.filenameTemplate), "before") << N(c.typed);
      EXPECT_EQ(view.closed, 0) << N(c.typed) << ": the screen stays open";
      ASSERT_EQ(view.warnings.size(), 1u) << N(c.typed);
      EXPECT_EQ(N(view.warnings[0]),
                "File name template can not contain any of the following characters:\n"
                " \\ / : * ? \" < > | ");
    }
  }
}

// Values the screen never writes, as another program or a damaged store may leave them: the
// screen shows them as they are (a format that is none shows what is recorded, 8 kHz 8 bit),
// the engines read sane numbers from them, and a template longer than the edit takes is
// cut to the edit's 30 characters, which OK then stores.
TEST_F(PreferencesLogicTest, AStoredRecordWithOddValuesOpensAndIsShownAsItIs) {
  settings.playVolume = u"99";
  settings.ffSize = u"abc";
  settings.rewSize = u"-4 sec";
  settings.audioType = 12345;
  settings.filenameTemplate = std::u16string(40, u'x');
  logic.Open();
  EXPECT_EQ(N(view.shown[kVolumeValue]), "99");
  EXPECT_EQ(N(view.shown[kFastForwardValue]), "abc");
  EXPECT_EQ(N(view.shown[kRewindValue]), "-4 sec");
  EXPECT_EQ(N(view.shown[kAudioTypeValue]), "PCM 8kHz, 8 bit (8KB/s)");
  EXPECT_EQ(settings.PlaybackVolume(), 100);
  EXPECT_EQ(settings.FastForwardSeconds(), 0);
  EXPECT_EQ(logic.workingTemplate().size(), static_cast<std::size_t>(kTemplateMaxLength));
  EXPECT_TRUE(logic.Ok());
  EXPECT_EQ(settings.filenameTemplate, std::u16string(kTemplateMaxLength, u'x'));
  EXPECT_EQ(settings.audioType, 12345) << "opening and OK change no setting the user left";
}

}  // namespace
}  // namespace plx
