/*
 * Checks how settings are loaded at start, saved at exit and turned into numbers for use.
 * LoadPreferences opens the database and fills the record, falling back to defaults when nothing
 * is stored, and SavePreferences writes the record and closes the database, so the tests call them
 * in that order. Most tests use an object store in a temporary directory and look at the raw
 * records afterwards. Two store wrappers stand in front of it to imitate a store that cannot be
 * used and one that another program holds.
 */
#include "common/preferences_record.h"

#include <gtest/gtest.h>

#include "forwarding_object_store.h"
#include "platform/store.h"
#include "platform/system.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace plx {
namespace {

struct Device {
  testing::TempDir dir;
  // The members depend on each other in this order: the path needs dir, the store needs the path,
  // and the constructor hands store, boxes and info to the platform.
  std::string path = dir / "objectstore.db";
  std::unique_ptr<ObjectStore> store = OpenObjectStore(path, nullptr, nullptr);
  testing::RecordingMessageBoxes boxes;
  DeviceInfo info;
  testing::TestPlatform platformFakes;
  Platform& platform = platformFakes.platform;
  explicit Device(int screenWidth = 240) {
    info.screenWidth = screenWidth;
    platform.store = *store;
    platform.messageBoxes = boxes;
    platform.info = info;
  }
  // The stored records of "ParlivoxPreferences", read straight from the store.
  std::vector<std::vector<PropertyValue>> Stored() {
    std::vector<std::vector<PropertyValue>> records;
    DatabaseHandle h = kInvalidDatabaseHandle;
    // A database that was never created shows up as an empty list, which the failed save below
    // relies on when it expects 0 records.
    if (store->OpenDatabase(kPreferencesDatabaseName, 0, 0, &h) != kErrorSuccess) return records;
    for (std::uint32_t i = 0; store->SeekToIndex(h, i, nullptr) == kErrorSuccess; ++i) {
      records.emplace_back();
      store->ReadRecord(h, nullptr, &records.back());
    }
    store->CloseDatabase(h);
    return records;
  }
};

// Moves fields away from the defaults seen in the other tests, for example audioType 33073 against
// 33072, so that a property lost in saving or loading shows up as a difference. The folder name
// has a letter outside ASCII to check that text is kept as well.
PreferencesRecord Changed() {
  PreferencesRecord r;
  r.playVolume = u"07";
  r.ffSize = u"10 sec";
  r.rewSize = u"2 sec";
  r.audioType = 33073;
  r.micGain = u"9";
  r.filenameTemplate = u"%Y-%m-%d";
  r.cellCallFolder = u"Calls";
  r.audioInterfaceFile = u"OTHER";
  r.boost = true;
  r.recordCellCalls = true;
  r.beepOnRec = false;
  r.memoryLocation = 0;
  r.alarmNotificationHandle = 0x1234567;
  r.nameColumnWidth = 111;
  r.sizeColumnWidth = 44;
  r.dateColumnWidth = 55;
  r.sortColumn = 2;
  r.sortFlag = false;
  r.reserved = true;
  r.currentFolder = u"\\SD Card\\Parlivox Pers\\R\u00e9union\\";
  r.defaultSystemSound = false;
  r.defaultVibrate = true;
  r.defaultAskBeforePlay = false;
  r.tutorialDisabled = true;
  return r;
}

TEST(PreferencesRecord, FirstStartCreatesTheDatabaseAndWritesTheDefaultsAtExit) {
  Device device;
  PreferencesDatabase db(device.platform);
  // Built for a width of 100 and then altered, so the comparison with PreferencesRecord(240)
  // proves that loading resets the whole record and takes the width from the device info.
  PreferencesRecord record(100);
  record.playVolume = u"not the default";
  EXPECT_FALSE(LoadPreferences(db, &record)) << "nothing was stored yet";
  EXPECT_TRUE(db.isOpen()) << "the database stays open for the run";
  EXPECT_EQ(record.ToProperties(), PreferencesRecord(240).ToProperties());
  EXPECT_EQ(record.ObjectId(), 0u);
  EXPECT_TRUE(device.boxes.shown().empty()) << "a first start is no error";

  ASSERT_TRUE(SavePreferences(db, &record));
  EXPECT_FALSE(db.isOpen());
  auto stored = device.Stored();
  ASSERT_EQ(stored.size(), 1u);
  ASSERT_EQ(stored[0].size(), 24u);
  // Each property's number equals its place in the record, so stored[0][19] below is property 19.
  for (std::uint16_t i = 0; i < 24; ++i) EXPECT_EQ(PropertyNumber(stored[0][i].id), i);
  EXPECT_EQ(stored[0][0], PropertyValue::String(0, u"19"));
  EXPECT_EQ(stored[0][3], PropertyValue::Int32(3, 33072));
  EXPECT_EQ(stored[0][10], PropertyValue::Bool(10, true));
  EXPECT_EQ(stored[0][19], PropertyValue::String(19, u"\\Parlivox\\Record\\"));
}

TEST(PreferencesRecord, AllPropertiesSurviveASaveAndALoad) {
  Device device;
  {
    PreferencesDatabase db(device.platform);
    PreferencesRecord record;
    // Loading comes first even though its result is overwritten, because it is what opens the
    // database that the save writes to.
    LoadPreferences(db, &record);
    record = Changed();
    ASSERT_TRUE(SavePreferences(db, &record));
  }
  PreferencesDatabase db(device.platform);
  PreferencesRecord loaded;
  ASSERT_TRUE(LoadPreferences(db, &loaded));
  EXPECT_EQ(loaded.ToProperties(), Changed().ToProperties());
  EXPECT_TRUE(loaded.reserved);
  // The id taken over from the store is what lets the next save replace this record.
  EXPECT_NE(loaded.ObjectId(), 0u);

  // Saving again replaces the one record rather than adding one.
  loaded.sortColumn = 1;
  ASSERT_TRUE(SavePreferences(db, &loaded));
  auto stored = device.Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0][16], PropertyValue::Int32(16, 1));
}

