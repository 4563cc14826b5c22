/*
 * Opens an SQLite file ready for use and wraps the SQLite C calls in small owning classes.
 * OpenFile runs TryOpen, which prepares and opens the file, switches it to WAL, checks it and
 * creates missing tables; a damaged file is moved aside and the open is tried once more. BusyWait
 * is the connection's busy handler, and its timeout also bounds the retries in WhileBusy.
 * Statement and the transaction classes clean up in their destructors, so declare a Statement
 * after its transaction: it is then finalized before COMMIT or ROLLBACK runs.
 */
#include "store_sqlite_file.h"

#include <unistd.h>

#include <QString>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <regex>
#include <thread>

#include "store_file_mode.h"

namespace plx::sqlite {
namespace {

// Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xFF is 11, SQLITE_CORRUPT. A true result leads OpenFile to move the file away, so codes for
// passing trouble, such as a held lock, must stay out.
bool IsDamage(int rc) {
  int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Reads the first column of a one-row pragma.
int PragmaText(sqlite3* db, const char* sql, std::string* text) {
  Statement s(db, sql);
  if (!s.ok()) return s.prepareResult();
  int rc = s.Step();
  if (rc == SQLITE_ROW) {
    *text = s.Text(0);
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Setting up a new file takes locks for which SQLite does not always wait (the switch to
// WAL while another process creates the same file): such steps are tried again for as
// long as the busy timeout allows.
template <typename Step>
int WhileBusy(const BusyWait& wait, Step step) {
  // The busy handler may use up the whole timeout inside step; the deadline has then passed and
  // the loop ends. A step that is refused at once is repeated every 5 ms. Even with a timeout of
  // 0, step runs once.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait.timeoutMs());
  int rc;
  while (((rc = step()) & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) {
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return rc;
}

// True when every table and index of schema is there already: a read, which no writer
// holds up.
int SchemaPresent(sqlite3* db, const char* schema, bool* present) {
  // One transaction gives all the lookups the same snapshot. They compare names alone, so a table
  // whose columns differ from the schema still counts as present.
  ReadTransaction tx(db);
  if (tx.beginResult() != SQLITE_OK) return tx.beginResult();
  Statement s(db, "SELECT 1 FROM sqlite_master WHERE name = ?1");
  if (!s.ok()) return s.prepareResult();
  *present = true;
  for (const std::string& name : SchemaObjects(schema)) {
    s.Reset();
    s.Bind(1, name);
    int rc = s.Step();
    if (rc == SQLITE_DONE) *present = false;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
  }
  return SQLITE_OK;
}

// The error text is taken before the transaction rolls back, which would replace it.
int CreateSchema(sqlite3* db, const char* schema, std::string* why) {
  WriteTransaction tx(db);
  int rc = tx.beginResult();
  // The schema may hold several statements, which sqlite3_exec runs in turn; a Statement compiles
  // just the first.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = tx.Commit();
  if (rc != SQLITE_OK) *why = sqlite3_errmsg(db);
  return rc;
}

// 5000 gives "5 s" and 1500 gives "1.5 s".
std::string Duration(int milliseconds) {
  char text[32];
  if (milliseconds % 1000 == 0)
    std::snprintf(text, sizeof text, "%d s", milliseconds / 1000);
  else
    std::snprintf(text, sizeof text, "%.1f s", milliseconds / 1000.0);
  return text;
}

// What went wrong, in words a user can act on.
std::string Cause(sqlite3* db, int rc, const std::string& path, int waitedMs,
                  const std::string& detail) {
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program has kept " + path + " locked for longer than " + Duration(waitedMs);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "cannot write " + path + ": " +
             (access(path.c_str(), W_OK) != 0 ? std::strerror(errno) : detail);
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
      // Zero means that no system call failed, or that there is no connection to ask; the caller's
      // detail is used then.
      if (int err = db ? sqlite3_system_errno(db) : 0)
        return "cannot open " + path + ": " + std::strerror(err);
      break;
    default:
      break;
  }
  return detail;
}

// kDamaged lets OpenFile replace the file; kFailed makes it give up and leave the file where it
// is.
enum class Outcome { kOpen, kDamaged, kFailed };

Outcome TryOpen(const std::string& path, const char* schema, BusyWait* wait, sqlite3** out,
                std::string* why) {
  if (!PrepareStoreFile(path, why)) return Outcome::kFailed;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The message and the system error belong to the connection, so both are read before it is
  // closed. SQLite can hand back a connection even when opening fails, which is why that case is
  // closed here too.
  auto fail = [&](int code, const std::string& what, std::string detail = {}) {
    if (detail.empty()) detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (why) *why = Cause(db, code, path, wait->timeoutMs(), what + ": " + detail);
    if (db) sqlite3_close(db);
    return IsDamage(code) ? Outcome::kDamaged : Outcome::kFailed;
  };
  if (rc != SQLITE_OK) return fail(rc, "cannot open " + path);
  // SQLite falls back to reading when it may not write; a store that cannot be written
  // would lose every change, so it is refused here, where the user can be told.
  if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "cannot write " + path);
  sqlite3_extended_result_codes(db, 1);
  wait->Install(db);

  std::string mode;
  // SQLite opens files lazily, so this is the first step to read the content: a file that is no
  // database fails here with SQLITE_NOTADB and is reported as damaged.
  if ((rc = WhileBusy(*wait, [&] { return PragmaText(db, "PRAGMA journal_mode=WAL", &mode); })) !=
      SQLITE_OK)
    return fail(rc, "cannot read " + path);
  // In WAL mode NORMAL does not sync at each commit: a power cut may lose the latest commits but
  // leaves the database consistent.
  if ((rc = Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
    return fail(rc, "cannot set up " + path);
  std::string check;
  if ((rc = WhileBusy(*wait, [&] { return PragmaText(db, "PRAGMA quick_check", &check); })) !=
      SQLITE_OK)
    return fail(rc, "cannot check " + path);
  if (check != "ok") {
    if (why) *why = path + " fails its check: " + check;
    sqlite3_close(db);
    return Outcome::kDamaged;
  }
  bool present = false;
  if ((rc = WhileBusy(*wait, [&] { return SchemaPresent(db, schema, &present); })) != SQLITE_OK)
    return fail(rc, "cannot read the tables of " + path);
  std::string schemaError;
  // The write lock is asked for just when something is missing, so another program's long write
  // does not hold up opening a complete file.
  if (!present &&
      (rc = WhileBusy(*wait, [&] { return CreateSchema(db, schema, &schemaError); })) != SQLITE_OK)
    return fail(rc, "cannot set up the tables of " + path, schemaError);
  *out = db;
  return Outcome::kOpen;
}

std::string DamagedName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  // A name already taken within the same second gets "-2", then "-3", so an earlier damaged copy
  // is not overwritten.
  for (int n = 2; std::filesystem::exists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

sqlite3* OpenFile(const std::string& path, const char* schema, BusyWait* wait,
                  std::string* recovered, std::string* error) {
  sqlite3* db = nullptr;
  std::string why;
  Outcome outcome = TryOpen(path, schema, wait, &db, &why);
  if (outcome == Outcome::kOpen) return db;
  if (outcome == Outcome::kFailed) {
    if (error) *error = why;
    return nullptr;
  }
  // Keep the damaged file for whoever wants to look at it; never write over it.
  std::string aside = DamagedName(path);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    if (error) *error = why + "; cannot move it aside: " + ec.message();
    return nullptr;
  }
  // The log can hold commits not yet copied into the main file, and SQLite finds it by name, so it
  // moves along under the matching one. The -shm file is an index that SQLite can rebuild. Either
  // may be absent, so ec is not checked.
  std::filesystem::rename(path + "-wal", aside + "-wal", ec);
  std::filesystem::remove(path + "-shm", ec);
  std::string again;
  if (TryOpen(path, schema, wait, &db, &again) != Outcome::kOpen) {
    if (error) *error = again;
    return nullptr;
  }
  if (recovered)
    *recovered = path + " was damaged (" + why + "); it was moved to " + aside +
                 " and a new one was started.";
  return db;
}

// "CREATE TABLE IF NOT EXISTS items (" yields "items". Triggers, views and UNIQUE indexes do not
// match the pattern, so SchemaPresent would not notice that one of them is missing.
std::vector<std::string> SchemaObjects(const char* schema) {
  static const std::regex create(R"(CREATE\s+(?:TABLE|INDEX)\s+IF\s+NOT\s+EXISTS\s+(\w+))",
                                 std::regex::icase);
  std::vector<std::string> names;
  std::string text = schema;
  for (std::sregex_iterator it(text.begin(), text.end(), create), end; it != end; ++it)
    names.push_back((*it)[1]);
  return names;
}

// SQLite keeps the pointer to this object, so it must stay at its address for as long as the
// connection can run statements.
void BusyWait::Install(sqlite3* db) { sqlite3_busy_handler(db, &BusyWait::OnBusy, this); }

int BusyWait::OnBusy(void* self, int count) {
  auto* wait = static_cast<BusyWait*>(self);
  auto now = std::chrono::steady_clock::now();
  // SQLite passes 0 on the first call for a lock and counts up from there, so each new wait
  // restarts the clock and may be announced again.
  if (count == 0) {
    wait->started_ = now;
    wait->announced_ = false;
  }
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - wait->started_).count();
  const int timeout = wait->timeoutMs_;
  // Returning 0 makes SQLite give up with SQLITE_BUSY, while 1 makes it try again. A timeout of 0
  // ends here on the first call, without a message.
  if (waited >= timeout) {
    if (wait->announced_)
      std::fprintf(stderr, "%s: gave up waiting for %s after %s\n", program_invocation_short_name,
                   wait->path_.c_str(), Duration(timeout).c_str());
    return 0;
  }
  if (!wait->announced_ && waited >= kBusyNoticeMs) {
    wait->announced_ = true;
    std::fprintf(stderr, "%s: waiting for %s, which another program is changing (up to %s)\n",
                 program_invocation_short_name, wait->path_.c_str(), Duration(timeout).c_str());
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 1;
}

// Takes the result of Step or Exec as it is, since ROW and DONE count as success. Extended codes
// work too: SQLITE_BUSY_SNAPSHOT, 517, has the low byte 5, SQLITE_BUSY, and becomes a sharing
// violation.
ErrorCode ToErrorCode(int rc, ErrorCode fallback) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return kErrorSuccess;
    case SQLITE_FULL:
      return kErrorDiskFull;
    case SQLITE_NOMEM:
      return kErrorNotEnoughMemory;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kErrorSharingViolation;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return kErrorAccessDenied;
    case SQLITE_TOOBIG:
      return kErrorInvalidParameter;
    default:
      return fallback;
  }
}

Statement::Statement(sqlite3* db, const char* sql) {
  prepareRc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  if (prepareRc_ != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}
Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::Bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
void Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away before Step.
  // Parameters count from 1, result columns from 0.
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
void Statement::BindBlob(int index, const void* data, std::size_t size) {
  // A zero-length blob must stay a blob, not become NULL.
  if (size == 0)
    sqlite3_bind_zeroblob(stmt_, index, 0);
  else
    sqlite3_bind_blob(stmt_, index, data, static_cast<int>(size), SQLITE_TRANSIENT);
}
void Statement::BindNull(int index) { sqlite3_bind_null(stmt_, index); }

// After a failed prepare this returns the prepare error, so a caller that checks Step also sees
// bad SQL.
int Statement::Step() { return stmt_ ? sqlite3_step(stmt_) : prepareRc_; }
void Statement::Reset() {
  sqlite3_reset(stmt_);
  // A reset alone keeps the old values; clearing them makes a parameter that is not bound again
  // NULL.
  sqlite3_clear_bindings(stmt_);
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
std::string Statement::Text(int column) const {
  // The text is fetched before its length, because fetching may convert the value and change its
  // byte count. NULL comes back as an empty string; Type tells the two apart.
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text ? std::string(text, sqlite3_column_bytes(stmt_, column)) : std::string();
}
std::string Statement::Blob(int column) const {
  auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
  return data ? std::string(data, sqlite3_column_bytes(stmt_, column)) : std::string();
}
// Ask for the type before reading the column in another form, as a conversion leaves the reported
// type undefined.
int Statement::Type(int column) const { return sqlite3_column_type(stmt_, column); }

int Exec(sqlite3* db, const char* sql) {
  Statement s(db, sql);
  if (!s.ok()) return s.prepareResult();
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// IMMEDIATE takes the write lock at the start, so the waiting happens here and not halfway, when a
// read turns into a write.
WriteTransaction::WriteTransaction(sqlite3* db) : db_(db), beginRc_(Exec(db, "BEGIN IMMEDIATE")) {}
WriteTransaction::~WriteTransaction() {
  // If BEGIN failed, for instance inside a transaction already open, a ROLLBACK would undo that
  // outer one. After a failed COMMIT done_ stays false, so the changes are rolled back here.
  if (beginRc_ == SQLITE_OK && !done_) Exec(db_, "ROLLBACK");
}
int WriteTransaction::Commit() {
  int rc = Exec(db_, "COMMIT");
  if (rc == SQLITE_OK) done_ = true;
  return rc;
}

// A plain BEGIN takes no lock yet; the first read fixes the snapshot that later reads share.
ReadTransaction::ReadTransaction(sqlite3* db) : db_(db), beginRc_(Exec(db, "BEGIN")) {}
ReadTransaction::~ReadTransaction() {
  if (beginRc_ == SQLITE_OK) Exec(db_, "COMMIT");
}

// "Notes" and "NOTES" both give "notes", in UTF-8. The folding covers letters beyond ASCII, which
// SQLite's built-in NOCASE does not.
std::string FoldCase(std::u16string_view name) {
  return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()))
      .toCaseFolded()
      .toStdString();
}

}  // namespace plx::sqlite
