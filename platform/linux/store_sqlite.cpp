/*
 * Keeps databases, records and typed properties in SQLite tables and tells subscribed windows, in
 * this and other processes, of changes. A database opened by name yields a handle that holds a
 * sort order and a current record: SeekToIndex sets that record, ReadRecord reads it. mutex_
 * guards the connection and the handle map, and each change to a database or record runs in one
 * transaction. The change gathers its subscribers inside the transaction and posts to them only
 * after the commit and outside the mutex, so nobody is told of a change that failed.
 */
#include "store_sqlite.h"

#include <QString>
#include <algorithm>
#include <bit>
#include <climits>
#include <optional>
#include <set>
#include <sstream>

#include "platform/text.h"
#include "store_sqlite_file.h"

namespace plx {

using sqlite::Statement;

// Safe to run on a store that already has these tables, as each statement skips what exists.
// AUTOINCREMENT keeps the ids of deleted databases and records from being given out again, so an
// old id cannot reach a newer object. The value column has no declared type, so SQLite keeps each
// value in the form it was bound in. The key on record and position preserves the order in which
// properties were written.
const char* const SqliteObjectStore::kSchema = R"sql(
CREATE TABLE IF NOT EXISTS store_databases(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  folded TEXT NOT NULL UNIQUE,
  type INTEGER NOT NULL,
  sort_orders TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS store_records(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  db INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS store_records_by_db ON store_records(db, id);
CREATE TABLE IF NOT EXISTS store_properties(
  record INTEGER NOT NULL,
  position INTEGER NOT NULL,
  prop INTEGER NOT NULL,
  value,
  PRIMARY KEY(record, position));
CREATE INDEX IF NOT EXISTS store_properties_by_prop ON store_properties(record, prop);
CREATE TABLE IF NOT EXISTS store_subscribers(
  id INTEGER PRIMARY KEY,
  db INTEGER NOT NULL,
  window INTEGER NOT NULL,
  pid INTEGER NOT NULL,
  start_time INTEGER NOT NULL);
)sql";

namespace {

// SeekSql puts this name into its SQL, so it must be the one the constructor registers.
constexpr const char* kCaseInsensitive = "PLXNOCASE";

// SQLite's collation callback: the lengths are in bytes and the texts need not end in a zero, so
// both lengths must be passed on.
int CompareNoCase(void*, int lengthA, const void* a, int lengthB, const void* b) {
  return QString::fromUtf8(static_cast<const char*>(a), lengthA)
      .compare(QString::fromUtf8(static_cast<const char*>(b), lengthB), Qt::CaseInsensitive);
}

bool ValidName(const std::u16string& name) {
  // The length counts UTF-16 units, so a character outside the basic plane takes two.
  return !name.empty() && name.size() <= kMaxDatabaseNameLength;
}

// Lists the types that BindValue and ColumnValue can carry. Their default branches treat anything
// else as a number, so WriteRecord must refuse other types first.
bool KnownType(std::uint16_t type) {
  switch (type) {
    case kPropInt16:
    case kPropInt32:
    case kPropBool:
    case kPropUInt16:
    case kPropUInt32:
    case kPropString:
    case kPropFileTime:
    case kPropBlob:
      return true;
    default:
      return false;
  }
}

// Checks that number fits the type in the id: 40000 is refused as Int16 but accepted as UInt16.
// Strings, times and blobs do not use number and pass.
bool InRange(const PropertyValue& p) {
  switch (p.type()) {
    case kPropInt16:
      return p.number >= INT16_MIN && p.number <= INT16_MAX;
    case kPropUInt16:
      return p.number >= 0 && p.number <= UINT16_MAX;
    case kPropInt32:
      return p.number >= INT32_MIN && p.number <= INT32_MAX;
    case kPropUInt32:
      return p.number >= 0 && p.number <= UINT32_MAX;
    case kPropBool:
      return p.number == 0 || p.number == 1;
    default:
      return true;
  }
}

// Writes property:flags pairs joined by commas: orders 5 with flags 1 and 9 with flags 0 become
// "5:1,9:0". No orders give an empty text. DecodeSortOrders must read whatever form is written
// here.
std::string EncodeSortOrders(const std::vector<SortOrder>& orders) {
  std::string text;
  for (const auto& o : orders) {
    if (!text.empty()) text += ',';
    text += std::to_string(o.property) + ':' + std::to_string(o.flags);
  }
  return text;
}

std::vector<SortOrder> DecodeSortOrders(const std::string& text) {
  std::vector<SortOrder> orders;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    SortOrder o;
    char colon = 0;
    std::istringstream fields(item);
    // An item that is not number, colon, number is skipped and the others are kept: "5:1,x,9:0"
    // gives two orders.
    if (fields >> o.property >> colon >> o.flags && colon == ':') orders.push_back(o);
  }
  return orders;
}

void BindValue(Statement& s, int index, const PropertyValue& p) {
  switch (p.type()) {
    case kPropString:
      s.Bind(index, N(p.text));
      break;
    case kPropBlob:
      s.BindBlob(index, p.blob.data(), p.blob.size());
      break;
    case kPropFileTime:
      // SQLite integers are signed 64-bit; bit_cast keeps every bit of the time and ColumnValue
      // turns it back the same way.
      s.Bind(index, std::bit_cast<std::int64_t>(p.fileTime));
      break;
    default:
      s.Bind(index, p.number);
  }
}

// The reverse of BindValue. The type comes from the id, not from SQLite's column type, so the id
// must be the one stored in the same row.
PropertyValue ColumnValue(const Statement& s, PropertyId id, int column) {
  PropertyValue p;
  p.id = id;
  switch (PropertyType(id)) {
    case kPropString:
      p.text = W(s.Text(column));
      break;
    case kPropBlob: {
      std::string bytes = s.Blob(column);
      p.blob.assign(bytes.begin(), bytes.end());
      break;
    }
    case kPropFileTime:
      p.fileTime = std::bit_cast<FileTime>(s.Int(column));
      break;
    default:
      p.number = s.Int(column);
  }
  return p;
}

// Builds the query for the record at a given position. Without a sort property, records come in id
// order, the order of their creation. With one, the LEFT JOIN keeps records that lack the
// property, with a NULL value. Since WriteRecord refuses duplicate ids, the join yields one row
// per record and offsets count records.
std::string SeekSql(const SortOrder& order) {
  if (order.property == 0)
    return "SELECT id FROM store_records WHERE db = ?1 ORDER BY id LIMIT 1 OFFSET ?2";
  // Only fixed fragments are put together here; every value is a bound parameter.
  std::string sql =
      "SELECT r.id FROM store_records r LEFT JOIN store_properties p"
      " ON p.record = r.id AND p.prop = ?3 WHERE r.db = ?1 ORDER BY (p.value IS NULL)";
  // IS NULL yields 0 or 1, so ASC puts records without the property last and DESC puts them first,
  // whichever way the values themselves are sorted.
  sql += (order.flags & kSortUnknownFirst) ? " DESC" : " ASC";
  sql += ", p.value";
  if ((order.flags & kSortCaseInsensitive) && PropertyType(order.property) == kPropString)
    sql += std::string(" COLLATE ") + kCaseInsensitive;
  sql += (order.flags & kSortDescending) ? " DESC" : " ASC";
  // The id settles ties between equal values, so repeated queries with offsets 0, 1, 2 meet each
  // record once as long as nothing changes between them.
  sql += ", r.id LIMIT 1 OFFSET ?2";
  return sql;
}

}  // namespace

// Takes over db, which the destructor closes, and wait, which as a member outlives that close.
SqliteObjectStore::SqliteObjectStore(sqlite3* db, std::unique_ptr<sqlite::BusyWait> wait,
                                     StoreChangeSink* sink)
    : wait_(std::move(wait)), db_(db), sink_(sink), self_(CurrentProcess()) {
  // A collation belongs to the connection and not to the file, so it is registered anew for each
  // store object.
  sqlite3_create_collation(db_, kCaseInsensitive, SQLITE_UTF8, nullptr, CompareNoCase);
}

SqliteObjectStore::~SqliteObjectStore() {
  {
    std::lock_guard lock(mutex_);
    // Removes this object's registrations while the connection is still open, so that other
    // processes stop posting to its windows.
    for (const auto& [handle, open] : handles_)
      if (open.subscription) DropSubscriptionIfFree(open.subscription);
    handles_.clear();
  }
  sqlite3_close_v2(db_);
}

// Call with mutex_ held, and use *open only as long as it is. The database is looked up each time
// because another process may have deleted it; its handle then counts as invalid but stays in the
// map until it is closed.
ErrorCode SqliteObjectStore::FindHandle(DatabaseHandle handle, OpenHandle** open) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kErrorInvalidHandle;
  if (!DatabaseExists(it->second.database)) return kErrorInvalidHandle;
  *open = &it->second;
  return kErrorSuccess;
}

