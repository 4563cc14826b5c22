// What the Preferences screen decides, apart from its window: the values its menus store,
// the warning for the formats that ask much of the card, and the check of the filename
// template when the screen is closed with OK. Menu choices and check boxes go into the
// settings record at once; the template only on OK.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/preferences_record.h"
#include "recorder/core/audio_format.h"

namespace plx {

inline constexpr char16_t kWarningCaption[] = u"Warning";
inline constexpr char16_t kDemandingFormatMessage[] =
    u"This audio format requires a very good SD Card and Hardware Type combination.";
inline constexpr char16_t kTemplateCharactersMessage[] =
    u"File name template can not contain any of the following characters:\n \\ / : * ? \" < > "
    u"| ";
inline constexpr char16_t kDefaultFilenameTemplate[] = u"%m%d %H%M %S";
inline constexpr int kTemplateMaxLength = 30;

// The settings a menu button of the screen serves.
enum class PreferencesSetting { kVolume, kFastForward, kRewind, kAudioType, kMicGain };

// The menu each setting's button opens: 317 volume, 318 both steps, 319 audio type, 322 mic
// gain.
int MenuOfSetting(PreferencesSetting setting);

// The text a command of the volume menu ("0" to "20"), the step menu ("2 sec" to "20 sec")
// or the mic gain menu ("1" to "10") stores; nothing for a command of no such item.
std::optional<std::u16string> VolumeOfCommand(int command);
std::optional<std::u16string> StepOfCommand(int command);
std::optional<std::u16string> MicGainOfCommand(int command);

// 22 kHz 16 bit and both 44 kHz formats: choosing one shows the warning.
bool IsDemandingFormat(AudioFormat format);

// A template holding any of \ / : * ? " < > | would make names no file may have.
bool HasReservedTemplateCharacter(std::u16string_view text);

// What the screen shows and asks of its window.
class PreferencesView {
 public:
  virtual ~PreferencesView() = default;
  // A value label (1125 to 1129) shows text.
  virtual void ShowValue(int controlId, const std::u16string& text) = 0;
  // A message box with the caption "Warning" and the warning icon.
  virtual void Warn(const std::u16string& text) = 0;
  virtual void Close() = 0;
};

class PreferencesLogic {
 public:
  // settings and view outlive the logic.
  PreferencesLogic(PreferencesRecord& settings, PreferencesView& view);

  // Every value label shows its setting; the working template is the stored one, cut to
  // the edit's kTemplateMaxLength characters.
  void Open();

  // A menu button was pressed: it serves setting from now on. Returns the menu to open.
  int MenuButton(PreferencesSetting setting);
  // A command of the open menu: stored into the setting of the last menu button and shown.
  // False (nothing stored) when the command is no item of that setting's menu.
  bool Choose(int command);

  // The check boxes and the two edits store at once.
  void SetBeepOnRec(bool on) { settings_.beepOnRec = on; }
  void SetBoost(bool on) { settings_.boost = on; }
  void SetRecordCellCalls(bool on) { settings_.recordCellCalls = on; }
  void SetAudioInterfaceFile(const std::u16string& text) { settings_.audioInterfaceFile = text; }
  void SetCellCallFolder(const std::u16string& text) { settings_.cellCallFolder = text; }
  // The template edit changed; stored only by Ok.
  void SetWorkingTemplate(const std::u16string& text) { workingTemplate_ = text; }
  const std::u16string& workingTemplate() const { return workingTemplate_; }

  // OK: a template with a reserved character is refused with the warning and the screen
  // stays open (false); otherwise it is stored (empty: the default) and the screen closes.
  bool Ok();

  // The display text of the stored format (an unknown id shows as 8 kHz 8 bit, which is
  // what it records).
  std::u16string AudioTypeText() const;

 private:
  PreferencesRecord& settings_;
  PreferencesView& view_;
  PreferencesSetting setting_ = PreferencesSetting::kVolume;
  std::u16string workingTemplate_;
};

}  // namespace plx
