/*
 * Checks the general record database: opening, creating, reading, writing, deleting and listing,
 * along with the message each failure shows. A small record type with a time and a text stands in
 * for the real ones, and NoteDatabase makes such records when the base class needs new ones. Calls
 * pass from the database through FaultyStore to an object store in a temporary directory, and a
 * test can make a chosen call fail with a chosen error. Message boxes are recorded, so a test can
 * compare the texts shown, including the cases where nothing may be shown.
 */
#include "common/property_database.h"

#include <gtest/gtest.h>

#include <optional>

#include "forwarding_object_store.h"
#include "platform/store.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace plx {
namespace {

// A record of one number (property 0, a file time so that it sorts) and one text.
class NoteRecord : public DatabaseRecord {
 public:
  FileTime time = 0;
  std::u16string text;
  void FromProperties(const std::vector<PropertyValue>& properties, plx::ObjectId id) override {
    // Find gives null when the property is missing or has another type, and the field then keeps
    // the value it had.
    if (auto* p = Find(properties, 0, kPropFileTime)) time = p->fileTime;
    if (auto* p = Find(properties, 1, kPropString)) text = p->text;
    // Taking over the id ties this object to its stored record, so a later Write replaces that
    // record and Delete knows which one to remove.
    SetObjectId(id);
  }
  std::vector<PropertyValue> ToProperties() const override {
    return {PropertyValue::Time(0, time), PropertyValue::String(1, text)};
  }
};

class NoteDatabase : public PropertyDatabase {
 public:
  // Without sort orders the records are read back in the order they were created; the ReadAll test
  // passes an order to change that.
  NoteDatabase(const Platform& platform, std::vector<SortOrder> orders = {})
      : PropertyDatabase(platform, u"Notes", std::move(orders), 2) {}
  std::unique_ptr<DatabaseRecord> NewRecord() override { return std::make_unique<NoteRecord>(); }
};

// Fails the call a test names with the error it gives; everything else reaches the store.
class FaultyStore : public testing::ForwardingObjectStore {
 public:
  using ForwardingObjectStore::ForwardingObjectStore;
  // An empty value lets the call through to the real store. A set value is returned on each call
  // until the test resets it, and the real store is then not touched.
  std::optional<ErrorCode> open, create, seek, read, write, remove;
  int opens = 0;

  ErrorCode OpenDatabase(const std::u16string& name, PropertyId sort, WindowHandle window,
                         DatabaseHandle* handle) override {
    // Counted before the fault is looked at, so failed attempts are included.
    ++opens;
    return open ? *open : ForwardingObjectStore::OpenDatabase(name, sort, window, handle);
  }
  ErrorCode CreateDatabase(const std::u16string& name, std::uint32_t type,
                           const std::vector<SortOrder>& orders, ObjectId* id) override {
    return create ? *create : ForwardingObjectStore::CreateDatabase(name, type, orders, id);
  }
  ErrorCode SeekToIndex(DatabaseHandle h, std::uint32_t index, ObjectId* id) override {
    return seek ? *seek : ForwardingObjectStore::SeekToIndex(h, index, id);
  }
  ErrorCode ReadRecord(DatabaseHandle h, ObjectId* id, std::vector<PropertyValue>* p) override {
    return read ? *read : ForwardingObjectStore::ReadRecord(h, id, p);
  }
  ErrorCode WriteRecord(DatabaseHandle h, ObjectId id, const std::vector<PropertyValue>& p,
                        ObjectId* written) override {
    return write ? *write : ForwardingObjectStore::WriteRecord(h, id, p, written);
  }
  ErrorCode DeleteRecord(DatabaseHandle h, ObjectId id) override {
    return remove ? *remove : ForwardingObjectStore::DeleteRecord(h, id);
  }
};

struct Fixture {
  testing::TempDir dir;
  std::unique_ptr<ObjectStore> real = OpenObjectStore(dir / "objectstore.db", nullptr, nullptr);
  // Wraps the store declared above it, so real must come first and is destroyed last.
  FaultyStore store{real.get()};
  testing::RecordingMessageBoxes boxes;
  testing::TestPlatform platformFakes;
  Platform& platform = platformFakes.platform;
  Fixture() {
    platform.store = store;
    platform.messageBoxes = boxes;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& shown : boxes.shown()) texts.push_back(shown.text);
    // Clearing means each call gives only the messages shown since the previous one.
    boxes.Clear();
    return texts;
  }
};

