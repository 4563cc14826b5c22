/*
 * Checks how the button assignments of the four screen modes are loaded from the "ButtonSetup"
 * database and saved to it. The fixture opens a real object store in a temporary folder and wraps
 * it in one that can fail on request. Loading and saving go through the wrapper, while the raw
 * helpers work on the real store, so they neither meet the faults nor count as writes. A test
 * typically stores raw records or sets a fault, loads, and compares each mode with its defaults or
 * with what was stored.
 */
#include "recorder/shell/button_assignments_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "forwarding_object_store.h"
#include "platform/context.h"
#include "platform/store.h"
#include "recorder/shell/default_assignments.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace plx {
namespace {

using F = ButtonFunction;
using B = HardwareButton;

// The real store with the faults a test asks for.
class FaultyStore : public testing::ForwardingObjectStore {
 public:
  using ForwardingObjectStore::ForwardingObjectStore;
  ErrorCode OpenDatabase(const std::u16string& name, PropertyId sortProperty,
                         WindowHandle notifyWindow, DatabaseHandle* handle) override {
    // A requested error is returned before the real store is reached, so the handle is left as the
    // caller set it.
    if (openError) return openError;
    return ForwardingObjectStore::OpenDatabase(name, sortProperty, notifyWindow, handle);
  }
  ErrorCode CreateDatabase(const std::u16string& name, std::uint32_t type,
                           const std::vector<SortOrder>& sortOrders, ObjectId* database) override {
    if (createError) return createError;
    return ForwardingObjectStore::CreateDatabase(name, type, sortOrders, database);
  }
  ErrorCode SeekToIndex(DatabaseHandle handle, std::uint32_t index, ObjectId* record) override {
    // ReadRecord is given a handle but no index, so the index of the last seek is kept here for it
    // to compare. There is one for the whole store, not one for each handle.
    seekIndex_ = index;
    return ForwardingObjectStore::SeekToIndex(handle, index, record);
  }
  ErrorCode ReadRecord(DatabaseHandle handle, ObjectId* record,
                       std::vector<PropertyValue>* properties) override {
    if (seekIndex_ == failReadAt) return readError;
    return ForwardingObjectStore::ReadRecord(handle, record, properties);
  }
  ErrorCode WriteRecord(DatabaseHandle handle, ObjectId record,
                        const std::vector<PropertyValue>& properties, ObjectId* written) override {
    // Counted before the call is passed on, so a write that fails in the real store counts as
    // well.
    ++writes;
    return ForwardingObjectStore::WriteRecord(handle, record, properties, written);
  }

  ErrorCode openError = kErrorSuccess;
  ErrorCode createError = kErrorSuccess;
  // The highest 32-bit value, which no seek in these tests reaches, so reads do not fail unless a
  // test sets an index.
  std::uint32_t failReadAt = ~0u;
  ErrorCode readError = kErrorKeyDeleted;
  int writes = 0;

 private:
  std::uint32_t seekIndex_ = 0;
};

class ButtonStoreTest : public ::testing::Test {
 protected:
  // Relies on the order of the members: dir_ is declared before real_ and so exists when the store
  // is opened in it. The wrapper holds a bare pointer to real_ and is declared after it, so it is
  // destroyed first.
  ButtonStoreTest() : real_(OpenObjectStore(dir_ / "objectstore.db", nullptr, nullptr)) {
    faulty_ = std::make_unique<FaultyStore>(real_.get());
    platform.store = *faulty_;
    platform.messageBoxes = boxes;
  }

  FaultyStore& store() { return *faulty_; }

  // Appends raw records to "ButtonSetup", as another writer might have left them.
  void StoreRaw(const std::vector<std::vector<PropertyValue>>& records) {
    // The result is ignored because the database may exist already; if it could not be made, the
    // open below fails the test.
    real_->CreateDatabase(kButtonSetupDatabaseName, 0, {}, nullptr);
    DatabaseHandle handle = kInvalidDatabaseHandle;
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    ASSERT_EQ(real_->OpenDatabase(kButtonSetupDatabaseName, 0, 0, &handle), kErrorSuccess);
    for (const auto& properties : records) {
      ObjectId id = 0;
      ASSERT_EQ(real_->WriteRecord(handle, 0, properties, &id), kErrorSuccess);
    }
    real_->CloseDatabase(handle);
  }