TEST(PreferencesRecord, DefaultColumnWidthsFollowTheScreen) {
  // The expected widths are five eighths and three eighths of the screen, rounded down: 240 gives
  // 150 and 90, while 241 gives 150.6 and 90.4 and so the same pair.
  struct Case {
    int width, name, other;
  } cases[] = {{240, 150, 90}, {320, 200, 120}, {241, 150, 90}};
  for (const auto& c : cases) {
    Device device(c.width);
    PreferencesDatabase db(device.platform);
    PreferencesRecord record;
    LoadPreferences(db, &record);
    EXPECT_EQ(record.nameColumnWidth, c.name) << c.width;
    EXPECT_EQ(record.sizeColumnWidth, c.other) << c.width;
    EXPECT_EQ(record.dateColumnWidth, c.other) << c.width;
  }
}

TEST(PreferencesRecord, NumbersAreReadFromTheFrontOfTheirText) {
  // Leading spaces are skipped, reading stops at the first character that is not a digit, and text
  // without a number at the front gives 0. Numbers too large for an int stop at 2147483647 or its
  // negative. The volume is the number times 5, held between 0 and 100: 19 gives 95, 99 would give
  // 495 and becomes 100, and -2 becomes 0. "Last" is the exception, with number 0 but full volume.
  struct Case {
    const char16_t* text;
    int number;
    int volume;  // as playVolume, on the 0 to 100 scale
  } cases[] = {
      {u"6 sec", 6, 30},
      {u"19", 19, 95},
      {u"00", 0, 0},
      {u"Last", 0, 100},
      {u"20", 20, 100},
      {u"", 0, 0},
      {u"  3x", 3, 15},
      {u"sec 6", 0, 0},
      {u"-2", -2, 0},
      {u"99", 99, 100},
      {u"99999999999", 2147483647, 100},
      {u"-99999999999", -2147483647, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LeadingNumber(c.text), c.number) << N(c.text);
    PreferencesRecord r;
    r.playVolume = c.text;
    EXPECT_EQ(r.PlaybackVolume(), c.volume) << N(c.text);
  }
  PreferencesRecord r;
  // The default texts for both steps start with the number 6.
  EXPECT_EQ(r.FastForwardSeconds(), 6);
  EXPECT_EQ(r.RewindSeconds(), 6);
}

