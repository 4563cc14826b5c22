/*
 * Translates between button functions, their names and the command ids of the function menus,
 * using one constant table. From function to command it reads the column of the mode; from command
 * to function it searches the columns of every row and then a short list of extra commands. The
 * two directions are not exact inverses, because some functions can be assigned by command but
 * give no command back.
 */
#include "recorder/shell/button_function.h"

#include <algorithm>

namespace plx {
namespace {

using F = ButtonFunction;

// Columns: Home, Idle, Record, Playback menu.
constexpr ButtonFunctionInfo kFunctions[] = {
    {F::GoToRecordScreen, u"Go to Record Screen", {32970, 0, 0, 0}},
    {F::GoToRecPlusScreen, u"Go to Rec+ Screen", {32947, 0, 0, 0}},
    {F::PlaySelected, u"Play Selected", {32948, 0, 0, 0}},
    {F::ScrollUp, u"Scroll Up", {32949, 0, 0, 0}},
    {F::ScrollDown, u"Scroll Down", {32950, 0, 0, 0}},
    {F::Record, u"Record", {32946, 32895, 0, 0}},
    {F::Delete, u"Delete", {32983, 32988, 0, 0}},
    {F::Alarm, u"Alarm", {32952, 32903, 0, 0}},
    {F::Email, u"Email", {32984, 32989, 0, 0}},
    {F::Beam, u"Beam", {32985, 32990, 0, 0}},
    {F::System, u"System", {32954, 32971, 0, 0}},
    {F::FileInformation, u"File Information", {32986, 0, 0, 0}},
    {F::Menu, u"Menu", {32987, 32991, 32993, 32996}},
    {F::PpcHome, u"PPC Home", {0, 0, 0, 0}},
    {F::PpcPrefsPhoneGreen, u"PPC Prefs-Phone/Grn", {33006, 33010, 33014, 33018}},
    {F::PpcPrefsPhoneRed, u"PPC Prefs-Phone/Red", {33007, 33011, 0, 33019}},
    {F::PpcPreferences, u"PPC Preferences", {33008, 33012, 33016, 33020}},
    {F::None, u"None", {32915, 32894, 32908, 32962}},
    {F::Start, u"Start", {32997, 32999, 33001, 33003}},
    {F::Ok, u"OK", {32998, 33000, 33002, 33004}},
    {F::Rewind, u"Rewind", {0, 32898, 32912, 32919}},
    {F::RecRecPlus, u"Rec/Rec+", {0, 32896, 0, 0}},
    {F::ParlivoxHome, u"Parlivox Home", {0, 32901, 0, 32995}},
    {F::Play, u"Play", {0, 32897, 32909, 0}},
    {F::Overwrite, u"Overwrite", {0, 32899, 0, 32921}},
    {F::PauseResume, u"Pause/Resume", {0, 0, 32910, 32916}},
    {F::Stop, u"Stop", {0, 0, 32911, 32917}},
    {F::Status, u"Status", {0, 0, 32992, 32994}},
    {F::FastForward, u"Fast Fwd", {0, 0, 0, 32918}},
    {F::SkipToBeginning, u"Skip to beginning", {0, 0, 0, 32920}},
    {F::Append, u"Append", {0, 0, 0, 32922}},
    {F::VolumeUp, u"Volume Up", {0, 0, 0, 32923}},
    {F::VolumeDown, u"Volume Down", {0, 0, 0, 32924}},
    {F::RenameFile, u"Rename File", {33055, 33056, 0, 0}},
    {F::PpcPrefsCalendar, u"PPC Prefs-Calendar", {32773, 32777, 32785, 33248}},
    {F::PpcPrefsMessaging, u"PPC Prefs-Messaging", {32775, 32779, 32787, 32787}},
};

// Commands of the Button Setup screen that no menu item carries.
struct ExtraCommand {
  std::int32_t command;
  ButtonFunction function;
};
// Consulted after the table. 33015 is in no row, since PPC Prefs-Phone/Red has 0 in its Record
// column, so the search falls through to this list.
constexpr ExtraCommand kExtraCommands[] = {
    {33005, F::PpcHome}, {33009, F::PpcHome},          {33013, F::PpcHome},
    {33017, F::PpcHome}, {33015, F::PpcPrefsPhoneRed}, {33247, F::PpcPrefsMessaging},
};

// The table holds real commands for these functions, so a zero cell cannot exclude them and they
// are named here.
bool NeverShownChecked(ButtonFunction function) {
  return function == F::RenameFile || function == F::PpcPrefsCalendar ||
         function == F::PpcPrefsMessaging;
}

}  // namespace

std::span<const ButtonFunctionInfo> ButtonFunctionTable() { return kFunctions; }

// The row lies in static constant data, so the pointer stays valid for the whole run.
const ButtonFunctionInfo* FindButtonFunction(ButtonFunction function) {
  auto it = std::find_if(std::begin(kFunctions), std::end(kFunctions),
                         [function](const ButtonFunctionInfo& row) { return row.id == function; });
  return it == std::end(kFunctions) ? nullptr : &*it;
}

std::u16string_view ButtonFunctionName(ButtonFunction function) {
  const ButtonFunctionInfo* row = FindButtonFunction(function);
  return row ? row->name : std::u16string_view();
}

std::int32_t MenuCommandForFunction(ScreenMode mode, ButtonFunction function) {
  auto index = static_cast<std::int32_t>(mode);
  // The range check comes before the mode is used as a column, because an enum made by a cast can
  // hold other numbers.
  if (!IsScreenMode(index) || NeverShownChecked(function)) return 0;
  const ButtonFunctionInfo* row = FindButtonFunction(function);
  // Record in Idle mode reads column 1 and gives 32895; Play in Home mode reads column 0 and gives
  // 0.
  return row ? row->menuCommand[index] : 0;
}

// Command ids and function ids overlap, so a command must be looked up and not cast: 33055 is the
// Home command of Rename File but also the id of Skip to beginning.
std::optional<ButtonFunction> FunctionForMenuCommand(std::int32_t command) {
  // Zero marks an empty cell. Without this test it would match the first row, whose Idle cell is
  // 0.
  if (command == 0) return std::nullopt;
  for (const ButtonFunctionInfo& row : kFunctions) {
    if (std::find(row.menuCommand.begin(), row.menuCommand.end(), command) !=
        row.menuCommand.end()) {
      return row.id;
    }
  }
  for (const ExtraCommand& extra : kExtraCommands) {
    if (extra.command == command) {
      return extra.function;
    }
  }
  return std::nullopt;
}

}  // namespace plx