bool SqliteObjectStore::DatabaseExists(std::int64_t database) {
  Statement s(db_, "SELECT 1 FROM store_databases WHERE id = ?1");
  s.Bind(1, database);
  return s.Step() == SQLITE_ROW;
}

// Ties the record to its database, so a handle cannot read or change a record of another database
// by its id.
bool SqliteObjectStore::RecordInDatabase(std::int64_t database, ObjectId record) {
  Statement s(db_, "SELECT 1 FROM store_records WHERE id = ?1 AND db = ?2");
  s.Bind(1, static_cast<std::int64_t>(record));
  s.Bind(2, database);
  return s.Step() == SQLITE_ROW;
}

// Reads the registrations of one database, leaving out the window behind changer; a null changer
// leaves out none.
std::vector<SqliteObjectStore::Subscriber> SqliteObjectStore::SubscribersOf(
    std::int64_t database, const OpenHandle* changer) {
  std::vector<Subscriber> list;
  Statement s(db_, "SELECT id, window, pid, start_time FROM store_subscribers WHERE db = ?1");
  s.Bind(1, database);
  while (s.Step() == SQLITE_ROW) {
    Subscriber sub;
    sub.row = s.Int(0);
    sub.window = static_cast<WindowHandle>(s.Int(1));
    // The order of the values is that of the fields of ProcessIdentity: pid, then start time.
    sub.process = {s.Int(2), s.Int(3)};
    // The window that made the change is not told of it.
    bool own = changer && changer->window != 0 && sub.window == changer->window &&
               sub.process.pid == self_.pid && sub.process.startTime == self_.startTime;
    if (!own) list.push_back(sub);
  }
  return list;
}

