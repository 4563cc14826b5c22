#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/store.h"
#include "store_child.h"
#include "temp_dir.h"

namespace plx {
namespace {

// What the sqlite3 shell says of the file, or empty when the shell is not installed.
std::string IntegrityCheck(const std::string& path) {
  if (!std::filesystem::exists("/usr/bin/sqlite3")) return "";
  std::string command = "/usr/bin/sqlite3 '" + path + "' 'PRAGMA integrity_check'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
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

}  // namespace
}  // namespace plx
