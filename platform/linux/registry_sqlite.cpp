/*
 * Keeps a registry tree in two SQLite tables, one row for a key and one for a value, with names
 * matched by a case-folded copy. A caller's key is either a fixed root or a handle number that
 * handles_ maps to a row id. Operations on the tables take mutex_, open a transaction, turn the
 * key into a row with KeyRow and then run their statements. Writers must reach Commit; an error
 * returns before it. Handles live in memory alone, so they mean nothing to another SqliteRegistry
 * on the same file.
 */
#include "registry_sqlite.h"

#include "platform/text.h"
#include "store_sqlite_file.h"

namespace plx {

using sqlite::Statement;

// IF NOT EXISTS and OR IGNORE let the schema run on a file that already has its tables. The roots
// hang below parent 0 with fixed ids 1 to 3, which RootRow and Delete rely on. UNIQUE on the
// folded names stops two siblings that differ in case alone, and the upsert in SetValue needs it
// as its conflict target.
const char* const SqliteRegistry::kSchema = R"sql(
CREATE TABLE IF NOT EXISTS registry_keys(
  id INTEGER PRIMARY KEY,
  parent INTEGER NOT NULL,
  name TEXT NOT NULL,
  folded TEXT NOT NULL,
  UNIQUE(parent, folded));
INSERT OR IGNORE INTO registry_keys(id, parent, name, folded) VALUES
  (1, 0, 'HKEY_CLASSES_ROOT', 'hkey_classes_root'),
  (2, 0, 'HKEY_CURRENT_USER', 'hkey_current_user'),
  (3, 0, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine');
CREATE TABLE IF NOT EXISTS registry_values(
  key INTEGER NOT NULL,
  name TEXT NOT NULL,
  folded TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  UNIQUE(key, folded));
)sql";

namespace {

// 0 means "not a root"; no key row in the schema uses that id, so callers can test the result as a
// condition.
std::int64_t RootRow(RegistryKey key) {
  switch (key) {
    case kRootClassesRoot:
      return 1;
    case kRootCurrentUser:
      return 2;
    case kRootLocalMachine:
      return 3;
    default:
      return 0;
  }
}

// The added backslash flushes the last part, and empty parts are dropped: "\a\\b\" gives "a" and
// "b". An empty path gives no parts, so a walk stays on its starting key.
std::vector<std::u16string> SplitPath(const std::u16string& path) {
  std::vector<std::u16string> parts;
  std::u16string part;
  for (char16_t c : path + u'\\') {
    if (c == u'\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  return parts;
}

RegistryValue ReadValue(const Statement& s, int typeColumn, int dataColumn) {
  RegistryValue v;
  v.type = static_cast<std::uint32_t>(s.Int(typeColumn));
  std::string bytes = s.Blob(dataColumn);
  v.data.assign(bytes.begin(), bytes.end());
  return v;
}

}  // namespace

SqliteRegistry::SqliteRegistry(sqlite3* db, std::unique_ptr<sqlite::BusyWait> wait)
    : wait_(std::move(wait)), db_(db) {}
// The body runs before the members are destroyed, so wait_, which the connection was opened with,
// still exists while it closes.
SqliteRegistry::~SqliteRegistry() { sqlite3_close_v2(db_); }

// Callers hold mutex_. Numbers are not reused after CloseKey, and opening the same key twice gives
// two handles that are closed separately.
RegistryKey SqliteRegistry::NewHandle(std::int64_t row) {
  RegistryKey handle = nextHandle_++;
  handles_[handle] = row;
  return handle;
}

ErrorCode SqliteRegistry::KeyRow(RegistryKey key, std::int64_t* row) {
  // Roots need no look at the table, because Delete refuses to remove them.
  if (std::int64_t root = RootRow(key)) {
    *row = root;
    return kErrorSuccess;
  }
  auto it = handles_.find(key);
  if (it == handles_.end()) return kErrorInvalidHandle;
  // Deleting a key leaves its handles in handles_, so the table is asked each time whether the row
  // is still there.
  Statement s(db_, "SELECT 1 FROM registry_keys WHERE id = ?1");
  s.Bind(1, it->second);
  if (s.Step() != SQLITE_ROW) return kErrorKeyDeleted;
  *row = it->second;
  return kErrorSuccess;
}

// From row 2, "Software\App" takes two lookups: "software" below 2, then "app" below the row
// found. row is a copy, so found may point at the caller's own starting row, as OpenKey and Delete
// do. On failure *found is left alone.
ErrorCode SqliteRegistry::Walk(std::int64_t row, const std::u16string& subKey,
                               std::int64_t* found) {
  Statement s(db_, "SELECT id FROM registry_keys WHERE parent = ?1 AND folded = ?2");
  for (const auto& part : SplitPath(subKey)) {
    // SQLite takes no new bindings on a statement that has been stepped until it is reset.
    s.Reset();
    s.Bind(1, row);
    s.Bind(2, sqlite::FoldCase(part));
    int rc = s.Step();
    if (rc == SQLITE_DONE) return kErrorFileNotFound;
    if (rc != SQLITE_ROW) return sqlite::ToErrorCode(rc, kErrorReadFault);
    row = s.Int(0);
  }
  *found = row;
  return kErrorSuccess;
}

// Follows subKey part by part and adds what is missing, all in one transaction. An empty subKey
// gives a new handle to the parent itself, with created false.
ErrorCode SqliteRegistry::CreateKey(RegistryKey parent, const std::u16string& subKey,
                                    RegistryKey* key, bool* created) {
  if (!key) return kErrorInvalidParameter;
  std::lock_guard lock(mutex_);
  sqlite::WriteTransaction tx(db_);
  if (tx.beginResult() != SQLITE_OK) return sqlite::ToErrorCode(tx.beginResult(), kErrorWriteFault);
  std::int64_t row = 0;
  if (ErrorCode e = KeyRow(parent, &row)) return e;
  bool made = false;
  Statement find(db_, "SELECT id FROM registry_keys WHERE parent = ?1 AND folded = ?2");
  Statement insert(db_, "INSERT INTO registry_keys(parent, name, folded) VALUES(?1, ?2, ?3)");
  for (const auto& part : SplitPath(subKey)) {
    std::string folded = sqlite::FoldCase(part);
    find.Reset();
    find.Bind(1, row);
    find.Bind(2, folded);
    int rc = find.Step();
    if (rc == SQLITE_ROW) {
      row = find.Int(0);
      // made tells of the last part alone: for "A\B" with A present and B missing it ends true,
      // with both present false.
      made = false;
      continue;
    }
    if (rc != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorReadFault);
    insert.Reset();
    insert.Bind(1, row);
    // The name keeps the caller's spelling for EnumKey; the folded copy serves the lookups.
    insert.Bind(2, N(part));
    insert.Bind(3, folded);
    if ((rc = insert.Step()) != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorWriteFault);
    // The row just added becomes the parent of the next part.
    row = sqlite3_last_insert_rowid(db_);
    made = true;
  }
  // The handle is made after the commit, so a failed commit leaves neither a handle nor a changed
  // *key.
  int rc = tx.Commit();
  if (rc != SQLITE_OK) return sqlite::ToErrorCode(rc, kErrorWriteFault);
  *key = NewHandle(row);
  if (created) *created = made;
  return kErrorSuccess;
}

ErrorCode SqliteRegistry::OpenKey(RegistryKey parent, const std::u16string& subKey,
                                  RegistryKey* key) {
  if (!key) return kErrorInvalidParameter;
  std::lock_guard lock(mutex_);
  // One transaction covers both KeyRow and Walk, so the path is resolved against one state of the
  // file.
  sqlite::ReadTransaction tx(db_);
  std::int64_t row = 0;
  if (ErrorCode e = KeyRow(parent, &row)) return e;
  if (ErrorCode e = Walk(row, subKey, &row)) return e;
  *key = NewHandle(row);
  return kErrorSuccess;
}

ErrorCode SqliteRegistry::CloseKey(RegistryKey key) {
  // Closing a root succeeds and changes nothing; RootRow reads no shared state, so no lock is
  // needed yet.
  if (RootRow(key)) return kErrorSuccess;
  std::lock_guard lock(mutex_);
  return handles_.erase(key) ? kErrorSuccess : kErrorInvalidHandle;
}

ErrorCode SqliteRegistry::SetValue(RegistryKey key, const std::u16string& name,
                                   const RegistryValue& value) {
  std::lock_guard lock(mutex_);
  sqlite::WriteTransaction tx(db_);
  if (tx.beginResult() != SQLITE_OK) return sqlite::ToErrorCode(tx.beginResult(), kErrorWriteFault);
  std::int64_t row = 0;
  if (ErrorCode e = KeyRow(key, &row)) return e;
  // Overwriting changes type and data but keeps the row and the first spelling: setting "Path" and
  // then "PATH" leaves one value named "Path", at its old place in EnumValue.
  Statement s(
      db_,
      "INSERT INTO registry_values(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
      " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
  s.Bind(1, row);
  s.Bind(2, N(name));
  s.Bind(3, sqlite::FoldCase(name));
  s.Bind(4, static_cast<std::int64_t>(value.type));
  s.BindBlob(5, value.data.data(), value.data.size());
  int rc = s.Step();
  if (rc != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorWriteFault);
  rc = tx.Commit();
  return rc == SQLITE_OK ? kErrorSuccess : sqlite::ToErrorCode(rc, kErrorWriteFault);
}

ErrorCode SqliteRegistry::QueryValue(RegistryKey key, const std::u16string& name,
                                     RegistryValue* value) {
  std::lock_guard lock(mutex_);
  sqlite::ReadTransaction tx(db_);
  std::int64_t row = 0;
  if (ErrorCode e = KeyRow(key, &row)) return e;
  Statement s(db_, "SELECT type, data FROM registry_values WHERE key = ?1 AND folded = ?2");
  s.Bind(1, row);
  s.Bind(2, sqlite::FoldCase(name));
  int rc = s.Step();
  if (rc == SQLITE_DONE) return kErrorFileNotFound;
  if (rc != SQLITE_ROW) return sqlite::ToErrorCode(rc, kErrorReadFault);
  // A null value makes this a test of whether the value exists.
  if (value) *value = ReadValue(s, 0, 1);
  return kErrorSuccess;
}

// index is an offset into the subkeys sorted by folded name, counted afresh on each call. Adding
// or deleting a key between calls shifts it: once item 0 is deleted, the former item 1 answers to
// 0.
ErrorCode SqliteRegistry::EnumKey(RegistryKey key, std::uint32_t index, std::u16string* name) {
  std::lock_guard lock(mutex_);
  sqlite::ReadTransaction tx(db_);
  std::int64_t row = 0;
  if (ErrorCode e = KeyRow(key, &row)) return e;
  Statement s(db_,
              "SELECT name FROM registry_keys WHERE parent = ?1 ORDER BY folded, id "
              "LIMIT 1 OFFSET ?2");
  s.Bind(1, row);
  s.Bind(2, static_cast<std::int64_t>(index));
  int rc = s.Step();
  if (rc == SQLITE_DONE) return kErrorNoMoreItems;
  if (rc != SQLITE_ROW) return sqlite::ToErrorCode(rc, kErrorReadFault);
  if (name) *name = W(s.Text(0));
  return kErrorSuccess;
}

// Unlike EnumKey this goes by rowid, not by name. name and value may each be null when the caller
// does not want them.
ErrorCode SqliteRegistry::EnumValue(RegistryKey key, std::uint32_t index, std::u16string* name,
                                    RegistryValue* value) {
  std::lock_guard lock(mutex_);
  sqlite::ReadTransaction tx(db_);
  std::int64_t row = 0;
  if (ErrorCode e = KeyRow(key, &row)) return e;
  Statement s(db_,
              "SELECT name, type, data FROM registry_values WHERE key = ?1 ORDER BY rowid "
              "LIMIT 1 OFFSET ?2");
  s.Bind(1, row);
  s.Bind(2, static_cast<std::int64_t>(index));
  int rc = s.Step();
  if (rc == SQLITE_DONE) return kErrorNoMoreItems;
  if (rc != SQLITE_ROW) return sqlite::ToErrorCode(rc, kErrorReadFault);
  if (name) *name = W(s.Text(0));
  if (value) *value = ReadValue(s, 1, 2);
  return kErrorSuccess;
}

ErrorCode SqliteRegistry::DeleteValue(RegistryKey key, const std::u16string& name) {
  std::lock_guard lock(mutex_);
  sqlite::WriteTransaction tx(db_);
  if (tx.beginResult() != SQLITE_OK) return sqlite::ToErrorCode(tx.beginResult(), kErrorWriteFault);
  std::int64_t row = 0;
  if (ErrorCode e = KeyRow(key, &row)) return e;
  Statement s(db_, "DELETE FROM registry_values WHERE key = ?1 AND folded = ?2");
  s.Bind(1, row);
  s.Bind(2, sqlite::FoldCase(name));
  int rc = s.Step();
  if (rc != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorWriteFault);
  // The DELETE succeeds even when it matches nothing, so the count of changed rows tells whether
  // the value existed.
  if (sqlite3_changes(db_) == 0) return kErrorFileNotFound;
  rc = tx.Commit();
  return rc == SQLITE_OK ? kErrorSuccess : sqlite::ToErrorCode(rc, kErrorWriteFault);
}

ErrorCode SqliteRegistry::DeleteKey(RegistryKey parent, const std::u16string& subKey) {
  return Delete(parent, subKey, false);
}

ErrorCode SqliteRegistry::DeleteTree(RegistryKey parent, const std::u16string& subKey) {
  return Delete(parent, subKey, true);
}

// Serves DeleteKey and DeleteTree. The key's own values go in both cases; tree decides whether
// subkeys go too or make the call fail. An empty subKey means the parent key itself.
ErrorCode SqliteRegistry::Delete(RegistryKey parent, const std::u16string& subKey, bool tree) {
  std::lock_guard lock(mutex_);
  sqlite::WriteTransaction tx(db_);
  if (tx.beginResult() != SQLITE_OK) return sqlite::ToErrorCode(tx.beginResult(), kErrorWriteFault);
  std::int64_t row = 0;
  if (ErrorCode e = KeyRow(parent, &row)) return e;
  if (ErrorCode e = Walk(row, subKey, &row)) return e;
  // This also catches a root handle passed with an empty subKey.
  if (row <= 3) return kErrorAccessDenied;  // the roots stay
  if (!tree) {
    Statement s(db_, "SELECT 1 FROM registry_keys WHERE parent = ?1");
    s.Bind(1, row);
    if (s.Step() == SQLITE_ROW) return kErrorAccessDenied;
  }
  // below starts with the key itself and gathers its descendants level by level through parent.
  constexpr const char* kBelow =
      "WITH RECURSIVE below(id) AS (SELECT ?1 UNION ALL"
      " SELECT k.id FROM registry_keys k JOIN below ON k.parent = below.id) ";
  // Values must go first: below is worked out again for each statement from registry_keys. With
  // the key rows gone it would hold just the starting id, and the values of the subkeys would stay
  // behind.
  for (const char* what : {"DELETE FROM registry_values WHERE key IN (SELECT id FROM below)",
                           "DELETE FROM registry_keys WHERE id IN (SELECT id FROM below)"}) {
    Statement s(db_, (std::string(kBelow) + what).c_str());
    s.Bind(1, row);
    int rc = s.Step();
    if (rc != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorWriteFault);
  }
  int rc = tx.Commit();
  return rc == SQLITE_OK ? kErrorSuccess : sqlite::ToErrorCode(rc, kErrorWriteFault);
}

// recovered is optional and is cleared first, so no text from an earlier call remains. The
// registry takes over wait along with the connection that was opened with it; when opening fails,
// wait is freed on return.
std::unique_ptr<Registry> OpenRegistry(const std::string& dbPath, std::string* recovered,
                                       std::string* error) {
  if (recovered) recovered->clear();
  auto wait = std::make_unique<sqlite::BusyWait>(dbPath);
  sqlite3* db = sqlite::OpenFile(dbPath, SqliteRegistry::kSchema, wait.get(), recovered, error);
  if (!db) return nullptr;
  return std::make_unique<SqliteRegistry>(db, std::move(wait));
}

}  // namespace plx
