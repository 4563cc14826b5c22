// The object store's files: who may read them, and what a user is told when the file
// cannot serve as a store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/store.h"
#include "store_child.h"
#include "store_sqlite.h"
#include "store_sqlite_file.h"
#include "temp_dir.h"

namespace plx {
namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A store left by an earlier program: a database with a record, the -wal and -shm kept
// by a connection that stays open.
struct EarlierStore {
  std::string path;
  explicit EarlierStore(const std::string& p) : path(p) {
    auto store = OpenObjectStore(path, nullptr, nullptr);
    store->CreateDatabase(u"Kept", 0, {}, nullptr);
  }
};

class UserMask {
 public:
  explicit UserMask(mode_t mask) : old_(umask(mask)) {}
  ~UserMask() { umask(old_); }

 private:
  mode_t old_;
};

TEST(StoreFiles, AreTheUsersAloneWhateverTheUmaskOrTheirModeBefore) {
  const UserMask mask(022);
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> before;
    mode_t expected;
  } cases[] = {
      {"a new store", [](const std::string&) {}, 0600},
      {"a store others could read",
       [](const std::string& path) {
         EarlierStore{path};
         chmod(path.c_str(), 0644);
       },
       0600},
      {"a store its group could write",
       [](const std::string& path) {
         EarlierStore{path};
         chmod(path.c_str(), 0660);
       },
       0600},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    const std::string path = dir / "objectstore.db";
    c.before(path);
    auto store = OpenObjectStore(path, nullptr, nullptr);
    ASSERT_TRUE(store) << c.what;
    // A write makes SQLite's -wal and -shm, which take the mode of the database.
    EXPECT_EQ(store->CreateDatabase(u"New", 0, {}, nullptr), kErrorSuccess) << c.what;
    EXPECT_EQ(ModeOf(path), c.expected) << c.what;
    EXPECT_EQ(ModeOf(path + "-wal"), c.expected) << c.what;
    EXPECT_EQ(ModeOf(path + "-shm"), c.expected) << c.what;
  }
}

// Whether a process other than this one would find the byte at offset of file locked by
// this one (a fork asks, as another program opening the store would).
bool LockedForOthers(const std::string& file, off_t offset) {
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    if (fd < 0 || fcntl(fd, F_GETLK, &lock) != 0) _exit(2);
    _exit(lock.l_type == F_UNLCK ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// SQLite marks a live connection with a read lock on one byte of the -shm file (offset
// 128); a program that finds it free takes itself for the first and resets the file under
// the others, whose mapping of it then faults. Opening a second connection in the same
// process (the store and the notifications, say) must not drop the first one's mark.
TEST(StoreFiles, ASecondOpenInOneProcessKeepsTheFirstConnectionsLocks) {
  testing::TempDir dir;
  const std::string path = dir / "objectstore.db";
  auto first = OpenObjectStore(path, nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->CreateDatabase(u"Kept", 0, {}, nullptr), kErrorSuccess);
  first->ListDatabases();
  constexpr off_t kLiveConnectionByte = 128;
  ASSERT_TRUE(LockedForOthers(path + "-shm", kLiveConnectionByte));

  auto second = OpenObjectStore(path, nullptr, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(LockedForOthers(path + "-shm", kLiveConnectionByte));
}

TEST(StoreFiles, AStoreOfAnotherUserIsLeftAsItIs) {
  if (geteuid() != 0) GTEST_SKIP() << "needs to give a file away";
  testing::TempDir dir;
  const std::string path = dir / "objectstore.db";
  EarlierStore{path};
  chmod(path.c_str(), 0644);
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  auto store = OpenObjectStore(path, nullptr, nullptr);
  EXPECT_EQ(ModeOf(path), 0644u);
}

// The cause, in words, for each way a file can fail to be a store; never SQLite's text of
// a later step ("not an error").
TEST(StoreFiles, AFileThatCannotBeTheStoreSaysWhy) {
  struct Case {
    const char* what;
    // Makes path unusable; returns what undoes it, or null when the case cannot be made.
    std::function<std::function<void()>(const std::string& path)> spoil;
    const char* cause;
  } cases[] = {
      {"a folder",
       [](const std::string& path) {
         std::filesystem::create_directory(path);
         return [] {};
       },
       " is a folder, not an object store"},
      {"a read-only file",
       [](const std::string& path) -> std::function<void()> {
         EarlierStore{path};
         chmod(path.c_str(), 0444);
         // Permissions do not stop the superuser; an immutable file does.
         if (geteuid() == 0 && std::system(("chattr +i '" + path + "' 2>/dev/null").c_str()) != 0)
           return nullptr;
         return [path] { std::system(("chattr -i '" + path + "' 2>/dev/null").c_str()); };
       },
       "cannot write "},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    const std::string path = dir / "objectstore.db";
    auto undo = c.spoil(path);
    if (!undo) {
      ADD_FAILURE() << c.what << ": cannot be made here";
      continue;
    }
    std::string error;
    EXPECT_FALSE(OpenObjectStore(path, nullptr, nullptr, &error)) << c.what;
    EXPECT_NE(error.find(c.cause), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(path), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find("not an error"), std::string::npos) << c.what << ": " << error;
    undo();
  }
}

TEST(StoreFiles, AStoreLockedForReadersNamesTheLock) {
  testing::TempDir dir;
  const std::string path = dir / "objectstore.db";
  EarlierStore{path};
  testing::StoreChild locker({"lock", path});
  ASSERT_EQ(locker.ReadLine(), "held");
  sqlite::BusyWait wait(path);
  wait.SetTimeout(300);
  std::string error;
  sqlite3* db = sqlite::OpenFile(path, SqliteObjectStore::kSchema, &wait, nullptr, &error);
  EXPECT_EQ(db, nullptr);
  if (db) sqlite3_close(db);
  EXPECT_NE(error.find("another program has kept " + path + " locked for longer than 0.3 s"),
            std::string::npos)
      << error;
  EXPECT_EQ(locker.Finish(), 0);
}

// Only a store that lacks part of its tables is written at open; the part comes back.
TEST(StoreFiles, AMissingTableOrIndexIsMadeAgain) {
  testing::TempDir dir;
  const std::string path = dir / "objectstore.db";
  EarlierStore{path};
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP INDEX store_properties_by_prop; DROP TABLE store_subscribers",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  auto store = OpenObjectStore(path, nullptr, nullptr);
  ASSERT_TRUE(store);
  DatabaseHandle h = kInvalidDatabaseHandle;
  EXPECT_EQ(store->OpenDatabase(u"Kept", 0, 0x1234, &h), kErrorSuccess);
  EXPECT_EQ(sqlite::SchemaObjects(SqliteObjectStore::kSchema),
            (std::vector<std::string>{"store_databases", "store_records", "store_records_by_db",
                                      "store_properties", "store_properties_by_prop",
                                      "store_subscribers"}));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT count(*) FROM sqlite_master WHERE name IN "
                     "('store_properties_by_prop', 'store_subscribers')",
                     -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 2);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

}  // namespace
}  // namespace plx