  // Every record of "ButtonSetup" as stored.
  std::vector<std::vector<PropertyValue>> ReadRaw() {
    std::vector<std::vector<PropertyValue>> records;
    DatabaseHandle handle = kInvalidDatabaseHandle;
    // A database that cannot be opened gives the same empty list as one without records.
    if (real_->OpenDatabase(kButtonSetupDatabaseName, 0, 0, &handle) != kErrorSuccess) {
      return records;
    }
    // There is no count to ask for: the loop ends at the first index the store cannot seek to.
    for (std::uint32_t i = 0; real_->SeekToIndex(handle, i, nullptr) == kErrorSuccess; ++i) {
      ObjectId id = 0;
      std::vector<PropertyValue> properties;
      real_->ReadRecord(handle, &id, &properties);
      records.push_back(properties);
    }
    real_->CloseDatabase(handle);
    return records;
  }

  static ButtonAssignments Defaults(ScreenMode mode) {
    ButtonAssignments record;
    ApplyDefaultAssignments(record, mode, kDevice);
    return record;
  }

  // A stored record of mode with every function set to function.
  static std::vector<PropertyValue> Stored(std::int32_t mode, F function) {
    ButtonAssignments record;
    record.functions.fill(function);
    record.mode = mode;
    // Set to true so that a test can tell a flag that was read from one left at its default of
    // false.
    record.saveChecked = true;
    return record.ToProperties();
  }

