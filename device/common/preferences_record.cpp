/*
 * Holds the settings record, its conversion to and from properties, and its loading and saving.
 * Both conversions walk ForEachField, which ties each property number to one field.
 * LoadPreferences opens the database and leaves it open for the run; SavePreferences writes the
 * record and closes it. Defaults stand in for whatever a load does not find.
 */
#include "common/preferences_record.h"

#include <algorithm>
#include <climits>

#include "platform/system.h"

namespace plx {

int LeadingNumber(const std::u16string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  // Either sign is stepped over, but only a minus negates: "-6 sec" gives -6, and "Last" has no
  // digits and gives 0.
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Capping after each digit also keeps the next multiplication far inside long long. The text
    // "99999999999" gives 2147483647, and with a minus -2147483647, which still fits an int.
    if (value > INT_MAX) value = INT_MAX;  // a runaway text stays a valid number
  }
  return static_cast<int>(negative ? -value : value);
}

PreferencesRecord::PreferencesRecord(int screenWidth) { SetDefaults(screenWidth); }

void PreferencesRecord::SetDefaults(int screenWidth) {
  screenWidth_ = screenWidth;
  playVolume = u"19";
  ffSize = u"6 sec";
  rewSize = u"6 sec";
  audioType = 33072;
  micGain = u"5";
  filenameTemplate = u"%m%d %H%M %S";
  cellCallFolder = u"Record";
  audioInterfaceFile = u"REZO20000_RAVO";
  boost = false;
  recordCellCalls = false;
  beepOnRec = true;
  memoryLocation = 1;
  alarmNotificationHandle = 0;
  // Multiplying before dividing keeps the integer fraction: a width of 240 gives 150, 90 and 90,
  // together wider than the screen.
  nameColumnWidth = screenWidth * 5 / 8;
  sizeColumnWidth = screenWidth * 3 / 8;
  dateColumnWidth = screenWidth * 3 / 8;
  sortColumn = 0;
  sortFlag = true;
  reserved = false;
  currentFolder = u"\\Parlivox\\Record\\";
  defaultSystemSound = true;
  defaultVibrate = false;
  defaultAskBeforePlay = true;
  tutorialDisabled = false;
  // Id 0 marks the record as not stored, so defaults are not tied to a record that was read
  // earlier.
  SetObjectId(0);
}

int PreferencesRecord::PlaybackVolume() const {
  // This word has no digits, so without the check it would come out as volume 0.
  if (playVolume == u"Last") return 100;
  // Clamped before the scaling, which a runaway number would overflow.
  const int number = std::clamp(LeadingNumber(playVolume), 0, 20);
  // "19" gives 95, "25" is clamped to 20 and gives 100, and "-3" gives 0.
  return number * 5;
}

namespace {

// The fields in property order, so that reading and writing cannot drift apart.
template <typename Record, typename Visit>
void ForEachField(Record& r, Visit&& visit) {
  // A number here is the identity of a stored setting, so changing one would make existing records
  // load into the wrong field. A new setting needs a new number and a higher
  // kPreferencesPropertyCount.
  visit(0, r.playVolume);
  visit(1, r.ffSize);
  visit(2, r.rewSize);
  visit(3, r.audioType);
  visit(4, r.micGain);
  visit(5, r.filenameTemplate);
  visit(6, r.cellCallFolder);
  visit(7, r.audioInterfaceFile);
  visit(8, r.boost);
  visit(9, r.recordCellCalls);
  visit(10, r.beepOnRec);
  visit(11, r.memoryLocation);
  visit(12, r.alarmNotificationHandle);
  visit(13, r.nameColumnWidth);
  visit(14, r.sizeColumnWidth);
  visit(15, r.dateColumnWidth);
  visit(16, r.sortColumn);
  visit(17, r.sortFlag);
  visit(18, r.reserved);
  visit(19, r.currentFolder);
  visit(20, r.defaultSystemSound);
  visit(21, r.defaultVibrate);
  visit(22, r.defaultAskBeforePlay);
  visit(23, r.tutorialDisabled);
}

}  // namespace

void PreferencesRecord::FromProperties(const std::vector<PropertyValue>& properties,
                                       plx::ObjectId id) {
  // Defaults go in first, so a property that is missing or of another type leaves its default:
  // without a text under number 0, playVolume stays "19".
  SetDefaults(screenWidth_);
  ForEachField(*this, [&](std::uint16_t number, auto& field) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, std::u16string>) {
      // Looked up by number and type, not by position, so gaps or another order in the list do no
      // harm.
      if (auto* p = Find(properties, number, kPropString)) field = p->text;
    } else if constexpr (std::is_same_v<Field, bool>) {
      if (auto* p = Find(properties, number, kPropBool)) field = p->number != 0;
    } else {
      if (auto* p = Find(properties, number, kPropInt32))
        field = static_cast<std::int32_t>(p->number);
    }
  });
  SetObjectId(id);
}

std::vector<PropertyValue> PreferencesRecord::ToProperties() const {
  std::vector<PropertyValue> properties;
  properties.reserve(kPreferencesPropertyCount);
  ForEachField(*this, [&](std::uint16_t number, const auto& field) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, std::u16string>)
      properties.push_back(PropertyValue::String(number, field));
    else if constexpr (std::is_same_v<Field, bool>)
      properties.push_back(PropertyValue::Bool(number, field));
    else
      properties.push_back(PropertyValue::Int32(number, field));
  });
  return properties;
}

PreferencesDatabase::PreferencesDatabase(const Platform& platform)
    : PropertyDatabase(platform, kPreferencesDatabaseName, {}, kPreferencesPropertyCount) {}

int PreferencesDatabase::screenWidth() const { return platform().info->screenWidth; }

std::unique_ptr<DatabaseRecord> PreferencesDatabase::NewRecord() {
  return std::make_unique<PreferencesRecord>(screenWidth());
}

bool LoadPreferences(PreferencesDatabase& database, PreferencesRecord* record) {
  int width = database.screenWidth();
  record->SetDefaults(width);
  // Read is tried only once the database is open.
  if (database.Open(true, 0) && database.Read(0, record)) return true;
  // Set again because a failed Read is not relied on to leave the record as it was.
  record->SetDefaults(width);
  return false;
}

bool SavePreferences(PreferencesDatabase& database, PreferencesRecord* record) {
  // The program is ending: the user's changes are worth a longer wait than a change made
  // while they watch.
  bool written = database.WriteWaiting(record, kPreferencesSaveWaitMs);
  // Closing happens even when the write failed, which is why the two results are combined only
  // afterwards; true means both succeeded.
  bool closed = database.Close();
  return written && closed;
}

}  // namespace plx
