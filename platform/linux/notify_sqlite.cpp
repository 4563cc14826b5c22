/*
 * Keeps scheduled notifications in a SQLite table and hands out those that have come due.
 * OpenNotifications opens the database with kSchema and passes the connection to a
 * SqliteNotifications object. BindNotification and ReadRow convert between the structures and a
 * row, so both must agree with the column order in the SQL text. A row starts with fired = 0,
 * FireDue sets it to 1, and HandleAppNotifications deletes an application's fired rows. The public
 * methods share one connection and take mutex_ before using it.
 */
#include "notify_sqlite.h"

#include "platform/text.h"
#include "store_sqlite_file.h"

namespace plx {

using sqlite::Statement;

// IF NOT EXISTS lets the same text run on a database that already has the table. AUTOINCREMENT
// keeps the handle of a deleted row from being given to a later one, so an old handle cannot come
// to mean another notification. A null end_time means no end, and a null user_flags means there is
// no user notification.
const char* const SqliteNotifications::kSchema = R"sql(
CREATE TABLE IF NOT EXISTS notifications(
  handle INTEGER PRIMARY KEY AUTOINCREMENT,
  kind INTEGER NOT NULL,
  event INTEGER NOT NULL,
  application TEXT NOT NULL,
  folded_application TEXT NOT NULL,
  arguments TEXT NOT NULL,
  start_time INTEGER NOT NULL,
  end_time INTEGER,
  user_flags INTEGER,
  title TEXT,
  body TEXT,
  sound TEXT,
  max_sound INTEGER,
  reserved INTEGER,
  fired INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS notifications_by_time ON notifications(start_time, handle);
)sql";

namespace {

// ReadRow reads these columns by position, from 0 for handle to 13 for fired; a change in the
// order must be made in both places.
constexpr char kSelect[] =
    "SELECT handle, kind, event, application, arguments, start_time, end_time, user_flags,"
    " title, body, sound, max_sound, reserved, fired FROM notifications";

// Looks at the date alone: a time with year, month and day all zero counts as not set.
bool IsZero(const SystemTime& t) { return t.year == 0 && t.month == 0 && t.day == 0; }

RegisteredNotification ReadRow(const Statement& s) {
  RegisteredNotification n;
  n.handle = static_cast<NotificationHandle>(s.Int(0));
  n.trigger.kind = static_cast<std::uint32_t>(s.Int(1));
  n.trigger.event = static_cast<std::uint32_t>(s.Int(2));
  n.trigger.application = W(s.Text(3));
  n.trigger.arguments = W(s.Text(4));
  n.trigger.startTime = FileTimeToSystemTime(static_cast<FileTime>(s.Int(5)));
  if (s.Type(6) != SQLITE_NULL)
    n.trigger.endTime = FileTimeToSystemTime(static_cast<FileTime>(s.Int(6)));
  // user_flags decides for the whole group: when it is null, the columns from title to reserved
  // are not read and n.user stays unset.
  if (s.Type(7) != SQLITE_NULL) {
    UserNotification user;
    user.actionFlags = static_cast<std::uint32_t>(s.Int(7));
    user.title = W(s.Text(8));
    user.text = W(s.Text(9));
    user.sound = W(s.Text(10));
    user.maxSound = static_cast<std::uint32_t>(s.Int(11));
    user.reserved = static_cast<std::uint32_t>(s.Int(12));
    n.user = user;
  }
  n.fired = s.Int(13) != 0;
  // The command line is not stored but worked out from the trigger on every read.
  n.commandLine = NotificationCommandLine(n.trigger);
  return n;
}

// Binds the columns kind .. reserved as ?1 .. ?13.
void BindNotification(Statement& s, const NotificationTrigger& trigger,
                      const UserNotification* user) {
  s.Bind(1, static_cast<std::int64_t>(trigger.kind));
  s.Bind(2, static_cast<std::int64_t>(trigger.event));
  s.Bind(3, N(trigger.application));
  // The folded name is stored beside the original so that HandleAppNotifications can compare
  // folded forms in SQL. Both sides must use the same folding function.
  s.Bind(4, sqlite::FoldCase(trigger.application));
  s.Bind(5, N(trigger.arguments));
  s.Bind(6, static_cast<std::int64_t>(SystemTimeToFileTime(trigger.startTime)));
  if (IsZero(trigger.endTime))
    s.BindNull(7);
  else
    s.Bind(7, static_cast<std::int64_t>(SystemTimeToFileTime(trigger.endTime)));
  if (!user) {
    // Parameters 8 to 13 are the six user columns; a null in the first is what ReadRow takes as no
    // user notification.
    for (int i = 8; i <= 13; ++i) s.BindNull(i);
    return;
  }
  s.Bind(8, static_cast<std::int64_t>(user->actionFlags));
  s.Bind(9, N(user->title));
  s.Bind(10, N(user->text));
  s.Bind(11, N(user->sound));
  s.Bind(12, static_cast<std::int64_t>(user->maxSound));
  s.Bind(13, static_cast<std::int64_t>(user->reserved));
}

}  // namespace

// Takes over db, which the destructor closes. The destructor body runs before the members are
// destroyed, so wait_ is still alive while the connection closes.
SqliteNotifications::SqliteNotifications(sqlite3* db, std::unique_ptr<sqlite::BusyWait> wait)
    : wait_(std::move(wait)), db_(db) {}
SqliteNotifications::~SqliteNotifications() { sqlite3_close_v2(db_); }

// A replace of 0 inserts a new row, any other value rewrites the row with that handle. *handle is
// written just on success.
ErrorCode SqliteNotifications::SetUserNotification(NotificationHandle replace,
                                                   const NotificationTrigger& trigger,
                                                   const UserNotification* user,
                                                   NotificationHandle* handle) {
  if (!handle) return kErrorInvalidParameter;
  if (ErrorCode e = CheckNotificationTrigger(trigger)) return e;
  std::lock_guard lock(mutex_);
  int rc;
  if (replace == 0) {
    Statement s(db_,
                "INSERT INTO notifications(kind, event, application, folded_application,"
                " arguments, start_time, end_time, user_flags, title, body, sound, max_sound,"
                " reserved) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    BindNotification(s, trigger, user);
    if ((rc = s.Step()) != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorWriteFault);
    *handle = static_cast<NotificationHandle>(sqlite3_last_insert_rowid(db_));
    return kErrorSuccess;
  }
  // fired goes back to 0, so a notification that has already fired will fire again at its new
  // start time.
  Statement s(db_,
              "UPDATE notifications SET kind = ?1, event = ?2, application = ?3,"
              " folded_application = ?4, arguments = ?5, start_time = ?6, end_time = ?7,"
              " user_flags = ?8, title = ?9, body = ?10, sound = ?11, max_sound = ?12,"
              " reserved = ?13, fired = 0 WHERE handle = ?14");
  BindNotification(s, trigger, user);
  s.Bind(14, static_cast<std::int64_t>(replace));
  if ((rc = s.Step()) != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorWriteFault);
  // An UPDATE that matches no row still ends in SQLITE_DONE; the change count is what reveals an
  // unknown handle. It belongs to the connection's latest change, so it has to be read before the
  // lock is released.
  if (sqlite3_changes(db_) == 0) return kErrorInvalidHandle;
  *handle = replace;
  return kErrorSuccess;
}

ErrorCode SqliteNotifications::ClearUserNotification(NotificationHandle handle) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "DELETE FROM notifications WHERE handle = ?1");
  s.Bind(1, static_cast<std::int64_t>(handle));
  int rc = s.Step();
  if (rc != SQLITE_DONE) return sqlite::ToErrorCode(rc, kErrorWriteFault);
  return sqlite3_changes(db_) == 0 ? kErrorInvalidHandle : kErrorSuccess;
}