void SqliteObjectStore::DropSubscription(std::int64_t row) {
  Statement s(db_, "DELETE FROM store_subscribers WHERE id = ?1");
  s.Bind(1, row);
  // The result is not looked at: a row that could not be deleted stays and is tried again at a
  // later change.
  s.Step();
}

void SqliteObjectStore::DropSubscriptionIfFree(std::int64_t row) {
  // A registration left behind is dropped at a later change, once its window or its
  // process is gone; closing does not wait long for another process's lock for it.
  const int timeout = wait_->timeoutMs();
  // The caller's timeout is put back afterwards, so the short wait holds for this one delete only.
  wait_->SetTimeout(kDropWaitMs);
  DropSubscription(row);
  wait_->SetTimeout(timeout);
}

void SqliteObjectStore::SetBusyTimeout(std::uint32_t milliseconds) {
  std::lock_guard lock(mutex_);
  // Capped before the cast: 4294967295 becomes 2147483647 and not a negative timeout.
  wait_->SetTimeout(static_cast<int>(std::min<std::uint32_t>(milliseconds, INT32_MAX)));
}

// Runs after the caller has released mutex_, and takes it again only to delete stale rows, so
// posting holds up no other call on the store.
void SqliteObjectStore::Deliver(const Change& change) {
  StoreChangeSink* sink = sink_.load();
  std::vector<std::int64_t> stale;
  for (const auto& sub : change.subscribers) {
    // The process is checked first, so nothing is posted for one that has ended. Without a sink, a
    // running process counts as reached and its row stays.
    bool reached = IsProcessRunning(sub.process) &&
                   (!sink || sink->Post(sub.window, change.message, change.wParam, change.lParam));
    if (!reached) stale.push_back(sub.row);
  }
  if (stale.empty()) return;
  std::lock_guard lock(mutex_);
  sqlite::WriteTransaction tx(db_);
  if (tx.beginResult() != SQLITE_OK) return;  // dropped at a later change instead
  for (auto row : stale) DropSubscription(row);
  tx.Commit();
}

