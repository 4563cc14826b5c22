/*
 * The tests write through one ObjectStore and check which windows, opened through another store or
 * another process on the same file, are sent a message. Only the fixture's writer is given the
 * sink, so what the sink records comes from the writer's calls. A handle opened with a non-zero
 * window registers that window. Take empties the sink, so each check covers just the posts since
 * the one before.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "platform/store.h"
#include "store_child.h"
#include "temp_dir.h"

namespace plx {
namespace {

struct Posted {
  WindowHandle window;
  std::uint32_t message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
  bool operator==(const Posted&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Posted& p) {
  return out << "{window " << p.window << ", " << p.message << ", " << p.wParam << ", " << p.lParam
             << "}";
}

// Records posts instead of delivering them. The mutex guards both the posts and the set of gone
// windows.
class FakeSink : public StoreChangeSink {
 public:
  bool Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
            std::intptr_t lParam) override {
    std::lock_guard lock(mutex_);
    posted_.push_back({window, message, wParam, lParam});
    // The attempt is recorded even when the result is false, so a test can tell a window that was
    // tried and failed from one that was not tried.
    return !gone_.count(window);
  }
  void Gone(WindowHandle window) {
    std::lock_guard lock(mutex_);
    gone_.insert(window);
  }
  std::vector<Posted> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(posted_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<Posted> posted_;
  std::set<WindowHandle> gone_;
};

// Member order matters: path needs dir, and the stores are destroyed before the sink that the
// writer points to and before the folder.
struct Fixture {
  testing::TempDir dir;
  std::string path = dir / "objectstore.db";
  FakeSink sink;
  std::unique_ptr<ObjectStore> writer = OpenObjectStore(path, &sink, nullptr);
  std::unique_ptr<ObjectStore> listener = OpenObjectStore(path, nullptr, nullptr);
  ObjectId database = 0;

  Fixture() { writer->CreateDatabase(u"AudioAlarms", 0, {}, &database); }
  DatabaseHandle Open(ObjectStore& store, WindowHandle window) {
    DatabaseHandle h = kInvalidDatabaseHandle;
    EXPECT_EQ(store.OpenDatabase(u"AudioAlarms", 0, window, &h), kErrorSuccess);
    return h;
  }
  // With id 0 this creates a record; with an existing id it rewrites that one.
  ObjectId Write(DatabaseHandle h, ObjectId id = 0) {
    ObjectId written = 0;
    EXPECT_EQ(writer->WriteRecord(h, id, {PropertyValue::Int32(0, 1)}, &written), kErrorSuccess);
    return written;
  }
};

TEST(StoreNotifications, SubscribersAreToldOfEveryKindOfChange) {
  Fixture f;
  f.Open(*f.listener, 10);
  DatabaseHandle h = f.Open(*f.writer, 0);
  ObjectId id = f.Write(h);
  f.Write(h, id);
  ASSERT_EQ(f.writer->DeleteRecord(h, id), kErrorSuccess);
  ASSERT_EQ(f.writer->DeleteDatabase(u"AudioAlarms"), kErrorSuccess);
  // Record messages carry the record id in wParam and the database id in lParam; the database's
  // own deletion carries its id in wParam and 0 in lParam.
  const auto db = static_cast<std::intptr_t>(f.database);
  EXPECT_EQ(f.sink.Take(), (std::vector<Posted>{{10, kMsgRecordCreated, id, db},
                                                {10, kMsgRecordChanged, id, db},
                                                {10, kMsgRecordDeleted, id, db},
                                                {10, kMsgDatabaseDeleted, f.database, 0}}));
}

// The exclusion goes by window, not by handle, so the second handle of window 20 gets nothing
// either.
TEST(StoreNotifications, TheChangingWindowIsNotToldOfItsOwnChange) {
  Fixture f;
  f.Open(*f.listener, 10);
  DatabaseHandle h = f.Open(*f.writer, 20);
  f.Open(*f.writer, 20);  // a second handle of the same window
  ObjectId id = f.Write(h);
  EXPECT_EQ(
      f.sink.Take(),
      (std::vector<Posted>{{10, kMsgRecordCreated, id, static_cast<std::intptr_t>(f.database)}}));
}

TEST(StoreNotifications, ClosedHandlesAndUnreachableWindowsAreDropped) {
  Fixture f;
  f.listener->CloseDatabase(f.Open(*f.listener, 10));
  f.Open(*f.listener, 11);
  // The first write still posts to window 11 and gets false back, which drops the registration;
  // the second write then posts nothing.
  f.sink.Gone(11);
  DatabaseHandle h = f.Open(*f.writer, 0);
  ObjectId id = f.Write(h);
  ASSERT_EQ(f.sink.Take().size(), 1u) << "window 11 was tried once";
  f.Write(h, id);
  EXPECT_EQ(f.sink.Take(), std::vector<Posted>{});
  // Destroying a store drops the registrations it still held.
  f.Open(*f.listener, 12);
  f.listener.reset();
  f.Write(h, id);
  EXPECT_EQ(f.sink.Take(), std::vector<Posted>{});
}

TEST(StoreNotifications, SubscriberInAnotherProcessIsToldUntilThatProcessEnds) {
  Fixture f;
  testing::StoreChild zombie({"subscribe", f.path, "AudioAlarms", "77"});
  testing::StoreChild reaped({"subscribe", f.path, "AudioAlarms", "78"});
  testing::StoreChild tidy({"subscribe", f.path, "AudioAlarms", "79"});
  // Each child says "ready" after its OpenDatabase call, so waiting for all three puts the
  // registrations before the write.
  ASSERT_EQ(zombie.ReadLine(), "ready");
  ASSERT_EQ(reaped.ReadLine(), "ready");
  ASSERT_EQ(tidy.ReadLine(), "ready");
  DatabaseHandle h = f.Open(*f.writer, 0);
  ObjectId id = f.Write(h);
  std::set<WindowHandle> told;
  for (const auto& p : f.sink.Take()) {
    EXPECT_EQ(p.message, kMsgRecordCreated);
    EXPECT_EQ(p.wParam, id);
    told.insert(p.window);
  }
  EXPECT_EQ(told, (std::set<WindowHandle>{77, 78, 79}));

  zombie.KillWithoutWaiting();
  reaped.Kill();
  EXPECT_EQ(tidy.Finish(), 0);
  // A killed process never reaches CloseDatabase, so its registration has to be dropped by other
  // means, even while the dead child has not been waited for.
  f.Write(h, id);
  EXPECT_EQ(f.sink.Take(), std::vector<Posted>{});
}

}  // namespace
}  // namespace plx