NoteRecord Note(FileTime time, std::u16string text) {
  NoteRecord r;
  r.time = time;
  r.text = std::move(text);
  return r;
}

TEST(PropertyDatabase, EveryFailureShowsItsMessageAndReturnsFalse) {
  using Setup = void (*)(FaultyStore&);
  using Call = bool (*)(NoteDatabase&);
  const Call open = [](NoteDatabase& db) { return db.Open(false, 0); };
  // The store of a new fixture has no database yet, so the first open fails and Open goes on to
  // create one. This is how the create faults are reached.
  const Call create = [](NoteDatabase& db) { return db.Open(true, 0); };
  // Reads at index 0, which is where the record written in the preparation of the case is found.
  const Call read = [](NoteDatabase& db) {
    NoteRecord r;
    return db.Read(0, &r);
  };
  const Call write = [](NoteDatabase& db) {
    NoteRecord r = Note(1, u"x");
    bool ok = db.Write(&r);
    EXPECT_EQ(r.ObjectId(), 0u) << "a failed write leaves the id as it was";
    return ok;
  };
  const Call remove = [](NoteDatabase& db) {
    NoteRecord r = Note(1, u"x");
    // The record needs an id first, because Delete on a record that was never stored returns true
    // without asking the store.
    db.Write(&r);
    return db.Delete(&r);
  };
  struct Case {
    Setup setup;
    Call call;
    // True for the read, write and delete cases, which need an open database. The open and create
    // cases leave it false, since an existing database would keep Open from trying to create one.
    bool openFirst;
    const char* message;  // nullptr: fails without a word
  } cases[] = {
      {[](FaultyStore& s) { s.open = kErrorFileNotFound; }, open, false,
       "Unable to open database, file not found"},
      {[](FaultyStore& s) { s.open = kErrorNotEnoughMemory; }, open, false,
       "Unable to open database, not enough memory"},
      {[](FaultyStore& s) { s.open = kErrorInvalidParameter; }, open, false,
       "Unable to open database, invalid parameter"},
      {[](FaultyStore& s) { s.open = kErrorSharingViolation; }, open, false,
       "Unable to open database, another program is using it"},
      {[](FaultyStore& s) { s.create = kErrorDupName; }, create, false,
       "Unable to create database, duplicate name"},
      {[](FaultyStore& s) { s.create = kErrorInvalidParameter; }, create, false,
       "Unable to create database, invalid parameter"},
      {[](FaultyStore& s) { s.create = kErrorDiskFull; }, create, false,
       "Unable to create database, disk full"},
      {[](FaultyStore& s) { s.create = kErrorAccessDenied; }, create, false, nullptr},
      {[](FaultyStore& s) { s.create = kErrorSharingViolation; }, create, false,
       "Unable to open database, another program is using it"},
      // Held while it is opened: it exists, and is not made again as a duplicate.
      {[](FaultyStore& s) {
         // If Open went on to create after this error, the second fault would produce the
         // duplicate name message instead of the expected one.
         s.open = kErrorSharingViolation;
         s.create = kErrorDupName;
       },
       create, false, "Unable to open database, another program is using it"},
      {[](FaultyStore& s) { s.seek = kErrorNoMoreItems; }, read, true, nullptr},
      {[](FaultyStore& s) { s.read = kErrorInvalidParameter; }, read, true,
       "Unable to read from database, invalid parameter"},
      {[](FaultyStore& s) { s.read = kErrorInsufficientBuffer; }, read, true,
       "Unable to read from database, insufficient buffer"},
      {[](FaultyStore& s) { s.read = kErrorNoData; }, read, true,
       "Unable to read from database, no data"},
      {[](FaultyStore& s) { s.read = kErrorNoMoreItems; }, read, true,
       "Unable to read from database, no items left"},
      {[](FaultyStore& s) { s.read = kErrorKeyDeleted; }, read, true,
       "Unable to read from database, record deleted"},
      {[](FaultyStore& s) { s.read = kErrorReadFault; }, read, true, nullptr},
      {[](FaultyStore& s) { s.write = kErrorInvalidParameter; }, write, true,
       "Unable to write to database, invalid parameter"},
      {[](FaultyStore& s) { s.write = kErrorDiskFull; }, write, true,
       "Unable to write to database, disk full"},
      {[](FaultyStore& s) { s.write = kErrorSharingViolation; }, write, true,
       "Unable to write to database, another program is using it"},
      {[](FaultyStore& s) { s.write = kErrorAccessDenied; }, write, true,
       "Unable to write to database, access denied"},
      {[](FaultyStore& s) { s.write = kErrorWriteFault; }, write, true,
       "Unable to write to database, write fault"},
      {[](FaultyStore& s) { s.remove = kErrorInvalidParameter; }, remove, true,
       "Unable to delete record from database, invalid parameter"},
      {[](FaultyStore& s) { s.remove = kErrorSharingViolation; }, remove, true, nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A new fixture for each case keeps faults, records and messages from carrying over into the
    // next.
    Fixture f;
    NoteDatabase db(f.platform);
    if (c.openFirst) {
      ASSERT_TRUE(db.Open(true, 0));
      NoteRecord stored = Note(5, u"stored");
      ASSERT_TRUE(db.Write(&stored));  // so that a read has something to fail on
    }
    // The fault is set only now, because it would otherwise also hit the Open and Write that
    // prepare the case.
    c.setup(f.store);
    EXPECT_FALSE(c.call(db)) << "case " << n;
    std::vector<std::string> expected;
    if (c.message) expected.push_back(c.message);
    // Compares the whole list, so a second message or one in a case meant to be silent fails too.
    EXPECT_EQ(f.Texts(), expected) << "case " << n;
    ++n;
  }
}

TEST(PropertyDatabase, MessagesAreOwnedByTheApplicationUnderItsName) {
  Fixture f;
  NoteDatabase db(f.platform);
  // Nothing has created the database in this new store, so opening it without the create flag
  // fails and shows one message.
  EXPECT_FALSE(db.Open(false, 0));
  auto shown = f.boxes.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "");
  EXPECT_EQ(shown[0].flags, kMbOk);
}