ErrorCode SqliteObjectStore::OpenDatabase(const std::u16string& name, PropertyId sortProperty,
                                          WindowHandle notifyWindow, DatabaseHandle* handle) {
  if (!handle) return kErrorInvalidParameter;
  *handle = kInvalidDatabaseHandle;
  if (!ValidName(name)) return kErrorInvalidParameter;
  std::lock_guard lock(mutex_);
  // Only a notification window is written down; an open without one reads, so that it
  // never waits for another process's writes.
  std::optional<sqlite::WriteTransaction> write;
  std::optional<sqlite::ReadTransaction> read;
  // Only the transaction that is needed gets constructed; the other optional stays empty, which is
  // why write is used below only when there is a notification window.
  int begun =
      notifyWindow != 0 ? write.emplace(db_).beginResult() : read.emplace(db_).beginResult();
  if (begun != SQLITE_OK) return sqlite::ToErrorCode(begun, kErrorReadFault);
  OpenHandle open;
  {
    Statement s(db_, "SELECT id, sort_orders FROM store_databases WHERE folded = ?1");
    // Must be the same folding that CreateDatabase used for the folded column, or existing names
    // would not be found.
    s.Bind(1, sqlite::FoldCase(name));
    int rc = s.Step();
    if (rc == SQLITE_DONE) return kErrorFileNotFound;
    if (rc != SQLITE_ROW) return sqlite::ToErrorCode(rc, kErrorReadFault);
    open.database = s.Int(0);
    // The property must be among the orders given to CreateDatabase, and its flags come from
    // there. With 0 the handle keeps its default order.
    if (sortProperty != 0) {
      bool found = false;
      for (const auto& order : DecodeSortOrders(s.Text(1))) {
        if (order.property == sortProperty) {
          open.order = order;
          found = true;
        }
      }
      if (!found) return kErrorInvalidParameter;
    }
  }
  if (notifyWindow != 0) {
    Statement s(db_,
                "INSERT INTO store_subscribers(db, window, pid, start_time) "
                "VALUES(?1, ?2, ?3, ?4)");
    s.Bind(1, open.database);
    s.Bind(2, static_cast<std::int64_t>(notifyWindow));
    s.Bind(3, self_.pid);
    s.Bind(4, self_.startTime);
    int rc = s.Step();
    if (rc != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorWriteFault);
    open.window = notifyWindow;
    // The row id lets CloseDatabase delete exactly this registration. It has to be read before the
    // connection inserts anything else, which mutex_ ensures.
    open.subscription = sqlite3_last_insert_rowid(db_);
    rc = write->Commit();
    if (rc != SQLITE_OK) return sqlite::ToErrorCode(rc, kErrorWriteFault);
  }
  *handle = nextHandle_++;
  // Entered only after any registration is committed, so a failed open leaves no handle behind and
  // the caller keeps kInvalidDatabaseHandle.
  handles_[*handle] = open;
  return kErrorSuccess;
}

ErrorCode SqliteObjectStore::CreateDatabase(const std::u16string& name, std::uint32_t type,
                                            const std::vector<SortOrder>& sortOrders,
                                            ObjectId* database) {
  if (!ValidName(name) || sortOrders.size() > kMaxSortOrders) return kErrorInvalidParameter;
  // Each order must name a known type other than a blob; a single bad one refuses the whole call
  // before anything is written.
  for (const auto& order : sortOrders)
    if (!KnownType(PropertyType(order.property)) || PropertyType(order.property) == kPropBlob)
      return kErrorInvalidParameter;
  std::lock_guard lock(mutex_);
  sqlite::WriteTransaction tx(db_);
  if (tx.beginResult() != SQLITE_OK) return sqlite::ToErrorCode(tx.beginResult(), kErrorWriteFault);
  std::string folded = sqlite::FoldCase(name);
  {
    // Asked first so that a taken name gives kErrorDupName; the UNIQUE constraint alone would show
    // up only as a failed insert. "Mail" and "MAIL" fold alike and so clash.
    Statement s(db_, "SELECT 1 FROM store_databases WHERE folded = ?1");
    s.Bind(1, folded);
    if (s.Step() == SQLITE_ROW) return kErrorDupName;
  }
  Statement s(db_,
              "INSERT INTO store_databases(name, folded, type, sort_orders) "
              "VALUES(?1, ?2, ?3, ?4)");
  s.Bind(1, N(name));
  s.Bind(2, folded);
  s.Bind(3, static_cast<std::int64_t>(type));
  s.Bind(4, EncodeSortOrders(sortOrders));
  int rc = s.Step();
  if (rc != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorWriteFault);
  std::int64_t id = sqlite3_last_insert_rowid(db_);
  rc = tx.Commit();
  if (rc != SQLITE_OK) return sqlite::ToErrorCode(rc, kErrorWriteFault);
  if (database) *database = static_cast<ObjectId>(id);
  return kErrorSuccess;
}

