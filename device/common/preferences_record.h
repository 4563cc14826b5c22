// The one settings record of the recorder (24 properties in "ParlivoxPreferences"), its
// defaults, and the database it lives in. The alarm player reads and rewrites the same
// record, so the property layout is fixed: property n carries the n-th field below.
#pragma once

#include <cstdint>
#include <string>

#include "common/database_record.h"
#include "common/property_database.h"

namespace plx {

inline constexpr char16_t kPreferencesDatabaseName[] = u"ParlivoxPreferences";
inline constexpr std::uint32_t kPreferencesPropertyCount = 24;

// The leading decimal number of a text, as numeric settings are stored ("6 sec" gives 6):
// blanks, then an optional sign, then digits; 0 when there are none.
int LeadingNumber(const std::u16string& text);

class PreferencesRecord : public DatabaseRecord {
 public:
  // The defaults; the column widths follow the screen width.
  explicit PreferencesRecord(int screenWidth = 240);

  // Every field back to its default, object id 0.
  void SetDefaults(int screenWidth);

  void FromProperties(const std::vector<PropertyValue>& properties, plx::ObjectId id) override;
  std::vector<PropertyValue> ToProperties() const override;

  // Playback volume on the 0 to 100 scale: five times playVolume's number, 100 for "Last".
  int PlaybackVolume() const;
  // Fast-forward and rewind steps in seconds.
  int FastForwardSeconds() const { return LeadingNumber(ffSize); }
  int RewindSeconds() const { return LeadingNumber(rewSize); }

  std::u16string playVolume;                 // 0
  std::u16string ffSize;                     // 1
  std::u16string rewSize;                    // 2
  std::int32_t audioType = 0;                // 3: an AudioFormat id
  std::u16string micGain;                    // 4
  std::u16string filenameTemplate;           // 5
  std::u16string cellCallFolder;             // 6
  std::u16string audioInterfaceFile;         // 7
  bool boost = false;                        // 8
  bool recordCellCalls = false;              // 9
  bool beepOnRec = false;                    // 10
  std::int32_t memoryLocation = 0;           // 11: 0 internal memory, 1 storage card
  std::int32_t alarmNotificationHandle = 0;  // 12
  std::int32_t nameColumnWidth = 0;          // 13
  std::int32_t sizeColumnWidth = 0;          // 14
  std::int32_t dateColumnWidth = 0;          // 15
  std::int32_t sortColumn = 0;               // 16: 0 name, 1 size, 2 date
  bool sortFlag = false;                     // 17
  bool reserved = false;                     // 18: carried unchanged
  std::u16string currentFolder;              // 19
  bool defaultSystemSound = false;           // 20
  bool defaultVibrate = false;               // 21
  bool defaultAskBeforePlay = false;         // 22
  bool tutorialDisabled = false;             // 23

 private:
  int screenWidth_;
};

// "ParlivoxPreferences": no sort order, 24 properties, records are PreferencesRecords.
class PreferencesDatabase : public PropertyDatabase {
 public:
  explicit PreferencesDatabase(const Platform& platform);
  std::unique_ptr<DatabaseRecord> NewRecord() override;
  // The device's screen width, which the default column widths follow.
  int screenWidth() const;
};

// At start-up: opens the settings database (creating it when missing) and reads record 0
// into record, which takes the defaults when nothing could be read. The database stays
// open. False when the stored record could not be had (the defaults are in place).
bool LoadPreferences(PreferencesDatabase& database, PreferencesRecord* record);
// How long the settings written at the end wait for other programs that hold the store.
inline constexpr std::uint32_t kPreferencesSaveWaitMs = 30000;

// At the end: writes record (replacing the stored one, or adding it) and closes. The write
// waits up to kPreferencesSaveWaitMs for other programs (the store announces a wait on
// standard error); when it fails, the user has been told.
bool SavePreferences(PreferencesDatabase& database, PreferencesRecord* record);

}  // namespace plx