ErrorCode SqliteNotifications::HandleAppNotifications(const std::u16string& application) {
  std::lock_guard lock(mutex_);
  // Rows still waiting for their time stay; having none to delete also counts as success.
  Statement s(db_, "DELETE FROM notifications WHERE folded_application = ?1 AND fired = 1");
  s.Bind(1, sqlite::FoldCase(application));
  int rc = s.Step();
  return rc == SQLITE_DONE ? kErrorSuccess : sqlite::ToErrorCode(rc, kErrorWriteFault);
}

std::vector<RegisteredNotification> SqliteNotifications::List() {
  std::lock_guard lock(mutex_);
  std::vector<RegisteredNotification> all;
  Statement s(db_, (std::string(kSelect) + " ORDER BY start_time, handle").c_str());
  while (s.Step() == SQLITE_ROW) all.push_back(ReadRow(s));
  return all;
}

// Returns the rows whose start has been reached and that have not fired yet, late ones included.
// With starts at 100, 200 and 300 and now = 200 it gives the first two, and a second call with the
// same time gives none.
std::vector<RegisteredNotification> SqliteNotifications::FireDue(FileTime now) {
  std::lock_guard lock(mutex_);
  std::vector<RegisteredNotification> due;
  // One transaction, so that two schedulers never both start the same program.
  sqlite::WriteTransaction tx(db_);
  if (tx.beginResult() != SQLITE_OK) return due;
  Statement select(db_, (std::string(kSelect) +
                         " WHERE fired = 0 AND start_time <= ?1 ORDER BY start_time, handle")
                            .c_str());
  select.Bind(1, static_cast<std::int64_t>(now));
  while (select.Step() == SQLITE_ROW) due.push_back(ReadRow(select));
  Statement mark(db_, "UPDATE notifications SET fired = 1 WHERE handle = ?1");
  for (auto& n : due) {
    // SQLite refuses new bindings on a statement that has been stepped until it is reset.
    mark.Reset();
    mark.Bind(1, static_cast<std::int64_t>(n.handle));
    if (mark.Step() != SQLITE_DONE) return {};
    n.fired = true;
  }
  // The list is handed out just after the marks are committed. On failure the caller gets an empty
  // list, so it starts nothing that the database does not record as fired.
  if (tx.Commit() != SQLITE_OK) return {};
  return due;
}

std::unique_ptr<Notifications> OpenNotifications(const std::string& dbPath, std::string* recovered,
                                                 std::string* error) {
  if (recovered) recovered->clear();
  // Created before the connection because OpenFile is given a pointer to it; the returned object
  // then keeps both together.
  auto wait = std::make_unique<sqlite::BusyWait>(dbPath);
  sqlite3* db =
      sqlite::OpenFile(dbPath, SqliteNotifications::kSchema, wait.get(), recovered, error);
  if (!db) return nullptr;
  return std::make_unique<SqliteNotifications>(db, std::move(wait));
}

}  // namespace plx