  static constexpr DeviceProfile kDevice = {kModelPalmTreo700w, true};
  testing::TempDir dir_;
  std::unique_ptr<ObjectStore> real_;
  std::unique_ptr<FaultyStore> faulty_;
  testing::RecordingMessageBoxes boxes;
  testing::TestPlatform platformFakes;
  Platform& platform = platformFakes.platform;
  ButtonRecords records;
};

TEST_F(ButtonStoreTest, EmptyDatabaseGivesDefaultsUntilTheFirstSave) {
  LoadButtonAssignments(platform, kDevice, records);
  for (int mode = 0; mode < kScreenModeCount; ++mode) {
    EXPECT_EQ(records[mode].functions, Defaults(static_cast<ScreenMode>(mode)).functions);
    EXPECT_EQ(records[mode].mode, mode);
    // An id of 0 marks a record that is not in the database yet; saving fills in the real one.
    EXPECT_EQ(records[mode].ObjectId(), 0u);
  }
  EXPECT_TRUE(ReadRaw().empty());  // created, but empty
  EXPECT_TRUE(boxes.shown().empty());

  ASSERT_TRUE(SaveButtonAssignments(platform, records));
  std::vector<std::vector<PropertyValue>> stored = ReadRaw();
  ASSERT_EQ(stored.size(), 4u);
  for (int mode = 0; mode < kScreenModeCount; ++mode) {
    EXPECT_NE(records[mode].ObjectId(), 0u);
    ASSERT_EQ(stored[mode].size(), 16u);
    // The mode stands at index 12, before the flags, and the records are stored in the order of
    // their modes.
    EXPECT_EQ(stored[mode][12].number, mode);
  }
  // Center before Down: Home's Center is Play Selected, its Down Scroll Down.
  EXPECT_EQ(stored[0][3].id, MakePropertyId(3, kPropInt32));
  EXPECT_EQ(stored[0][3].number, static_cast<int>(F::PlaySelected));
  EXPECT_EQ(stored[0][4].number, static_cast<int>(F::ScrollDown));
}

TEST_F(ButtonStoreTest, SavedRecordsLoadBackAndSaveInPlace) {
  LoadButtonAssignments(platform, kDevice, records);
  records[2].functions[Index(B::SideButton)] = F::Status;
  records[2].userDefinedChecked = true;
  ASSERT_TRUE(SaveButtonAssignments(platform, records));
  // Kept to show below that loading hands back the same id and that a second save does not change
  // it.
  ObjectId recordId = records[2].ObjectId();

  ButtonRecords again;
  LoadButtonAssignments(platform, kDevice, again);
  EXPECT_EQ(again[2].functions[Index(B::SideButton)], F::Status);
  EXPECT_TRUE(again[2].userDefinedChecked);
  EXPECT_EQ(again[2].ObjectId(), recordId);

  // A second save overwrites the same four records.
  ASSERT_TRUE(SaveButtonAssignments(platform, again));
  // The ids that were loaded make the save overwrite. If it appended instead, there would be eight
  // records here.
  EXPECT_EQ(ReadRaw().size(), 4u);
  EXPECT_EQ(again[2].ObjectId(), recordId);
}

TEST_F(ButtonStoreTest, LaterRecordOfAModeWinsAndOthersAreSkipped) {
  // Mode 1 is stored twice, first with Beam and then with Delete, so Delete must win. Modes 7 and
  // -1 lie outside 0 to 3 and must not reach any entry of the array.
  StoreRaw({Stored(1, F::Beam), Stored(7, F::Email), Stored(1, F::Delete), Stored(-1, F::Email)});
  LoadButtonAssignments(platform, kDevice, records);
  EXPECT_EQ(records[1].functions[Index(B::Button1)], F::Delete);
  EXPECT_TRUE(records[1].saveChecked);
  EXPECT_NE(records[1].ObjectId(), 0u);
  for (int mode : {0, 2, 3}) {
    EXPECT_EQ(records[mode].functions, Defaults(static_cast<ScreenMode>(mode)).functions);
    // Nothing was stored for these modes, so their id stays 0 and the next save would add them as
    // new records.
    EXPECT_EQ(records[mode].ObjectId(), 0u);
    EXPECT_FALSE(records[mode].saveChecked);
  }
}

TEST_F(ButtonStoreTest, ShortRecordLeavesItsModeOnDefaults) {
  std::vector<PropertyValue> cut = Stored(0, F::Beam);
  // Twelve properties end just before the mode at index 12, so the record cannot be matched to a
  // mode, and Home keeps its defaults although Beam was stored.
  cut.resize(12);  // no mode
  std::vector<PropertyValue> noFlags = Stored(3, F::Email);
  // Thirteen properties still include the mode, so the functions count; only the flags behind it
  // are gone.
  noFlags.resize(13);
  StoreRaw({cut, Stored(2, F::Delete), noFlags});
  LoadButtonAssignments(platform, kDevice, records);
  EXPECT_EQ(records[0].functions, Defaults(ScreenMode::Home).functions);
  EXPECT_EQ(records[2].functions[Index(B::UpNavPad)], F::Delete);
  EXPECT_EQ(records[3].functions[Index(B::UpNavPad)], F::Email);
  // Stored() had set this flag, so false shows that the missing property was left at its default.
  // The short record ahead of the others did not stop the load either.
  EXPECT_FALSE(records[3].saveChecked);
}

TEST_F(ButtonStoreTest, ReadErrorEndsTheLoadAndKeepsWhatWasRead) {
  StoreRaw({Stored(0, F::Beam), Stored(1, F::Beam), Stored(2, F::Beam)});
  // Index 1 is the second record: the first has been taken over by then, while the third is intact
  // but is not read any more.
  store().failReadAt = 1;
  LoadButtonAssignments(platform, kDevice, records);
  EXPECT_EQ(records[0].functions[Index(B::Button1)], F::Beam);
  EXPECT_EQ(records[1].functions, Defaults(ScreenMode::Idle).functions);
  EXPECT_EQ(records[2].functions, Defaults(ScreenMode::Record).functions);
  ASSERT_EQ(boxes.shown().size(), 1u);
  // The text follows from readError, which the wrapper sets to kErrorKeyDeleted unless a test
  // changes it.
  EXPECT_EQ(boxes.shown()[0].text, "Unable to read from database, record deleted");
}

TEST_F(ButtonStoreTest, DatabaseThatCannotBeMadeGivesDefaultsAndSavesNothing) {
  // The open has to report a missing database for the load to go on and try to create one; that
  // attempt then fails with the full disk, and only this second error is shown.
  store().openError = kErrorFileNotFound;
  store().createError = kErrorDiskFull;
  LoadButtonAssignments(platform, kDevice, records);
  for (int mode = 0; mode < kScreenModeCount; ++mode) {
    EXPECT_EQ(records[mode].functions, Defaults(static_cast<ScreenMode>(mode)).functions);
  }
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "Unable to create database, disk full");

  // Both faults are still set, so the save cannot open the database either. It reports failure
  // before any write, and the records keep the id 0.
  EXPECT_FALSE(SaveButtonAssignments(platform, records));
  EXPECT_EQ(store().writes, 0);
  EXPECT_EQ(records[0].ObjectId(), 0u);
}

}  // namespace
}  // namespace plx