TEST(PropertyDatabase, CreatesAMissingDatabaseButReportsWhenItStillCannotBeOpened) {
  Fixture f;
  NoteDatabase db(f.platform);
  f.store.open = kErrorNotEnoughMemory;
  EXPECT_FALSE(db.Open(true, 0));
  // One attempt before the database is created and one after it. Both fail, yet only a single
  // message appears.
  EXPECT_EQ(f.store.opens, 2);
  EXPECT_EQ(f.Texts(), std::vector<std::string>{"Unable to open database, not enough memory"});
  EXPECT_FALSE(db.isOpen());

  // With the fault gone the database opens, having been created during the failed call above.
  f.store.open.reset();
  EXPECT_TRUE(db.Open(true, 0)) << "it was created the first time";
  EXPECT_EQ(f.Texts(), std::vector<std::string>{});
}

TEST(PropertyDatabase, WriteReadDeleteAndClear) {
  Fixture f;
  NoteDatabase db(f.platform);
  NoteRecord never;
  // Its id is still 0, so there is nothing to look up, and this works even before the database is
  // open.
  EXPECT_TRUE(db.Delete(&never)) << "a record never stored needs no deleting";
  ASSERT_TRUE(db.Open(true, 0));
  EXPECT_TRUE(db.DeleteAll()) << "an empty database is cleared at once";

  NoteRecord a = Note(7, u"first");
  ASSERT_TRUE(db.Write(&a));
  ASSERT_NE(a.ObjectId(), 0u);
  plx::ObjectId firstId = a.ObjectId();
  // The record now has an id, so the next Write updates the stored record and does not add one.
  a.text = u"changed";
  ASSERT_TRUE(db.Write(&a));
  EXPECT_EQ(a.ObjectId(), firstId) << "rewriting replaces the record";
  NoteRecord b = Note(3, u"second");
  ASSERT_TRUE(db.Write(&b));

  NoteRecord read;
  // Index 0 is still the first note although its time, 7, is later than the second one's 3,
  // because this database has no sort order.
  ASSERT_TRUE(db.Read(0, &read));
  EXPECT_EQ(read.text, u"changed");
  EXPECT_EQ(read.ObjectId(), firstId);
  // Two records occupy indexes 0 and 1, so index 2 is past the end. The read fails but shows no
  // message, as the check of the texts below confirms.
  EXPECT_FALSE(db.Read(2, &read));
  EXPECT_TRUE(db.Delete(&b));
  // Delete sets the id back to 0, so the Write that follows stores the note as a new record
  // instead of looking for the removed one.
  EXPECT_EQ(b.ObjectId(), 0u);
  EXPECT_TRUE(db.Write(&b));
  EXPECT_TRUE(db.DeleteAll());
  EXPECT_FALSE(db.Read(0, &read));
  EXPECT_EQ(f.Texts(), std::vector<std::string>{});
  EXPECT_TRUE(db.Close());
  EXPECT_TRUE(db.Close()) << "closing what is closed";
  EXPECT_FALSE(db.Write(&b)) << "nothing is written to a closed database";
}