// The index counts from 0 in the handle's order: with three records, 0 to 2 succeed and 3 gives
// kErrorNoMoreItems. A failed seek leaves the current record as it was.
ErrorCode SqliteObjectStore::SeekToIndex(DatabaseHandle handle, std::uint32_t index,
                                         ObjectId* record) {
  std::lock_guard lock(mutex_);
  OpenHandle* open = nullptr;
  if (ErrorCode e = FindHandle(handle, &open)) return e;
  Statement s(db_, SeekSql(open->order).c_str());
  s.Bind(1, open->database);
  s.Bind(2, static_cast<std::int64_t>(index));
  // Only the sorted query has a ?3, so there is nothing to bind it to in the plain one.
  if (open->order.property != 0) s.Bind(3, static_cast<std::int64_t>(open->order.property));
  int rc = s.Step();
  if (rc == SQLITE_DONE) return kErrorNoMoreItems;
  if (rc != SQLITE_ROW) return sqlite::ToErrorCode(rc, kErrorReadFault);
  // Keeps the record's id and not its position, so the handle stays on this record when others are
  // added or removed.
  open->current = static_cast<ObjectId>(s.Int(0));
  if (record) *record = open->current;
  return kErrorSuccess;
}

ErrorCode SqliteObjectStore::ReadRecord(DatabaseHandle handle, ObjectId* record,
                                        std::vector<PropertyValue>* properties) {
  if (!properties) return kErrorInvalidParameter;
  properties->clear();
  std::lock_guard lock(mutex_);
  // The check that the record exists and the reading of its properties share one transaction, so
  // another process's write cannot fall between them.
  sqlite::ReadTransaction tx(db_);
  if (tx.beginResult() != SQLITE_OK) return sqlite::ToErrorCode(tx.beginResult(), kErrorReadFault);
  OpenHandle* open = nullptr;
  if (ErrorCode e = FindHandle(handle, &open)) return e;
  // An id of 0 means that no seek has succeeded on this handle yet. A current record that was
  // deleted since gives kErrorKeyDeleted instead.
  if (open->current == 0) return kErrorNoMoreItems;
  if (!RecordInDatabase(open->database, open->current)) return kErrorKeyDeleted;
  Statement s(db_, "SELECT prop, value FROM store_properties WHERE record = ?1 ORDER BY position");
  s.Bind(1, static_cast<std::int64_t>(open->current));
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW)
    properties->push_back(ColumnValue(s, static_cast<PropertyId>(s.Int(0)), 1));
  if (rc != SQLITE_DONE) {
    // Properties read before the error are dropped, so the caller never gets part of a record.
    properties->clear();
    return sqlite::ToErrorCode(rc, kErrorReadFault);
  }
  if (properties->empty()) return kErrorNoData;
  if (record) *record = open->current;
  return kErrorSuccess;
}

