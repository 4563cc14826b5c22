// The notifications of notify.h in one SQLite file, beside the object store.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <mutex>

#include "platform/notify.h"

namespace plx {
namespace sqlite {
class BusyWait;
}

class SqliteNotifications : public Notifications {
 public:
  // Takes over db, a connection opened by sqlite::OpenFile with kSchema and wait.
  SqliteNotifications(sqlite3* db, std::unique_ptr<sqlite::BusyWait> wait);
  ~SqliteNotifications() override;

  static const char* const kSchema;

  ErrorCode SetUserNotification(NotificationHandle replace, const NotificationTrigger& trigger,
                                const UserNotification* user, NotificationHandle* handle) override;
  ErrorCode ClearUserNotification(NotificationHandle handle) override;
  ErrorCode HandleAppNotifications(const std::u16string& application) override;
  std::vector<RegisteredNotification> List() override;
  std::vector<RegisteredNotification> FireDue(FileTime now) override;

 private:
  std::unique_ptr<sqlite::BusyWait> wait_;
  sqlite3* db_;
  std::mutex mutex_;
};

}  // namespace plx
