#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/notify.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "store_child.h"
#include "temp_dir.h"

namespace plx {
namespace {

// What the sqlite3 shell says to sql on the file, or empty when the shell is not installed.
std::string Sqlite(const std::string& path, const std::string& sql) {
  if (!std::filesystem::exists("/usr/bin/sqlite3")) return "";
  std::string command = "/usr/bin/sqlite3 '" + path + "' '" + sql + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

std::string IntegrityCheck(const std::string& path) {
  return Sqlite(path, "PRAGMA integrity_check");
}

// Every record of the database: tag -> numbers written under it.
std::map<std::u16string, std::vector<int>> ReadAll(ObjectStore& store, const std::u16string& name) {
  std::map<std::u16string, std::vector<int>> byTag;
  DatabaseHandle h = kInvalidDatabaseHandle;
  EXPECT_EQ(store.OpenDatabase(name, 0, 0, &h), kErrorSuccess);
  for (std::uint32_t i = 0; store.SeekToIndex(h, i, nullptr) == kErrorSuccess; ++i) {
    std::vector<PropertyValue> props;
    EXPECT_EQ(store.ReadRecord(h, nullptr, &props), kErrorSuccess);
    if (props.size() == 2) byTag[props[1].text].push_back(static_cast<int>(props[0].number));
  }
  store.CloseDatabase(h);
  return byTag;
}

TEST(StoreProcesses, TwoWritersAtOnceLoseNothing) {
  testing::TempDir dir;
  std::string path = dir / "objectstore.db";
  testing::StoreChild a({"write", path, "Shared", "500", "a"});
  testing::StoreChild b({"write", path, "Shared", "500", "b"});
  ASSERT_TRUE(a.started() && b.started());
  EXPECT_EQ(a.ReadLine(), "started");
  EXPECT_EQ(b.ReadLine(), "started");
  EXPECT_EQ(a.ReadLine(), "done");
  EXPECT_EQ(b.ReadLine(), "done");
  EXPECT_EQ(a.Wait(), 0);
  EXPECT_EQ(b.Wait(), 0);

  auto store = OpenObjectStore(path, nullptr, nullptr);
  auto byTag = ReadAll(*store, u"Shared");
  std::vector<int> all(500);
  for (int i = 0; i < 500; ++i) all[i] = i;
  EXPECT_EQ(byTag[u"a"], all);
  EXPECT_EQ(byTag[u"b"], all);
  std::string check = IntegrityCheck(path);
  if (check.empty()) GTEST_SKIP() << "no sqlite3 shell";
  EXPECT_EQ(check, "ok\n");
}

TEST(StoreProcesses, WriterKilledMidwayLeavesAStoreThatOpensAndReads) {
  testing::TempDir dir;
  std::string path = dir / "objectstore.db";
  testing::StoreChild writer({"write", path, "Shared", "1000000", "k"});
  ASSERT_EQ(writer.ReadLine(), "started");
  // Let it get well into its writes before it dies.
  auto store = OpenObjectStore(path, nullptr, nullptr);
  DatabaseHandle h = kInvalidDatabaseHandle;
  ASSERT_EQ(store->OpenDatabase(u"Shared", 0, 0, &h), kErrorSuccess);
  while (store->SeekToIndex(h, 200, nullptr) != kErrorSuccess) usleep(1000);
  writer.Kill();
  store->CloseDatabase(h);
  store.reset();

  std::string recovered;
  store = OpenObjectStore(path, nullptr, &recovered);
  ASSERT_TRUE(store);
  EXPECT_EQ(recovered, "");
  auto byTag = ReadAll(*store, u"Shared");
  const auto& numbers = byTag[u"k"];
  ASSERT_GT(numbers.size(), 200u);
  for (std::size_t i = 0; i < numbers.size(); ++i)
    ASSERT_EQ(numbers[i], static_cast<int>(i)) << "every committed record is whole";
  // And it takes new writes.
  ASSERT_EQ(store->OpenDatabase(u"Shared", 0, 0, &h), kErrorSuccess);
  ObjectId id = 0;
  EXPECT_EQ(store->WriteRecord(h, 0, {PropertyValue::Int32(0, 1)}, &id), kErrorSuccess);
  std::string check = IntegrityCheck(path);
  if (check.empty()) GTEST_SKIP() << "no sqlite3 shell";
  EXPECT_EQ(check, "ok\n");
}

// A store with one database of one record, as a device has after its first run.
std::string StoreWithOneRecord(const testing::TempDir& dir) {
  std::string path = dir / "objectstore.db";
  auto store = OpenObjectStore(path, nullptr, nullptr);
  EXPECT_EQ(store->CreateDatabase(u"Kept", 0, {}, nullptr), kErrorSuccess);
  DatabaseHandle h = kInvalidDatabaseHandle;
  EXPECT_EQ(store->OpenDatabase(u"Kept", 0, 0, &h), kErrorSuccess);
  ObjectId id = 0;
  EXPECT_EQ(store->WriteRecord(h, 0, {PropertyValue::Int32(0, 42)}, &id), kErrorSuccess);
  EXPECT_EQ(OpenRegistry(path, nullptr).get() != nullptr, true);
  EXPECT_EQ(OpenNotifications(path, nullptr).get() != nullptr, true);
  return path;
}

// Opening the store, its registry and its notifications, and reading, need no write lock:
// a program starts while another one holds it for as long as it likes.
TEST(StoreProcesses, OpensAndReadsWhileAnotherProgramHoldsTheWriteLock) {
  testing::TempDir dir;
  const std::string path = StoreWithOneRecord(dir);
  testing::StoreChild holder({"hold", path, "0"});
  ASSERT_EQ(holder.ReadLine(), "held");

  std::string error;
  auto store = OpenObjectStore(path, nullptr, nullptr, &error);
  ASSERT_TRUE(store) << error;
  EXPECT_TRUE(OpenRegistry(path, nullptr, &error)) << error;
  EXPECT_TRUE(OpenNotifications(path, nullptr, &error)) << error;
  DatabaseHandle h = kInvalidDatabaseHandle;
  ASSERT_EQ(store->OpenDatabase(u"Kept", 0, 0, &h), kErrorSuccess);
  ASSERT_EQ(store->SeekToIndex(h, 0, nullptr), kErrorSuccess);
  std::vector<PropertyValue> props;
  ASSERT_EQ(store->ReadRecord(h, nullptr, &props), kErrorSuccess);
  EXPECT_EQ(props, std::vector<PropertyValue>{PropertyValue::Int32(0, 42)});
  EXPECT_EQ(store->CloseDatabase(h), kErrorSuccess);
  EXPECT_EQ(holder.Finish(), 0);
}

// Other programs committing back to back leave the lock free for microseconds at a time;
// the writes a program needs (a notification window, a record) still get their turn.
TEST(StoreProcesses, WritesGetThroughWritersThatCommitBackToBack) {
  testing::TempDir dir;
  const std::string path = StoreWithOneRecord(dir);
  ASSERT_EQ(Sqlite(path, "CREATE TABLE other_writes(tag TEXT, n INTEGER)"), "");
  std::vector<std::unique_ptr<testing::StoreChild>> writers;
  for (const char* tag : {"a", "b", "c"})
    writers.push_back(
        std::make_unique<testing::StoreChild>(std::vector<std::string>{"commit", path, "0", tag}));
  std::vector<std::string> last(writers.size());
  for (std::size_t w = 0; w < writers.size(); ++w)
    if (std::string line = writers[w]->ReadLine(); line != "started") last[w] = line;

  auto store = OpenObjectStore(path, nullptr, nullptr);
  ASSERT_TRUE(store);
  // Well inside the usual 10 s, so that a wait that leaves its turn to chance fails here.
  store->SetBusyTimeout(3000);
  for (int i = 0; i < 30; ++i) {
    DatabaseHandle h = kInvalidDatabaseHandle;
    ASSERT_EQ(store->OpenDatabase(u"Kept", 0, 0x1234, &h), kErrorSuccess) << i;
    ObjectId id = 0;
    ASSERT_EQ(store->WriteRecord(h, 0, {PropertyValue::Int32(0, i)}, &id), kErrorSuccess) << i;
    ASSERT_EQ(store->CloseDatabase(h), kErrorSuccess);
  }
  for (auto& w : writers) w->CloseInput();

  // Whatever the writers committed is there, beside every record written here.
  long committed = 0;
  for (std::size_t w = 0; w < writers.size(); ++w) {
    if (last[w].empty()) last[w] = writers[w]->ReadLine();
    writers[w]->Wait();
    std::size_t number = last[w].rfind(' ');
    ASSERT_NE(number, std::string::npos) << last[w];
    committed += std::atol(last[w].c_str() + number + 1);
  }
  EXPECT_EQ(std::atol(Sqlite(path, "SELECT count(*) FROM other_writes").c_str()), committed);
  auto databases = store->ListDatabases();
  ASSERT_EQ(databases.size(), 1u);
  EXPECT_EQ(databases[0].recordCount, 31u);
  EXPECT_EQ(IntegrityCheck(path), "ok\n");
}

// A write that must wait says so on standard error; the wait ends at the store's busy
// timeout with a sharing violation, and the store takes the write once the lock is free.
TEST(StoreProcesses, AWaitForAnotherProgramIsAnnouncedAndEndsAtTheBusyTimeout) {
  testing::TempDir dir;
  const std::string path = StoreWithOneRecord(dir);
  auto store = OpenObjectStore(path, nullptr, nullptr);
  DatabaseHandle h = kInvalidDatabaseHandle;
  ASSERT_EQ(store->OpenDatabase(u"Kept", 0, 0, &h), kErrorSuccess);
  testing::StoreChild holder({"hold", path, "0"});
  ASSERT_EQ(holder.ReadLine(), "held");

  store->SetBusyTimeout(1200);
  ::testing::internal::CaptureStderr();
  ObjectId id = 0;
  EXPECT_EQ(store->WriteRecord(h, 0, {PropertyValue::Int32(0, 1)}, &id), kErrorSharingViolation);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("waiting for " + path + ", which another program is changing (up to 1.2 s)"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("gave up waiting for " + path), std::string::npos) << said;

  EXPECT_EQ(holder.Finish(), 0);
  EXPECT_EQ(store->WriteRecord(h, 0, {PropertyValue::Int32(0, 2)}, &id), kErrorSuccess);
}

}  // namespace
}  // namespace plx
