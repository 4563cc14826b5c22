// Opening the SQLite files behind the object store and the registries: WAL, a busy
// timeout for the other processes, the schema, and damaged files moved aside.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace plx::sqlite {

// How long a call waits for another process's transaction before it gives up.
inline constexpr int kBusyTimeoutMs = 10000;

// Opens path (creating it), runs schema (CREATE ... IF NOT EXISTS statements) and checks
// the file. A file that is not a database or fails its check is renamed to
// path + ".damaged-YYYYMMDD-HHMMSS" (with its -wal), a new one is made, and *recovered
// tells so. Null with *error set when no usable file can be had.
sqlite3* OpenFile(const std::string& path, const char* schema, std::string* recovered,
                  std::string* error);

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
