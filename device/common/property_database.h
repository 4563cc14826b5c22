// One property database of the object store, opened by name: open (creating it when
// asked), read records by index, write, delete, clear, close. Every failure the user should
// know of is shown in a message box owned by the application, and the call returns false;
// a write that fails is always shown, since what it held is lost.
//
// Calling order: Open, any number of Read/Write/Delete, Close. One thread at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/database_record.h"
#include "common/owned_pointer_list.h"
#include "platform/context.h"
#include "platform/store.h"

namespace plx {

using RecordList = OwnedPointerList<DatabaseRecord>;

class PropertyDatabase {
 public:
  // platform gives the store and the message boxes, and must outlive this object.
  // sortOrders are used when the database is created; the first one is the order in which
  // records are read. propertyCount is the number of properties a record carries.
  PropertyDatabase(const Platform& platform, std::u16string name, std::vector<SortOrder> sortOrders,
                   std::uint32_t propertyCount);
  virtual ~PropertyDatabase();
  PropertyDatabase(const PropertyDatabase&) = delete;
  PropertyDatabase& operator=(const PropertyDatabase&) = delete;

  // Appends records 0, 1, 2, ... to list until a read fails. False when the database is
  // not open, list is null, or the list cannot take another record.
  virtual bool ReadAll(RecordList* list);
  // Deletes the first record while there is one; true once the database is empty.
  virtual bool DeleteAll();
  // An empty record of the type this database keeps.
  virtual std::unique_ptr<DatabaseRecord> NewRecord() = 0;
  // Reads the record at index (from the first, in the database's order) into record.
  virtual bool Read(std::uint32_t index, DatabaseRecord* record);
  // Writes record (object id 0 adds it) and gives it its object id; on failure the record
  // keeps its old id.
  virtual bool Write(DatabaseRecord* record);
  // Write, waiting up to milliseconds for other programs that hold the store, where the
  // store's own wait is kDefaultStoreBusyTimeoutMs; the usual wait applies again after it.
  bool WriteWaiting(DatabaseRecord* record, std::uint32_t milliseconds);
  // Deletes record from the database and sets its object id to 0; a record that was never
  // stored needs nothing and succeeds.
  virtual bool Delete(DatabaseRecord* record);

  // Opens the database by name with the notification window (0 for none); when that fails
  // and create is set, creates it (type 0, the sort orders) and opens it again. An open
  // that failed because another program held the store is not followed by a create.
  bool Open(bool create, WindowHandle notifyWindow);
  // Flushes the store and closes the handle when one is held; false only when closing fails.
  bool Close();

  bool isOpen() const { return handle_ != kInvalidDatabaseHandle; }
  const std::u16string& name() const { return name_; }
  std::uint32_t propertyCount() const { return propertyCount_; }

 protected:
  const Platform& platform() const { return platform_; }

 private:
  void ShowMessage(const char16_t* text) const;
  void ReportOpenError(ErrorCode error) const;

  const Platform& platform_;
  std::u16string name_;
  std::vector<SortOrder> sortOrders_;
  std::uint32_t propertyCount_;
  DatabaseHandle handle_ = kInvalidDatabaseHandle;
};

}  // namespace plx
