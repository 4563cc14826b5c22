/*
 * The tests drive an ObjectStore on a real file in a temporary folder and check stored values,
 * error codes, sort order and recovery from damage. Reading takes two steps: SeekToIndex places
 * the handle on a record, then ReadRecord reads from that position. The Store helper wraps the
 * calls that should succeed, while calls expected to fail go to the store directly. Tests share no
 * file, so the indexes in a new database start at 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/store.h"
#include "temp_dir.h"

namespace plx {
namespace {

// The store is declared last and so is destroyed first, while its folder still exists.
struct Store {
  testing::TempDir dir;
  std::string path = dir / "objectstore.db";
  std::unique_ptr<ObjectStore> store = OpenObjectStore(path, nullptr, nullptr);

  // A non-zero sort must be one of the orders given here, or the open fails; 0 reads in creation
  // order. A failure is reported by EXPECT and the test goes on with an invalid handle.
  DatabaseHandle Create(const std::u16string& name, std::vector<SortOrder> orders = {},
                        PropertyId sort = 0) {
    EXPECT_EQ(store->CreateDatabase(name, 0, orders, nullptr), kErrorSuccess);
    DatabaseHandle h = kInvalidDatabaseHandle;
    EXPECT_EQ(store->OpenDatabase(name, sort, 0, &h), kErrorSuccess);
    return h;
  }
  // Id 0 adds a record and returns its new id; any other id must name an existing record, whose
  // properties are replaced.
  ObjectId Write(DatabaseHandle h, const std::vector<PropertyValue>& props, ObjectId id = 0) {
    ObjectId written = 0;
    EXPECT_EQ(store->WriteRecord(h, id, props, &written), kErrorSuccess);
    return written;
  }
  std::vector<PropertyValue> ReadAt(DatabaseHandle h, std::uint32_t index, ObjectId* id = nullptr) {
    std::vector<PropertyValue> props;
    EXPECT_EQ(store->SeekToIndex(h, index, nullptr), kErrorSuccess);
    EXPECT_EQ(store->ReadRecord(h, id, &props), kErrorSuccess);
    return props;
  }
};

TEST(ObjectStore, EveryTypeReadsBackInStoredOrder) {
  Store s;
  ASSERT_TRUE(s.store);
  DatabaseHandle h = s.Create(u"Types");
  // The property ids are deliberately out of order (5, 0, 3, 1, ...), so equality also proves that
  // the order is kept. The values sit at edges: 4000000000 does not fit a signed 32-bit integer,
  // the last character of the first string takes two UTF-16 units, the blob starts with a zero
  // byte, and the empty string and empty blob must come back as properties rather than vanish.
  std::vector<PropertyValue> props = {
      PropertyValue::String(5, u"Reuni\u00f3n \U0001F3A4"),
      PropertyValue::Int32(0, -123456),
      PropertyValue::Bool(3, true),
      PropertyValue::Time(1, 0x01C9A4B2'12345678ull),
      PropertyValue::Int16(2, -7),
      PropertyValue::UInt16(4, 65535),
      PropertyValue::UInt32(6, 4000000000u),
      PropertyValue::Blob(7, {0, 1, 2, 255}),
      PropertyValue::String(8, u""),
      PropertyValue::Blob(9, {}),
  };
  ObjectId id = s.Write(h, props);
  EXPECT_NE(id, 0u);
  ObjectId readId = 0;
  EXPECT_EQ(s.ReadAt(h, 0, &readId), props);
  EXPECT_EQ(readId, id);
}

TEST(ObjectStore, WritingAnIdReplacesAllPropertiesOfThatRecord) {
  Store s;
  DatabaseHandle h = s.Create(u"Replace");
  ObjectId id = s.Write(h, {PropertyValue::Int32(0, 1), PropertyValue::String(1, u"a")});
  s.Write(h, {PropertyValue::Bool(2, true)}, id);
  ObjectId again = 0;
  EXPECT_EQ(s.ReadAt(h, 0, &again), std::vector<PropertyValue>{PropertyValue::Bool(2, true)});
  EXPECT_EQ(again, id);
  ObjectId none = 0;
  // Nothing at index 1 shows that the second write replaced the record instead of adding one.
  EXPECT_EQ(s.store->SeekToIndex(h, 1, &none), kErrorNoMoreItems);
}

TEST(ObjectStore, RefusesWhatItCannotStore) {
  Store s;
  DatabaseHandle h = s.Create(u"Bad");
  PropertyValue unknown;
  unknown.id = MakePropertyId(1, 99);
  // The number field is wider than the property's type, so an out-of-range value can be set after
  // construction: 70000 is above the 16-bit limit of 32767.
  PropertyValue wideInt16 = PropertyValue::Int16(1, 0);
  wideInt16.number = 70000;
  PropertyValue twoBool = PropertyValue::Bool(1, true);
  twoBool.number = 2;
  struct Case {
    const char* what;
    std::vector<PropertyValue> props;
  } cases[] = {
      {"unknown type", {unknown}},
      {"16-bit value out of range", {wideInt16}},
      {"bool that is neither 0 nor 1", {twoBool}},
      {"the same property twice", {PropertyValue::Int32(1, 1), PropertyValue::Int32(1, 2)}},
  };
  for (const auto& c : cases) {
    ObjectId written = 0;
    EXPECT_EQ(s.store->WriteRecord(h, 0, c.props, &written), kErrorInvalidParameter) << c.what;
  }
  // A refused write must leave no record behind, not even an empty one.
  ObjectId none = 0;
  EXPECT_EQ(s.store->SeekToIndex(h, 0, &none), kErrorNoMoreItems) << "nothing was written";
  ObjectId written = 0;
  // An unknown id is an error; it does not create a record under that id.
  EXPECT_EQ(s.store->WriteRecord(h, 12345, {PropertyValue::Int32(0, 1)}, &written),
            kErrorInvalidParameter)
      << "a record that is not there";
}

TEST(ObjectStore, NamesAndHandlesGiveTheHandheldsErrors) {
  Store s;
  DatabaseHandle h = kInvalidDatabaseHandle;
  EXPECT_EQ(s.store->OpenDatabase(u"Missing", 0, 0, &h), kErrorFileNotFound);
  EXPECT_EQ(h, kInvalidDatabaseHandle);
  // Names are matched without regard to case: the upper-case spelling is a duplicate and the
  // lower-case one opens the same database.
  EXPECT_EQ(s.store->CreateDatabase(u"AudioAlarms", 0, {}, nullptr), kErrorSuccess);
  EXPECT_EQ(s.store->CreateDatabase(u"AUDIOALARMS", 0, {}, nullptr), kErrorDupName);
  EXPECT_EQ(s.store->OpenDatabase(u"audioalarms", 0, 0, &h), kErrorSuccess);
  EXPECT_EQ(s.store->CreateDatabase(u"", 0, {}, nullptr), kErrorInvalidParameter);
  EXPECT_EQ(s.store->CreateDatabase(std::u16string(32, u'x'), 0, {}, nullptr),
            kErrorInvalidParameter);
  std::vector<SortOrder> five(5, SortOrder{MakePropertyId(0, kPropInt32), 0});
  EXPECT_EQ(s.store->CreateDatabase(u"Five", 0, five, nullptr), kErrorInvalidParameter);
  // This database was created without sort orders, so a handle can't ask for one.
  DatabaseHandle sorted = kInvalidDatabaseHandle;
  EXPECT_EQ(s.store->OpenDatabase(u"AudioAlarms", MakePropertyId(0, kPropFileTime), 0, &sorted),
            kErrorInvalidParameter)
      << "not one of the database's sort orders";

  std::vector<PropertyValue> props;
  ObjectId id = 0;
  EXPECT_EQ(s.store->ReadRecord(h, &id, &props), kErrorNoMoreItems) << "no seek yet";
  // The handle stays on the deleted record, so the read reports the deletion instead of moving to
  // a neighbour or saying there are no more items.
  ObjectId rec = s.Write(h, {PropertyValue::Int32(0, 1)});
  EXPECT_EQ(s.store->SeekToIndex(h, 0, nullptr), kErrorSuccess);
  EXPECT_EQ(s.store->DeleteRecord(h, rec), kErrorSuccess);
  EXPECT_EQ(s.store->ReadRecord(h, &id, &props), kErrorKeyDeleted);
  EXPECT_EQ(s.store->DeleteRecord(h, rec), kErrorInvalidParameter);

  EXPECT_EQ(s.store->DeleteDatabase(u"AudioAlarms"), kErrorSuccess);
  // Deleting the database makes its open handle useless for seeks, but the handle still has to be
  // closed, and that succeeds exactly once.
  EXPECT_EQ(s.store->SeekToIndex(h, 0, nullptr), kErrorInvalidHandle);
  EXPECT_EQ(s.store->DeleteDatabase(u"AudioAlarms"), kErrorFileNotFound);
  EXPECT_EQ(s.store->CloseDatabase(h), kErrorSuccess);
  EXPECT_EQ(s.store->CloseDatabase(h), kErrorInvalidHandle);
}

// An empty property list is a valid write: the record exists and can be sought, and only reading
// it gives the special code.
TEST(ObjectStore, RecordWithoutPropertiesReadsAsNoData) {
  Store s;
  DatabaseHandle h = s.Create(u"Empty");
  s.Write(h, {});
  std::vector<PropertyValue> props;
  ASSERT_EQ(s.store->SeekToIndex(h, 0, nullptr), kErrorSuccess);
  EXPECT_EQ(s.store->ReadRecord(h, nullptr, &props), kErrorNoData);
}

// Expected numbers are positions in ids. The times are 300, 900, 100, 500 and none, so ascending
// gives 2, 0, 3, 1 and then 4. Descending reverses the known times but keeps the record without
// one last; only kSortUnknownFirst moves it to the front. Case-sensitive text puts capitals first:
// Beta, Gamma, alpha, delta, epsilon.
TEST(ObjectStore, SeeksFollowTheSortOrderOfTheHandle) {
  const PropertyId time = MakePropertyId(0, kPropFileTime);
  const PropertyId text = MakePropertyId(1, kPropString);
  struct Case {
    const char* what;
    SortOrder order;
    std::vector<int> expected;  // in written order, below
  } cases[] = {
      {"created order", {0, 0}, {0, 1, 2, 3, 4}},
      {"time ascending, unknown last", {time, 0}, {2, 0, 3, 1, 4}},
      {"time descending", {time, kSortDescending}, {1, 3, 0, 2, 4}},
      {"time, unknown first", {time, kSortUnknownFirst}, {4, 2, 0, 3, 1}},
      {"text, case-sensitive", {text, 0}, {1, 2, 0, 3, 4}},
      {"text, case-insensitive", {text, kSortCaseInsensitive}, {0, 1, 3, 4, 2}},
  };
  for (const auto& c : cases) {
    Store s;
    std::vector<SortOrder> orders;
    // Property 0 stands for creation order: no sort order is declared and the handle is opened
    // with 0.
    if (c.order.property != 0) orders.push_back(c.order);
    DatabaseHandle h = s.Create(u"Sorted", orders, c.order.property);
    // A braced list is evaluated left to right, so ids follow the order of writing.
    std::vector<ObjectId> ids = {
        s.Write(h, {PropertyValue::Time(0, 300), PropertyValue::String(1, u"alpha")}),
        s.Write(h, {PropertyValue::Time(0, 900), PropertyValue::String(1, u"Beta")}),
        s.Write(h, {PropertyValue::Time(0, 100), PropertyValue::String(1, u"Gamma")}),
        s.Write(h, {PropertyValue::Time(0, 500), PropertyValue::String(1, u"delta")}),
        s.Write(h, {PropertyValue::Int32(5, 0), PropertyValue::String(1, u"epsilon")}),
    };
    std::vector<ObjectId> seen;
    ObjectId id = 0;
    for (std::uint32_t i = 0; s.store->SeekToIndex(h, i, &id) == kErrorSuccess; ++i)
      seen.push_back(id);
    std::vector<ObjectId> expected;
    for (int i : c.expected) expected.push_back(ids[i]);
    EXPECT_EQ(seen, expected) << c.what;
  }
}

// A file that is not a store, or is a damaged one, is kept aside and a new store starts.
TEST(ObjectStore, DamagedFileIsMovedAsideAndANewStoreStarts) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> damage;
  } cases[] = {
      {"random bytes",
       [](const std::string& path) {
         // The fixed seed gives the same bytes on every run.
         std::mt19937 random(7);
         std::ofstream f(path, std::ios::binary);
         for (int i = 0; i < 64 * 1024; ++i) f.put(static_cast<char>(random()));
       }},
      {"truncated store",
       [](const std::string& path) {
         {
           // The inner scope closes the store before its file is cut.
           auto store = OpenObjectStore(path, nullptr, nullptr);
           store->CreateDatabase(u"Big", 0, {}, nullptr);
           DatabaseHandle h = kInvalidDatabaseHandle;
           store->OpenDatabase(u"Big", 0, 0, &h);
           // 300 strings of 200 characters fill many pages, so halving the file removes pages that
           // are in use.
           for (int i = 0; i < 300; ++i) {
             ObjectId id = 0;
             store->WriteRecord(h, 0, {PropertyValue::String(0, std::u16string(200, u'x'))}, &id);
           }
           store->Flush();
         }
         // Without this, a leftover write-ahead log could supply pages that the cut removes.
         std::filesystem::remove(path + "-wal");
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
       }},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    std::string path = dir / "objectstore.db";
    c.damage(path);
    // Taken before the open, to prove later that the file set aside was not altered.
    auto size = std::filesystem::file_size(path);
    std::string recovered = "not touched";
    auto store = OpenObjectStore(path, nullptr, &recovered);
    ASSERT_TRUE(store) << c.what;
    std::vector<std::string> aside;
    // The end of the new name isn't known here, so the file is found by its prefix. A log moved
    // along with it is left out of the count.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      std::string name = entry.path().filename().string();
      if (name.rfind("objectstore.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos)
        aside.push_back(entry.path().string());
    }
    ASSERT_EQ(aside.size(), 1u) << c.what;
    EXPECT_EQ(std::filesystem::file_size(aside[0]), size) << c.what << ": kept as it was";
    // The report must name the file set aside. Creating "Big" afterwards also shows that the new
    // store is empty, since the truncated one already had that name.
    EXPECT_NE(recovered.find(aside[0]), std::string::npos) << c.what << ": " << recovered;
    // The new store works.
    EXPECT_EQ(store->CreateDatabase(u"Big", 0, {}, nullptr), kErrorSuccess) << c.what;
  }
}

TEST(ObjectStore, HealthyFileIsNotReportedAsRecovered) {
  testing::TempDir dir;
  std::string path = dir / "objectstore.db";
  // The temporary store is destroyed at the end of this statement, so the file is closed before it
  // is opened again.
  OpenObjectStore(path, nullptr, nullptr)->CreateDatabase(u"Kept", 0, {}, nullptr);
  std::string recovered = "stale text";
  auto store = OpenObjectStore(path, nullptr, &recovered);
  ASSERT_TRUE(store);
  // A normal open must clear the caller's old text; the duplicate name below then proves the data
  // was kept.
  EXPECT_EQ(recovered, "");
  EXPECT_EQ(store->CreateDatabase(u"Kept", 0, {}, nullptr), kErrorDupName);
}

// The missing folder is not created: the caller gets a null store and a non-empty error text.
TEST(ObjectStore, FolderThatCannotHoldTheFileFailsWithAReason) {
  std::string error;
  auto store = OpenObjectStore("/nonexistent-folder/objectstore.db", nullptr, nullptr, &error);
  EXPECT_FALSE(store);
  EXPECT_NE(error, "");
}

}  // namespace
}  // namespace plx
