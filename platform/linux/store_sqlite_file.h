// Opening the SQLite files behind the object store and the registries: WAL, a busy
// wait for the other processes, the schema, files for the user alone, and damaged files
// moved aside.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/store.h"

namespace plx::sqlite {

// How long a call waits for another process's transaction before it gives up.
inline constexpr int kBusyTimeoutMs = static_cast<int>(kDefaultStoreBusyTimeoutMs);
// A wait for another process that lasts this long is announced on standard error.
inline constexpr int kBusyNoticeMs = 1000;

// How one connection waits while another process holds the lock it needs. SQLite's own
// wait backs off to a look every 100 ms, and writers that commit back to back leave the
// lock free for microseconds at a time, so such a wait can last for ever: this one looks
// every millisecond. A wait past kBusyNoticeMs says so once on standard error; after the
// timeout the call fails with SQLITE_BUSY.
class BusyWait {
 public:
  explicit BusyWait(std::string path) : path_(std::move(path)) {}
  BusyWait(const BusyWait&) = delete;
  BusyWait& operator=(const BusyWait&) = delete;

  // Takes effect from the next wait; kBusyTimeoutMs until set.
  void SetTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
  int timeoutMs() const { return timeoutMs_; }
  void Install(sqlite3* db);

 private:
  static int OnBusy(void* self, int count);

  std::string path_;
  std::atomic<int> timeoutMs_{kBusyTimeoutMs};
  // The wait under way: SQLite calls the handler under the connection's mutex.
  std::chrono::steady_clock::time_point started_;
  bool announced_ = false;
};

// Opens path (creating it for the user alone), sets up the tables of schema (CREATE ... IF
// NOT EXISTS statements) when one of them is missing, and checks the file; a file that
// has every table is only read, so an open never waits for another process's writes. A
// file that is not a database or fails its check is renamed to
// path + ".damaged-YYYYMMDD-HHMMSS" (with its -wal), a new one is made, and *recovered
// tells so. Null with *error set (the cause, in words) when no usable file can be had.
// wait, which must outlive the connection, is installed on it.
sqlite3* OpenFile(const std::string& path, const char* schema, BusyWait* wait,
                  std::string* recovered, std::string* error);

// The names of the tables and indexes that schema creates.
std::vector<std::string> SchemaObjects(const char* schema);

// Translates a SQLite result into the handheld's code; fallback for the ones that have
// no better match.
ErrorCode ToErrorCode(int rc, ErrorCode fallback);

// A prepared statement, finalized when it goes out of scope.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  int prepareResult() const { return prepareRc_; }
  void Bind(int index, std::int64_t value);
  void Bind(int index, std::string_view text);
  void BindBlob(int index, const void* data, std::size_t size);
  void BindNull(int index);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  void Reset();

  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  std::string Blob(int column) const;
  int Type(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int prepareRc_ = SQLITE_OK;
};

// Runs one statement without results.
int Exec(sqlite3* db, const char* sql);

// A write transaction (BEGIN IMMEDIATE, so the busy timeout applies at its start and no
// reader's snapshot has to be upgraded); rolled back unless committed.
class WriteTransaction {
 public:
  explicit WriteTransaction(sqlite3* db);
  ~WriteTransaction();
  int beginResult() const { return beginRc_; }
  int Commit();

 private:
  sqlite3* db_;
  int beginRc_;
  bool done_ = false;
};

// A read transaction: one consistent view over several statements.
class ReadTransaction {
 public:
  explicit ReadTransaction(sqlite3* db);
  ~ReadTransaction();
  int beginResult() const { return beginRc_; }

 private:
  sqlite3* db_;
  int beginRc_;
};

// Case folding for names that compare case-insensitively (database, key and value names).
std::string FoldCase(std::u16string_view name);

}  // namespace plx::sqlite
