// The object store of store.h on one SQLite file.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/store.h"
#include "store_process_identity.h"

namespace plx {
namespace sqlite {
class BusyWait;
}

class SqliteObjectStore : public ObjectStore {
 public:
  // Takes over db, a connection opened by sqlite::OpenFile with kSchema and wait.
  SqliteObjectStore(sqlite3* db, std::unique_ptr<sqlite::BusyWait> wait, StoreChangeSink* sink);
  ~SqliteObjectStore() override;

  static const char* const kSchema;

  ErrorCode OpenDatabase(const std::u16string& name, PropertyId sortProperty,
                         WindowHandle notifyWindow, DatabaseHandle* handle) override;
  ErrorCode CreateDatabase(const std::u16string& name, std::uint32_t type,
                           const std::vector<SortOrder>& sortOrders, ObjectId* database) override;
  ErrorCode SeekToIndex(DatabaseHandle handle, std::uint32_t index, ObjectId* record) override;
  ErrorCode ReadRecord(DatabaseHandle handle, ObjectId* record,
                       std::vector<PropertyValue>* properties) override;
  ErrorCode WriteRecord(DatabaseHandle handle, ObjectId record,
                        const std::vector<PropertyValue>& properties, ObjectId* written) override;
  ErrorCode DeleteRecord(DatabaseHandle handle, ObjectId record) override;
  ErrorCode DeleteDatabase(const std::u16string& name) override;
  ErrorCode Flush() override;
  ErrorCode CloseDatabase(DatabaseHandle handle) override;
  std::vector<DatabaseInfo> ListDatabases() override;
  void SetChangeSink(StoreChangeSink* sink) override { sink_ = sink; }
  void SetBusyTimeout(std::uint32_t milliseconds) override;

 private:
  struct OpenHandle {
    std::int64_t database = 0;
    SortOrder order;  // property 0: creation order
    WindowHandle window = 0;
    std::int64_t subscription = 0;  // row of store_subscribers, 0 for none
    ObjectId current = 0;
  };
  struct Subscriber {
    std::int64_t row = 0;
    WindowHandle window = 0;
    ProcessIdentity process;
  };
  struct Change {
    std::vector<Subscriber> subscribers;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
  };

  // Under mutex_.
  ErrorCode FindHandle(DatabaseHandle handle, OpenHandle** open);
  bool DatabaseExists(std::int64_t database);
  bool RecordInDatabase(std::int64_t database, ObjectId record);
  std::vector<Subscriber> SubscribersOf(std::int64_t database, const OpenHandle* changer);
  void DropSubscription(std::int64_t row);
  // The same in a statement of its own that waits at most kDropWaitMs for the lock.
  void DropSubscriptionIfFree(std::int64_t row);
  static constexpr int kDropWaitMs = 500;
  // Posts a change outside the lock, then forgets the subscribers that could not be told.
  void Deliver(const Change& change);

  std::unique_ptr<sqlite::BusyWait> wait_;
  sqlite3* db_;
  std::atomic<StoreChangeSink*> sink_;
  ProcessIdentity self_;
  std::mutex mutex_;
  std::map<DatabaseHandle, OpenHandle> handles_;
  DatabaseHandle nextHandle_ = 1;
};

}  // namespace plx
