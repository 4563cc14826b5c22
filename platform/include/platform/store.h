// The handheld's object store: named property databases of records, each record a list
// of properties (id, type, value), shared by every process of the device.
//
// Calls follow the handheld's database calls: open and create by name, seek by index from
// the beginning, read all properties of the current record, write (object id 0 creates a
// record), delete a record or a database, flush, close. Every call returns an ErrorCode
// (errors.h); kErrorSuccess is 0. All calls are safe from any thread of one process; a
// handle belongs to the ObjectStore that opened it.
//
// Change notifications: a database opened with a notification window registers that
// window, with the process that owns it, in the store itself. A created, changed or
// deleted record, or a deleted database, is then posted through the StoreChangeSink to
// every registered window except the changing handle's own window, whichever process
// registered it. Registrations of closed handles and of processes that have ended are
// dropped, as are windows the sink can no longer reach.
//
// Inner format (SQLite, WAL, one transaction per change, busy timeout for the other
// process): store_databases (id, name, folded name unique, type, sort orders as text
// "prop:flags,..."), store_records (id AUTOINCREMENT, so ids are never reused; db),
// store_properties (record, position, prop, value: INTEGER, TEXT as UTF-8 or BLOB) and
// store_subscribers (db, window, pid, process start time). Database names compare
// case-insensitively. Text is kept as UTF-8, so an unpaired surrogate reads back as U+FFFD.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/system.h"
#include "platform/window_handle.h"

namespace plx {

using ObjectId = std::uint32_t;    // 0 is "no object"
using PropertyId = std::uint32_t;  // number in the high 16 bits, type in the low 16
using DatabaseHandle = std::uint32_t;
inline constexpr DatabaseHandle kInvalidDatabaseHandle = 0;

// Property types (the low 16 bits of a PropertyId).
inline constexpr std::uint16_t kPropInt16 = 2;
inline constexpr std::uint16_t kPropInt32 = 3;
inline constexpr std::uint16_t kPropBool = 11;
inline constexpr std::uint16_t kPropUInt16 = 18;
inline constexpr std::uint16_t kPropUInt32 = 19;
inline constexpr std::uint16_t kPropString = 31;
inline constexpr std::uint16_t kPropFileTime = 64;
inline constexpr std::uint16_t kPropBlob = 65;

constexpr PropertyId MakePropertyId(std::uint16_t number, std::uint16_t type) {
  return (static_cast<PropertyId>(number) << 16) | type;
}
constexpr std::uint16_t PropertyNumber(PropertyId id) {
  return static_cast<std::uint16_t>(id >> 16);
}
constexpr std::uint16_t PropertyType(PropertyId id) {
  return static_cast<std::uint16_t>(id & 0xFFFF);
}

// One property. The field that the type uses holds the value: number for the integer
// types and bool (0 or 1), fileTime, text, blob.
struct PropertyValue {
  PropertyId id = 0;
  std::int64_t number = 0;
  FileTime fileTime = 0;
  std::u16string text;
  std::vector<std::uint8_t> blob;

  static PropertyValue Int32(std::uint16_t number, std::int32_t value);
  static PropertyValue UInt32(std::uint16_t number, std::uint32_t value);
  static PropertyValue Int16(std::uint16_t number, std::int16_t value);
  static PropertyValue UInt16(std::uint16_t number, std::uint16_t value);
  static PropertyValue Bool(std::uint16_t number, bool value);
  static PropertyValue String(std::uint16_t number, std::u16string value);
  static PropertyValue Time(std::uint16_t number, FileTime value);
  static PropertyValue Blob(std::uint16_t number, std::vector<std::uint8_t> value);

  std::uint16_t type() const { return PropertyType(id); }
  bool operator==(const PropertyValue& other) const = default;
};

// Sort order flags.
inline constexpr std::uint32_t kSortDescending = 0x1;
inline constexpr std::uint32_t kSortCaseInsensitive = 0x2;
inline constexpr std::uint32_t kSortUnknownFirst = 0x4;  // records without the property first

struct SortOrder {
  PropertyId property = 0;
  std::uint32_t flags = 0;
};
inline constexpr std::size_t kMaxSortOrders = 4;
inline constexpr std::size_t kMaxDatabaseNameLength = 31;  // characters

// The change messages, as the window layer delivers them.
inline constexpr std::uint32_t kMsgRecordCreated = 1025;    // wParam record id, lParam database id
inline constexpr std::uint32_t kMsgDatabaseDeleted = 1026;  // wParam database id, lParam 0
inline constexpr std::uint32_t kMsgRecordDeleted = 1027;    // wParam record id, lParam database id
inline constexpr std::uint32_t kMsgRecordChanged = 1030;    // wParam record id, lParam database id

inline constexpr std::uint32_t kDefaultStoreBusyTimeoutMs = 10000;

// Delivers change messages to a window of any process of the device. The window layer
// implements it by posting the message; returns false when the window no longer exists.
// Called on the thread that made the change, outside the store's lock.
class StoreChangeSink {
 public:
  virtual ~StoreChangeSink() = default;
  virtual bool Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                    std::intptr_t lParam) = 0;
};