TEST(PropertyDatabase, DeleteAllStopsWhenARecordCannotBeDeleted) {
  Fixture f;
  NoteDatabase db(f.platform);
  ASSERT_TRUE(db.Open(true, 0));
  NoteRecord r = Note(1, u"x");
  ASSERT_TRUE(db.Write(&r));
  f.store.remove = kErrorSharingViolation;
  // The record stays in place when its deletion fails. DeleteAll has to stop there, since trying
  // again and again would never empty the database.
  EXPECT_FALSE(db.DeleteAll());
  f.store.remove.reset();
  // The record survived the first attempt, so there is still one to read. DeleteAll fails at this
  // point because it has to read a record before it can delete it.
  f.store.read = kErrorKeyDeleted;
  EXPECT_FALSE(db.DeleteAll()) << "a first record that cannot be read";
}

TEST(PropertyDatabase, ReadAllGivesTheRecordsInSortOrder) {
  Fixture f;
  // Sorts by property 0, the file time; the flag value 0 gives ascending order.
  NoteDatabase db(f.platform, {{MakePropertyId(0, kPropFileTime), 0}});
  RecordList empty;
  EXPECT_FALSE(db.ReadAll(&empty)) << "not open";
  ASSERT_TRUE(db.Open(true, 0));
  EXPECT_FALSE(db.ReadAll(nullptr));
  // Written as 30, 10, 20, so creation order would give c, a, b and only sorting gives a, b, c.
  for (auto [time, text] :
       {std::pair<FileTime, const char16_t*>{30, u"c"}, {10, u"a"}, {20, u"b"}}) {
    NoteRecord r = Note(time, text);
    ASSERT_TRUE(db.Write(&r));
  }
  RecordList list;
  ASSERT_TRUE(db.ReadAll(&list));
  std::vector<std::u16string> texts;
  // The cast holds because NoteDatabase creates nothing but NoteRecord objects.
  for (DatabaseRecord* r : list) texts.push_back(static_cast<NoteRecord*>(r)->text);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_EQ(f.Texts(), std::vector<std::string>{}) << "the end of the records is no error";

  // The limit of 2 is below the three stored records, so the list refuses the third and ReadAll
  // reports failure instead of passing off a partial list as complete.
  RecordList small(2);
  EXPECT_FALSE(db.ReadAll(&small)) << "a list that cannot take them all";
  EXPECT_TRUE(small.failed());
}

}  // namespace
}  // namespace plx
