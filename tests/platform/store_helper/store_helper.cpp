// A second process on a device's object store, for the tests that need one.
//   store_helper write DB NAME COUNT TAG   writes COUNT records {0: i, 1: TAG} to NAME,
//                                          says "started" after the first and "done" at the end
//   store_helper subscribe DB NAME WINDOW  opens NAME with WINDOW for change messages, says
//                                          "ready", and keeps it open until stdin closes
//   store_helper hold DB MS                holds the write lock of the SQLite file DB (a
//                                          transaction of its own, as any other program can),
//                                          says "held", and lets go after MS ms, or when stdin
//                                          closes for MS 0; says "released"
//   store_helper commit DB SECONDS TAG     another program's writes to the same SQLite file: rows
//                                          (TAG, n) of other_writes(tag, n), which must exist,
//                                          one transaction
//                                          each, back to back for SECONDS (0: until stdin closes),
//                                          waiting for the lock as SQLite does, up to 10 s;
//                                          says "started" before the first, then "wrote N", or
//                                          "error WHY at N" when it gives up
//   store_helper lock DB                   holds DB locked for readers too (exclusive locking),
//                                          says "held", until stdin closes
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "platform/store.h"
#include "platform/text.h"

namespace {

plx::DatabaseHandle OpenOrCreate(plx::ObjectStore& store, const std::u16string& name,
                                 plx::WindowHandle window) {
  plx::DatabaseHandle h = plx::kInvalidDatabaseHandle;
  if (store.OpenDatabase(name, 0, window, &h) == plx::kErrorSuccess) return h;
  // The other process may create it at the same moment: then it is there to open.
  store.CreateDatabase(name, 0, {}, nullptr);
  store.OpenDatabase(name, 0, window, &h);
  return h;
}

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// The locks another program can take on the file, through SQLite itself.
int Hold(const std::string& path, long ms, bool readersToo) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 1;
  sqlite3_busy_timeout(db, 10000);
  const char* sql =
      readersToo ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;" : "BEGIN IMMEDIATE;";
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::printf("error %s\n", sqlite3_errmsg(db));
    return 1;
  }
  // An exclusive lock is taken at the first read.
  if (readersToo) sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  Say("held");
  if (ms > 0) {
    usleep(static_cast<useconds_t>(ms) * 1000);
  } else {
    std::string line;
    while (std::getline(std::cin, line)) {
    }
  }
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  Say("released");
  return 0;
}

int Commit(const std::string& path, long seconds, const std::string& tag) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 1;
  // SQLite's own wait for the lock (looks after 1, 2, 5, ... ms, then every 100 ms, for up
  // to 10 s), which also ends when this program is told to stop.
  static std::atomic<bool> stop{false};
  sqlite3_busy_handler(
      db,
      [](void*, int count) {
        static constexpr int kDelaysMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
        static constexpr int kSteps = sizeof kDelaysMs / sizeof kDelaysMs[0];
        int waited = 0;
        for (int i = 0; i < count; ++i) waited += kDelaysMs[i < kSteps ? i : kSteps - 1];
        if (stop || waited >= 10000) return 0;
        usleep(static_cast<useconds_t>(kDelaysMs[count < kSteps ? count : kSteps - 1]) * 1000);
        return 1;
      },
      nullptr);
  std::thread([] {
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    stop = true;
  }).detach();
  // The table is made by whoever starts the writers: a writer that had to make it would
  // wait for the lock behind the others like any write.
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO other_writes VALUES(?1, ?2)", -1, &insert, nullptr);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  long written = 0;
  Say("started");
  while (seconds > 0 ? std::chrono::steady_clock::now() < end : !stop) {
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(insert, 1, tag.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(insert, 2, written);
      rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
      sqlite3_reset(insert);
      if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK && stop) break;
    if (rc != SQLITE_OK) {
      std::printf("error %s at %ld\n", sqlite3_errmsg(db), written);
      return 1;
    }
    ++written;
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  std::printf("wrote %ld\n", written);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "hold") return Hold(argv[2], std::atol(argv[3]), false);
  if (argc >= 3 && std::string(argv[1]) == "lock") return Hold(argv[2], 0, true);
  if (argc >= 5 && std::string(argv[1]) == "commit")
    return Commit(argv[2], std::atol(argv[3]), argv[4]);
  if (argc < 5) {
    std::fprintf(stderr, "usage: store_helper write|subscribe DB NAME ...\n");
    return 2;
  }
  std::string command = argv[1];
  std::string error;
  auto store = plx::OpenObjectStore(argv[2], nullptr, nullptr, &error);
  if (!store) {
    std::fprintf(stderr, "store_helper: %s\n", error.c_str());
    return 1;
  }
  std::u16string name = plx::W(argv[3]);
  if (command == "write" && argc == 6) {
    plx::DatabaseHandle h = OpenOrCreate(*store, name, 0);
    long count = std::atol(argv[4]);
    std::u16string tag = plx::W(argv[5]);
    for (long i = 0; i < count; ++i) {
      plx::ObjectId id = 0;
      plx::ErrorCode e = store->WriteRecord(
          h, 0,
          {plx::PropertyValue::Int32(0, static_cast<int>(i)), plx::PropertyValue::String(1, tag)},
          &id);
      if (e != plx::kErrorSuccess) {
        std::printf("error %u at %ld\n", e, i);
        return 1;
      }
      if (i == 0) {
        std::printf("started\n");
        std::fflush(stdout);
      }
    }
    store->CloseDatabase(h);
    std::printf("done\n");
    return 0;
  }
  if (command == "subscribe") {
    plx::DatabaseHandle h =
        OpenOrCreate(*store, name, static_cast<plx::WindowHandle>(std::atoll(argv[4])));
    std::printf(h != plx::kInvalidDatabaseHandle ? "ready\n" : "failed\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    store->CloseDatabase(h);
    return 0;
  }
  std::fprintf(stderr, "store_helper: unknown command %s\n", command.c_str());
  return 2;
}