class ObjectStore {
 public:
  virtual ~ObjectStore() = default;

  // Opens a database by name. sortProperty 0 keeps the records in the order they were
  // created; otherwise it must be one of the database's sort orders (kErrorInvalidParameter)
  // and seeks follow that order. notifyWindow 0 asks for no change messages.
  // kErrorFileNotFound when no such database exists.
  virtual ErrorCode OpenDatabase(const std::u16string& name, PropertyId sortProperty,
                                 WindowHandle notifyWindow, DatabaseHandle* handle) = 0;
  // Creates an empty database. kErrorDupName when the name is taken; kErrorInvalidParameter
  // for an empty or too long name or more than kMaxSortOrders orders.
  virtual ErrorCode CreateDatabase(const std::u16string& name, std::uint32_t type,
                                   const std::vector<SortOrder>& sortOrders,
                                   ObjectId* database) = 0;
  // Makes the record at index (0 is the first, in the handle's order) current and returns
  // its id. kErrorNoMoreItems past the last record.
  virtual ErrorCode SeekToIndex(DatabaseHandle handle, std::uint32_t index, ObjectId* record) = 0;
  // Reads every property of the current record, in stored order. kErrorNoMoreItems when
  // no record is current, kErrorKeyDeleted when it was deleted since the seek.
  virtual ErrorCode ReadRecord(DatabaseHandle handle, ObjectId* record,
                               std::vector<PropertyValue>* properties) = 0;
  // Writes a record: id 0 creates one, any other id replaces all properties of that record
  // (kErrorInvalidParameter when it is not in this database). Unknown types and repeated
  // property ids give kErrorInvalidParameter; a full disk kErrorDiskFull.
  virtual ErrorCode WriteRecord(DatabaseHandle handle, ObjectId record,
                                const std::vector<PropertyValue>& properties,
                                ObjectId* written) = 0;
  // kErrorInvalidParameter when the record is not in this database.
  virtual ErrorCode DeleteRecord(DatabaseHandle handle, ObjectId record) = 0;
  // Deletes a database and its records; handles others hold on it then fail with
  // kErrorInvalidHandle. kErrorFileNotFound when there is none of that name.
  virtual ErrorCode DeleteDatabase(const std::u16string& name) = 0;
  // Makes every change so far durable on disk.
  virtual ErrorCode Flush() = 0;
  // Closes a handle and drops its notification window. kErrorInvalidHandle for an unknown one.
  virtual ErrorCode CloseDatabase(DatabaseHandle handle) = 0;

  // Every database with its number of records, in the order they were created.
  struct DatabaseInfo {
    std::u16string name;
    std::uint32_t recordCount = 0;
  };
  virtual std::vector<DatabaseInfo> ListDatabases() = 0;

  // Replaces the sink change messages go through (null: none are sent). The window layer
  // sets its own when it starts and takes it away before it ends.
  virtual void SetChangeSink(StoreChangeSink* sink) = 0;

  // How long a later call waits while another process holds the store before it fails
  // with kErrorSharingViolation; kDefaultStoreBusyTimeoutMs until set. A wait of more
  // than a second is announced on standard error, with its limit.
  virtual void SetBusyTimeout(std::uint32_t milliseconds) = 0;
};

// Opens (creating when missing) the object store in the SQLite file dbPath. A file that is
// damaged or not a database is moved aside as dbPath + ".damaged-YYYYMMDD-HHMMSS", a new
// store is started, and *recovered (when given) says so in a sentence naming the moved
// file; otherwise *recovered is left empty. sink may be null (no change messages are sent)
// and must outlive the store. Null when the file cannot be opened or created at all, with
// the reason in *error.
std::unique_ptr<ObjectStore> OpenObjectStore(const std::string& dbPath, StoreChangeSink* sink,
                                             std::string* recovered, std::string* error = nullptr);

}  // namespace plx