TEST(PreferencesRecord, MissingOrMistypedPropertiesKeepTheirDefaults) {
  PreferencesRecord r;
  // Properties are found here by number, not by position: the third entry has number 23 and still
  // reaches tutorialDisabled. The fields with no entry, such as currentFolder, get their defaults.
  r.FromProperties({PropertyValue::String(0, u"Last"), PropertyValue::String(3, u"33059"),
                    PropertyValue::Bool(23, true)},
                   9);
  EXPECT_EQ(r.playVolume, u"Last");
  EXPECT_EQ(r.audioType, 33072) << "a text where a number belongs is not taken";
  EXPECT_TRUE(r.tutorialDisabled);
  EXPECT_EQ(r.currentFolder, u"\\Parlivox\\Record\\");
  EXPECT_EQ(r.ObjectId(), 9u);
}

// A store that has no databases and can make none.
class UnusableStore : public testing::ForwardingObjectStore {
 public:
  using ForwardingObjectStore::ForwardingObjectStore;
  ErrorCode OpenDatabase(const std::u16string&, PropertyId, WindowHandle,
                         DatabaseHandle*) override {
    return kErrorNotSupported;
  }
  ErrorCode CreateDatabase(const std::u16string&, std::uint32_t, const std::vector<SortOrder>&,
                           ObjectId*) override {
    return kErrorNotSupported;
  }
};

TEST(PreferencesRecord, AnUnusableStoreLeavesTheDefaults) {
  Device device;
  UnusableStore unusable(device.store.get());
  device.platform.store = unusable;
  PreferencesDatabase db(device.platform);
  PreferencesRecord record;
  // Changed from its default so that the check after the failed load shows the record was reset
  // even though no database could be opened.
  record.boost = true;
  EXPECT_FALSE(LoadPreferences(db, &record));
  EXPECT_FALSE(record.boost);
  EXPECT_FALSE(SavePreferences(db, &record));
}

// Another program holds the store until some moment: a write gets through only when its
// wait reaches that far.
class HeldStore : public testing::ForwardingObjectStore {
 public:
  using ForwardingObjectStore::ForwardingObjectStore;
  std::uint32_t heldForMs = 0;
  std::uint32_t timeoutMs = kDefaultStoreBusyTimeoutMs;
  // Only notes the wait and does not pass it on, so the test can read the last value set and
  // WriteRecord can compare against it without any real waiting.
  void SetBusyTimeout(std::uint32_t milliseconds) override { timeoutMs = milliseconds; }
  ErrorCode WriteRecord(DatabaseHandle h, ObjectId id, const std::vector<PropertyValue>& p,
                        ObjectId* written) override {
    // A wait equal to the holding time is enough; only a shorter one fails.
    if (timeoutMs < heldForMs) return kErrorSharingViolation;
    return ForwardingObjectStore::WriteRecord(h, id, p, written);
  }
};

TEST(PreferencesRecord, TheSettingsAtExitWaitLongerForAHeldStoreOrTheUserIsTold) {
  // The first case fails with the ordinary wait and needs the save to raise it by at least 2000
  // ms. The second is one millisecond beyond the raised wait, so the save has to give up.
  struct Case {
    const char* what;
    std::uint32_t heldForMs;
    bool saved;
  } cases[] = {
      {"held a little longer than an ordinary wait", kDefaultStoreBusyTimeoutMs + 2000, true},
      {"held past the longer wait", kPreferencesSaveWaitMs + 1, false},
  };
  for (const auto& c : cases) {
    Device device;
    HeldStore held(device.store.get());
    device.platform.store = held;
    PreferencesDatabase db(device.platform);
    PreferencesRecord record;
    LoadPreferences(db, &record);
    record.memoryLocation = 0;
    held.heldForMs = c.heldForMs;
    EXPECT_EQ(SavePreferences(db, &record), c.saved) << c.what;
    // The ordinary wait must come back after a failed save as well as after a successful one, or
    // later store calls would keep the long wait.
    EXPECT_EQ(held.timeoutMs, kDefaultStoreBusyTimeoutMs) << c.what << ": the usual wait again";
    // The wrapper is destroyed before the device, so the platform is pointed back at the store
    // that lives longer.
    device.platform.store = *device.store;
    EXPECT_EQ(device.Stored().size(), c.saved ? 1u : 0u) << c.what;
    const auto shown = device.boxes.shown();
    if (c.saved) {
      EXPECT_TRUE(shown.empty()) << c.what;
    } else {
      ASSERT_EQ(shown.size(), 1u) << c.what;
      EXPECT_EQ(shown[0].text, "Unable to write to database, another program is using it");
    }
  }
}

}  // namespace
}  // namespace plx
