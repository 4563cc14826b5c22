/*
 * Turns menu commands and edits into values of the settings record and reports back through the
 * view. A choice takes two calls: MenuButton remembers the setting, then Choose looks the command
 * up for that setting, stores the result and shows it. Volume, steps and mic gain are stored as
 * the item's text, the audio type as a format number. The template is held apart in
 * workingTemplate_ from Open until Ok accepts it.
 */
#include "recorder/shell/preferences_logic.h"

#include <array>

#include "recorder/shell/settings_screen_ids.h"

namespace plx {
namespace {

using namespace settings;

// The text is both what the label shows and what the record stores, so changing an item's wording
// changes the stored value too.
struct CommandText {
  int command;
  const char16_t* text;
};

// The numbers are not one run: "19" is 32857 but "20" is 32965, so a volume cannot be computed
// from its command.
constexpr std::array<CommandText, 21> kVolumeItems = {{
    {32838, u"0"},  {32839, u"1"},  {32840, u"2"},  {32841, u"3"},  {32842, u"4"},  {32843, u"5"},
    {32844, u"6"},  {32845, u"7"},  {32846, u"8"},  {32847, u"9"},  {32848, u"10"}, {32849, u"11"},
    {32850, u"12"}, {32851, u"13"}, {32852, u"14"}, {32853, u"15"}, {32854, u"16"}, {32855, u"17"},
    {32856, u"18"}, {32857, u"19"}, {32965, u"20"},
}};

// Listed by duration, not by number: "2 sec" is 32865, while "4 sec" is 32862.
constexpr std::array<CommandText, 10> kStepItems = {{
    {32865, u"2 sec"},
    {32862, u"4 sec"},
    {32863, u"6 sec"},
    {32866, u"8 sec"},
    {32867, u"10 sec"},
    {32868, u"12 sec"},
    {32869, u"14 sec"},
    {32870, u"16 sec"},
    {32871, u"18 sec"},
    {32872, u"20 sec"},
}};

constexpr std::array<CommandText, 10> kMicGainItems = {{
    {32881, u"1"},
    {32882, u"2"},
    {32883, u"3"},
    {32884, u"4"},
    {32885, u"5"},
    {32886, u"6"},
    {32887, u"7"},
    {32888, u"8"},
    {32889, u"9"},
    {32890, u"10"},
}};

// The result is empty for a command the table lacks, which is how Choose recognises one from
// another menu.
template <std::size_t N>
std::optional<std::u16string> TextOf(const std::array<CommandText, N>& items, int command) {
  for (const CommandText& item : items) {
    if (item.command == command) return std::u16string(item.text);
  }
  return std::nullopt;
}

}  // namespace

int MenuOfSetting(PreferencesSetting setting) {
  switch (setting) {
    case PreferencesSetting::kVolume:
      return kVolumeMenuId;
    case PreferencesSetting::kFastForward:
    case PreferencesSetting::kRewind:
      return kStepMenuId;
    case PreferencesSetting::kAudioType:
      return kAudioTypeMenuId;
    case PreferencesSetting::kMicGain:
      return kMicGainMenuId;
  }
  // Reached only by a value outside the enumeration.
  return 0;
}

std::optional<std::u16string> VolumeOfCommand(int command) { return TextOf(kVolumeItems, command); }
std::optional<std::u16string> StepOfCommand(int command) { return TextOf(kStepItems, command); }
std::optional<std::u16string> MicGainOfCommand(int command) {
  return TextOf(kMicGainItems, command);
}

bool IsDemandingFormat(AudioFormat format) {
  return format == AudioFormat::kPcm22kHz16Bit || format == AudioFormat::kPcm44kHz8Bit ||
         format == AudioFormat::kPcm44kHz16Bit;
}

bool HasReservedTemplateCharacter(std::u16string_view text) {
  return text.find_first_of(u"\\/:*?\"<>|") != std::u16string_view::npos;
}

PreferencesLogic::PreferencesLogic(PreferencesRecord& settings, PreferencesView& view)
    : settings_(settings), view_(view) {}

void PreferencesLogic::Open() {
  view_.ShowValue(kVolumeValue, settings_.playVolume);
  view_.ShowValue(kFastForwardValue, settings_.ffSize);
  view_.ShowValue(kRewindValue, settings_.rewSize);
  view_.ShowValue(kAudioTypeValue, AudioTypeText());
  view_.ShowValue(kMicGainValue, settings_.micGain);
  // The edit takes no more than its limit, and what it shows is what OK stores.
  workingTemplate_ = settings_.filenameTemplate.substr(0, kTemplateMaxLength);
}

// Must come before Choose, which goes by the setting kept here; until the first call that is the
// volume.
int PreferencesLogic::MenuButton(PreferencesSetting setting) {
  setting_ = setting;
  return MenuOfSetting(setting);
}

// For example, after MenuButton(kRewind), command 32863 stores "6 sec" in rewSize and shows it in
// kRewindValue. Command 32839, a volume item, finds no step and changes nothing.
bool PreferencesLogic::Choose(int command) {
  switch (setting_) {
    case PreferencesSetting::kVolume:
      if (auto text = VolumeOfCommand(command)) {
        settings_.playVolume = *text;
        view_.ShowValue(kVolumeValue, *text);
        return true;
      }
      return false;
    case PreferencesSetting::kFastForward:
    case PreferencesSetting::kRewind:
      if (auto text = StepOfCommand(command)) {
        // Both steps use the same items, so the remembered setting alone picks the field and the
        // label.
        const bool forward = setting_ == PreferencesSetting::kFastForward;
        (forward ? settings_.ffSize : settings_.rewSize) = *text;
        view_.ShowValue(forward ? kFastForwardValue : kRewindValue, *text);
        return true;
      }
      return false;
    case PreferencesSetting::kAudioType:
      if (auto format = AudioFormatFromMenuCommand(static_cast<std::uint32_t>(command))) {
        settings_.audioType = static_cast<std::int32_t>(AudioFormatId(*format));
        // AudioTypeText reads the record, so the new format has to be stored first.
        view_.ShowValue(kAudioTypeValue, AudioTypeText());
        // The warning does not hold the choice back: the format is already stored and shown, and
        // the result is still true.
        if (IsDemandingFormat(*format)) view_.Warn(kDemandingFormatMessage);
        return true;
      }
      return false;
    case PreferencesSetting::kMicGain:
      if (auto text = MicGainOfCommand(command)) {
        settings_.micGain = *text;
        view_.ShowValue(kMicGainValue, *text);
        return true;
      }
      return false;
  }
  return false;
}

// The check comes before anything is stored, so a template such as "a/b" leaves the old one in the
// record and the text in the edit for correction.
bool PreferencesLogic::Ok() {
  if (HasReservedTemplateCharacter(workingTemplate_)) {
    view_.Warn(kTemplateCharactersMessage);
    return false;
  }
  settings_.filenameTemplate =
      workingTemplate_.empty() ? std::u16string(kDefaultFilenameTemplate) : workingTemplate_;
  view_.Close();
  return true;
}

// Works from the stored number, so it serves both Open and a fresh choice.
std::u16string PreferencesLogic::AudioTypeText() const {
  const AudioFormat format = AudioFormatFromId(static_cast<std::uint32_t>(settings_.audioType));
  return std::u16string(InfoOf(format).displayText);
}

}  // namespace plx