ErrorCode SqliteObjectStore::WriteRecord(DatabaseHandle handle, ObjectId record,
                                         const std::vector<PropertyValue>& properties,
                                         ObjectId* written) {
  // Validates the whole list before the lock and before any write. An id includes the type, so the
  // same number may occur twice with different types, but not twice with one type.
  std::set<PropertyId> seen;
  for (const auto& p : properties)
    if (!KnownType(p.type()) || !InRange(p) || !seen.insert(p.id).second)
      return kErrorInvalidParameter;
  Change change;
  {
    std::lock_guard lock(mutex_);
    OpenHandle* open = nullptr;
    if (ErrorCode e = FindHandle(handle, &open)) return e;
    sqlite::WriteTransaction tx(db_);
    if (tx.beginResult() != SQLITE_OK)
      return sqlite::ToErrorCode(tx.beginResult(), kErrorWriteFault);
    std::int64_t id = record;
    // Record 0 asks for a new record. Any other id must already exist in this database, and the
    // given list replaces all of its properties: those left out are gone.
    if (record == 0) {
      Statement s(db_, "INSERT INTO store_records(db) VALUES(?1)");
      s.Bind(1, open->database);
      int rc = s.Step();
      if (rc != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorWriteFault);
      id = sqlite3_last_insert_rowid(db_);
      // Ids must fit 32 bits, and AUTOINCREMENT does not go back to freed ones, so past 4294967295
      // the store counts as full. Returning before the commit keeps the new row out.
      if (id > static_cast<std::int64_t>(UINT32_MAX)) return kErrorDiskFull;
    } else {
      if (!RecordInDatabase(open->database, record)) return kErrorInvalidParameter;
      Statement s(db_, "DELETE FROM store_properties WHERE record = ?1");
      s.Bind(1, id);
      int rc = s.Step();
      if (rc != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorWriteFault);
    }
    Statement insert(db_,
                     "INSERT INTO store_properties(record, position, prop, value) "
                     "VALUES(?1, ?2, ?3, ?4)");
    for (std::size_t i = 0; i < properties.size(); ++i) {
      // The statement is reused for each property, and SQLite refuses new bindings on one that has
      // been stepped and not reset.
      insert.Reset();
      insert.Bind(1, id);
      insert.Bind(2, static_cast<std::int64_t>(i));
      insert.Bind(3, static_cast<std::int64_t>(properties[i].id));
      BindValue(insert, 4, properties[i]);
      int rc = insert.Step();
      if (rc != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorWriteFault);
    }
    // Read inside the transaction, so the list belongs to the same state of the store as the
    // change; the handle's own window is left out.
    change.subscribers = SubscribersOf(open->database, open);
    int rc = tx.Commit();
    if (rc != SQLITE_OK) return sqlite::ToErrorCode(rc, kErrorWriteFault);
    change.message = record == 0 ? kMsgRecordCreated : kMsgRecordChanged;
    change.wParam = static_cast<std::uintptr_t>(id);
    change.lParam = static_cast<std::intptr_t>(open->database);
    if (written) *written = static_cast<ObjectId>(id);
  }
  Deliver(change);
  return kErrorSuccess;
}

ErrorCode SqliteObjectStore::DeleteRecord(DatabaseHandle handle, ObjectId record) {
  Change change;
  {
    std::lock_guard lock(mutex_);
    OpenHandle* open = nullptr;
    if (ErrorCode e = FindHandle(handle, &open)) return e;
    sqlite::WriteTransaction tx(db_);
    if (tx.beginResult() != SQLITE_OK)
      return sqlite::ToErrorCode(tx.beginResult(), kErrorWriteFault);
    if (record == 0 || !RecordInDatabase(open->database, record)) return kErrorInvalidParameter;
    // The schema has no cascading deletes, so the properties must be removed explicitly along with
    // their record.
    for (const char* sql : {"DELETE FROM store_properties WHERE record = ?1",
                            "DELETE FROM store_records WHERE id = ?1"}) {
      Statement s(db_, sql);
      s.Bind(1, static_cast<std::int64_t>(record));
      int rc = s.Step();
      if (rc != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorWriteFault);
    }
    change.subscribers = SubscribersOf(open->database, open);
    int rc = tx.Commit();
    if (rc != SQLITE_OK) return sqlite::ToErrorCode(rc, kErrorWriteFault);
    change.message = kMsgRecordDeleted;
    change.wParam = record;
    change.lParam = static_cast<std::intptr_t>(open->database);
  }
  Deliver(change);
  return kErrorSuccess;
}

