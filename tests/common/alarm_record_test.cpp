/*
 * Checks that an alarm record turns into a list of stored properties and back, and that such
 * records survive a trip through a database and come out sorted by alarm time. The Alarm helper
 * supplies a filled-in record whose property list the tests compare by position, type and value.
 * The database test writes through one AlarmDatabase, looks at the raw records in the object store
 * behind it, then reads through a second AlarmDatabase on the same store.
 */
#include "common/alarm_record.h"

#include <gtest/gtest.h>

#include "common/alarm_database.h"
#include "platform/store.h"
#include "platform/text.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace plx {
namespace {

// The store is opened on a path inside dir, so dir has to be declared first; it is then also
// destroyed after the store.
struct Device {
  testing::TempDir dir;
  std::unique_ptr<ObjectStore> store = OpenObjectStore(dir / "objectstore.db", nullptr, nullptr);
  testing::RecordingMessageBoxes boxes;
  testing::TestPlatform platformFakes;
  Platform& platform = platformFakes.platform;
  Device() {
    platform.store = *store;
    platform.messageBoxes = boxes;
  }
  // The stored records of "AudioAlarms" in creation order, read straight from the store.
  std::vector<std::vector<PropertyValue>> Stored() {
    std::vector<std::vector<PropertyValue>> records;
    DatabaseHandle h = kInvalidDatabaseHandle;
    // A database that cannot be opened gives an empty list, the same result as one without
    // records.
    if (store->OpenDatabase(kAlarmDatabaseName, 0, 0, &h) != kErrorSuccess) return records;
    for (std::uint32_t i = 0; store->SeekToIndex(h, i, nullptr) == kErrorSuccess; ++i) {
      records.emplace_back();
      // Reads the record the seek in the loop condition has just moved to; the loop ends at the
      // first index that cannot be reached.
      store->ReadRecord(h, nullptr, &records.back());
    }
    store->CloseDatabase(h);
    return records;
  }
};

// Leaves isFolder and the object id at their defaults, so two records made with the same time and
// name have equal property lists.
AlarmRecord Alarm(FileTime time, std::u16string name) {
  AlarmRecord r;
  r.alarmTime = time;
  r.fileName = std::move(name);
  r.folderPath = u"\\SD Card\\Parlivox Pers\\Record\\";
  r.systemSound = true;
  r.vibrate = false;
  r.askBeforePlay = true;
  r.pending = true;
  r.notificationSet = false;
  return r;
}

TEST(AlarmRecord, ANewRecordHasNoAlarm) {
  AlarmRecord r;
  EXPECT_EQ(r.alarmTime, 0u);
  EXPECT_TRUE(r.fileName.empty() && r.folderPath.empty());
  EXPECT_FALSE(r.systemSound || r.vibrate || r.askBeforePlay || r.pending || r.notificationSet ||
               r.isFolder);
  EXPECT_EQ(r.ObjectId(), 0u);
}

TEST(AlarmRecord, EightPropertiesWithFixedNumbersAndTypes) {
  AlarmRecord r = Alarm(0x01C9A2B3C4D5E6F7, u"0110 1140 57.WAV");
  r.vibrate = true;
  r.isFolder = true;  // memory only: not stored
  // The upper 16 bits hold the property's number and the lower 16 its type: 0x0003000B is property
  // 3 of type 0x000B, a flag.
  const PropertyId expected[] = {0x00000040, 0x0001001F, 0x0002001F, 0x0003000B,
                                 0x0004000B, 0x0005000B, 0x0006000B, 0x0007000B};
  auto properties = r.ToProperties();
  ASSERT_EQ(properties.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(properties[i].id, expected[i]) << i;
  EXPECT_EQ(properties[0].fileTime, 0x01C9A2B3C4D5E6F7u);
  EXPECT_EQ(properties[1].text, u"0110 1140 57.WAV");
  EXPECT_EQ(properties[2].text, u"\\SD Card\\Parlivox Pers\\Record\\");
  const bool flags[] = {true, true, true, true, false};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(properties[3 + i].number, flags[i]) << 3 + i;
}

TEST(AlarmRecord, PropertiesAreReadByPositionAndAWrongTypeLeavesTheDefault) {
  AlarmRecord r;
  r.isFolder = true;
  std::vector<PropertyValue> properties = Alarm(5000, u"a.WAV").ToProperties();
  properties[1] = PropertyValue::Int32(1, 7);    // not text
  // Alarm() sets vibrate to false, so the true expected below can only come from this fifth place,
  // whatever number the property carries.
  properties[4] = PropertyValue::Bool(9, true);  // another number, same place
  properties.resize(7);                          // notificationSet missing
  // Set beforehand to show that a missing property puts the field back to its default instead of
  // keeping the old value.
  r.notificationSet = true;
  r.FromProperties(properties, 42);
  EXPECT_EQ(r.alarmTime, 5000u);
  EXPECT_EQ(r.fileName, u"");
  EXPECT_EQ(r.folderPath, u"\\SD Card\\Parlivox Pers\\Record\\");
  EXPECT_TRUE(r.vibrate);
  EXPECT_TRUE(r.pending);
  EXPECT_FALSE(r.notificationSet);
  EXPECT_TRUE(r.isFolder) << "not a stored field";
  EXPECT_EQ(r.ObjectId(), 42u);
}

TEST(AlarmDatabase, RecordsRoundTripAndReadBackInOrderOfAlarmTime) {
  Device device;
  {
    AlarmDatabase db(device.platform);
    ASSERT_TRUE(db.Open(true, 0));
    // The times are out of order so that creation order and alarm order differ, and the percent
    // signs would expose a name used as a format string.
    const struct {
      FileTime time;
      const char16_t* name;
    } alarms[] = {{3000, u"late.WAV"}, {1000, u"100% done.WAV"}, {2000, u"R\u00e9union %d.wav"}};
    for (const auto& a : alarms) {
      AlarmRecord r = Alarm(a.time, a.name);
      ASSERT_TRUE(db.Write(&r));
      EXPECT_NE(r.ObjectId(), 0u);
    }
  }
  auto stored = device.Stored();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[1][1].text, u"100% done.WAV") << "stored exactly as it is";

  AlarmDatabase db(device.platform);
  // Opens without creating, so this succeeds only because the first database object left its data
  // in the store.
  ASSERT_TRUE(db.Open(false, 0));
  RecordList list;
  ASSERT_TRUE(db.ReadAll(&list));
  ASSERT_EQ(list.size(), 3u);
  const char16_t* names[] = {u"100% done.WAV", u"R\u00e9union %d.wav", u"late.WAV"};
  for (std::size_t i = 0; i < 3; ++i) {
    AlarmRecord* r = AsAlarm(list[i]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->fileName, names[i]);
    EXPECT_EQ(r->alarmTime, 1000u * (i + 1));
    EXPECT_EQ(r->ToProperties(), Alarm(r->alarmTime, names[i]).ToProperties());
  }

  AlarmRecord found;
  ASSERT_TRUE(db.FindById(list[2]->ObjectId(), &found));
  EXPECT_EQ(found.fileName, u"late.WAV");
  // An id that belongs to none of the three records is refused, and without a message box.
  EXPECT_FALSE(db.FindById(list[2]->ObjectId() + 100, &found));
  EXPECT_TRUE(device.boxes.shown().empty());
}

}  // namespace
}  // namespace plx