ErrorCode SqliteObjectStore::DeleteDatabase(const std::u16string& name) {
  if (!ValidName(name)) return kErrorInvalidParameter;
  Change change;
  {
    std::lock_guard lock(mutex_);
    sqlite::WriteTransaction tx(db_);
    if (tx.beginResult() != SQLITE_OK)
      return sqlite::ToErrorCode(tx.beginResult(), kErrorWriteFault);
    std::int64_t database = 0;
    {
      Statement s(db_, "SELECT id FROM store_databases WHERE folded = ?1");
      s.Bind(1, sqlite::FoldCase(name));
      int rc = s.Step();
      if (rc == SQLITE_DONE) return kErrorFileNotFound;
      if (rc != SQLITE_ROW) return sqlite::ToErrorCode(rc, kErrorReadFault);
      database = s.Int(0);
    }
    // Has to come before the deletes, which remove these rows too. No changer is passed, so the
    // windows of the deleting process are told as well.
    change.subscribers = SubscribersOf(database, nullptr);
    // The order matters: properties are found through their records, so they must go before
    // store_records is emptied of them.
    for (const char* sql :
         {"DELETE FROM store_properties WHERE record IN (SELECT id FROM store_records WHERE db = "
          "?1)",
          "DELETE FROM store_records WHERE db = ?1", "DELETE FROM store_subscribers WHERE db = ?1",
          "DELETE FROM store_databases WHERE id = ?1"}) {
      Statement s(db_, sql);
      s.Bind(1, database);
      int rc = s.Step();
      if (rc != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorWriteFault);
    }
    int rc = tx.Commit();
    if (rc != SQLITE_OK) return sqlite::ToErrorCode(rc, kErrorWriteFault);
    // The subscription rows are gone, and their ids, having no AUTOINCREMENT, may be given to new
    // ones. Zeroing them stops a later close from deleting somebody else's registration.
    for (auto& [h, open] : handles_)
      if (open.database == database) open.subscription = 0;
    change.message = kMsgDatabaseDeleted;
    change.wParam = static_cast<std::uintptr_t>(database);
  }
  // The registrations went with the database; only dead processes are left untold.
  for (auto& sub : change.subscribers) {
    if (StoreChangeSink* sink = sink_.load(); IsProcessRunning(sub.process) && sink)
      sink->Post(sub.window, change.message, change.wParam, change.lParam);
  }
  return kErrorSuccess;
}

ErrorCode SqliteObjectStore::Flush() {
  std::lock_guard lock(mutex_);
  // A passive checkpoint moves what it can from the write-ahead log into the database file without
  // waiting for readers or writers, so some of the log may remain after success.
  int rc = sqlite::Exec(db_, "PRAGMA wal_checkpoint(PASSIVE)");
  return sqlite::ToErrorCode(rc, kErrorWriteFault);
}

ErrorCode SqliteObjectStore::CloseDatabase(DatabaseHandle handle) {
  std::lock_guard lock(mutex_);
  // Looks in the map directly and not through FindHandle, so that a handle whose database has been
  // deleted can still be closed.
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kErrorInvalidHandle;
  // A registration left behind by a failed delete is dropped later, when the sink can no
  // longer reach its window.
  if (it->second.subscription) DropSubscriptionIfFree(it->second.subscription);
  handles_.erase(it);
  return kErrorSuccess;
}

std::unique_ptr<ObjectStore> OpenObjectStore(const std::string& dbPath, StoreChangeSink* sink,
                                             std::string* recovered, std::string* error) {
  if (recovered) recovered->clear();
  auto wait = std::make_unique<sqlite::BusyWait>(dbPath);
  // OpenFile gets the raw pointer and the store then takes ownership of the same object; the move
  // does not change its address, so the pointer stays good.
  sqlite3* db = sqlite::OpenFile(dbPath, SqliteObjectStore::kSchema, wait.get(), recovered, error);
  if (!db) return nullptr;
  return std::make_unique<SqliteObjectStore>(db, std::move(wait), sink);
}

}  // namespace plx

namespace plx {

std::vector<ObjectStore::DatabaseInfo> SqliteObjectStore::ListDatabases() {
  std::lock_guard lock(mutex_);
  std::vector<DatabaseInfo> list;
  // Lists databases in order of creation. The count is a subquery, so a database without records
  // is still listed, with 0.
  sqlite::Statement s(db_,
                      "SELECT d.name, (SELECT COUNT(*) FROM store_records r WHERE r.db = d.id) "
                      "FROM store_databases d ORDER BY d.id");
  while (s.Step() == SQLITE_ROW)
    list.push_back({Utf8ToUtf16(s.Text(0)), static_cast<std::uint32_t>(s.Int(1))});
  return list;
}

}  // namespace plx
