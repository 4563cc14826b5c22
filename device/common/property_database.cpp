/*
 * Keeps one named database of the object store open behind a single handle and turns the store's
 * error codes into message boxes and a bool. Open comes first: it opens by name and, if asked,
 * creates the database and opens it again, since the create call does not set the handle. Read,
 * Write, Delete and DeleteAll then pass that handle to the store, with records travelling as
 * property lists that DatabaseRecord converts both ways. Close flushes the store and gives the
 * handle up, after which the object can be opened again.
 */
#include "common/property_database.h"

#include "platform/msgbox.h"

namespace plx {

PropertyDatabase::PropertyDatabase(const Platform& platform, std::u16string name,
                                   std::vector<SortOrder> sortOrders, std::uint32_t propertyCount)
    : platform_(platform),
      name_(std::move(name)),
      sortOrders_(std::move(sortOrders)),
      propertyCount_(propertyCount) {}

PropertyDatabase::~PropertyDatabase() {
  // A handle left open is closed so that its notification window is dropped.
  if (isOpen()) platform_.store->CloseDatabase(handle_);
}

void PropertyDatabase::ShowMessage(const char16_t* text) const {
  platform_.messageBoxes->Show(0, text, u"", kMbOk);
}

void PropertyDatabase::ReportOpenError(ErrorCode error) const {
  switch (error) {
    case kErrorFileNotFound:
      ShowMessage(u"Unable to open database, file not found");
      break;
    case kErrorNotEnoughMemory:
      ShowMessage(u"Unable to open database, not enough memory");
      break;
    case kErrorInvalidParameter:
      ShowMessage(u"Unable to open database, invalid parameter");
      break;
    case kErrorSharingViolation:
      // Another program has held the store past its wait (which it announced): without a
      // word the screen that needed the database would just be empty.
      ShowMessage(u"Unable to open database, another program is using it");
      break;
    default:
      break;
  }
}

// With create set, a first open that fails for any reason but a sharing violation goes on to
// CreateDatabase without a message, so a missing file is reported at that point only when create
// is false.
bool PropertyDatabase::Open(bool create, WindowHandle notifyWindow) {
  ObjectStore* store = &platform_.store.get();
  if (isOpen()) Close();
  PropertyId sortProperty = sortOrders_.empty() ? 0 : sortOrders_.front().property;
  ErrorCode error = store->OpenDatabase(name_, sortProperty, notifyWindow, &handle_);
  if (error == kErrorSuccess) return true;
  // isOpen() looks at nothing but handle_, so whatever a failed open left there must not pass for
  // an open database.
  handle_ = kInvalidDatabaseHandle;
  // A database that could not be opened because another program held the store is there
  // all the same: creating it would only fail as a duplicate name.
  if (!create || error == kErrorSharingViolation) {
    ReportOpenError(error);
    return false;
  }
  error = store->CreateDatabase(name_, 0, sortOrders_, nullptr);
  switch (error) {
    case kErrorSuccess:
      break;
    case kErrorDupName:
      ShowMessage(u"Unable to create database, duplicate name");
      return false;
    case kErrorInvalidParameter:
      ShowMessage(u"Unable to create database, invalid parameter");
      return false;
    case kErrorDiskFull:
      ShowMessage(u"Unable to create database, disk full");
      return false;
    case kErrorSharingViolation:
      ReportOpenError(error);
      return false;
    default:
      return false;
  }
  // A database that was just made but cannot be opened is no success: every later call
  // would fail without a word.
  error = store->OpenDatabase(name_, sortProperty, notifyWindow, &handle_);
  if (error == kErrorSuccess) return true;
  handle_ = kInvalidDatabaseHandle;
  ReportOpenError(error);
  return false;
}

bool PropertyDatabase::Close() {
  if (!isOpen()) return true;
  platform_.store->Flush();
  ErrorCode error = platform_.store->CloseDatabase(handle_);
  // The handle is given up even when the store reports an error, so neither a second Close() nor
  // the destructor tries the same handle again.
  handle_ = kInvalidDatabaseHandle;
  return error == kErrorSuccess;
}

bool PropertyDatabase::Read(std::uint32_t index, DatabaseRecord* record) {
  if (!isOpen() || !record) return false;
  ObjectStore* store = &platform_.store.get();
  // A failed seek shows no message, which lets ReadAll stop quietly at an index that is not there.
  if (store->SeekToIndex(handle_, index, nullptr) != kErrorSuccess) return false;
  ObjectId id = 0;
  std::vector<PropertyValue> properties;
  switch (store->ReadRecord(handle_, &id, &properties)) {
    case kErrorSuccess:
      record->FromProperties(properties, id);
      return true;
    case kErrorInvalidParameter:
      ShowMessage(u"Unable to read from database, invalid parameter");
      return false;
    case kErrorInsufficientBuffer:
      ShowMessage(u"Unable to read from database, insufficient buffer");
      return false;
    case kErrorNoData:
      ShowMessage(u"Unable to read from database, no data");
      return false;
    case kErrorNoMoreItems:
      ShowMessage(u"Unable to read from database, no items left");
      return false;
    case kErrorKeyDeleted:
      ShowMessage(u"Unable to read from database, record deleted");
      return false;
    default:
      return false;
  }
}

bool PropertyDatabase::Write(DatabaseRecord* record) {
  if (!isOpen() || !record) return false;
  std::vector<PropertyValue> properties = record->ToProperties();
  // Properties past the declared count are cut off the end, so their order in ToProperties decides
  // which are kept: with a count of 5, a list of 7 is stored as its first 5. A count of 0 sets no
  // limit.
  if (propertyCount_ != 0 && properties.size() > propertyCount_) properties.resize(propertyCount_);
  ObjectId written = 0;
  switch (platform_.store->WriteRecord(handle_, record->ObjectId(), properties, &written)) {
    case kErrorSuccess:
      // A record added with id 0 now carries its own id, so the next Write names that record
      // instead of adding another.
      record->SetObjectId(written);
      return true;
    case kErrorInvalidParameter:
      ShowMessage(u"Unable to write to database, invalid parameter");
      return false;
    case kErrorDiskFull:
      ShowMessage(u"Unable to write to database, disk full");
      return false;
    // What was to be written is lost: the user is told, whatever the cause.
    case kErrorSharingViolation:
      ShowMessage(u"Unable to write to database, another program is using it");
      return false;
    case kErrorAccessDenied:
      ShowMessage(u"Unable to write to database, access denied");
      return false;
    default:
      ShowMessage(u"Unable to write to database, write fault");
      return false;
  }
}

// The busy timeout is set on the store, not on this database's handle. The arguments are checked
// before it changes, and the default is set again whether the write worked or not, so no early
// return may come between the two calls.
bool PropertyDatabase::WriteWaiting(DatabaseRecord* record, std::uint32_t milliseconds) {
  if (!isOpen() || !record) return false;
  platform_.store->SetBusyTimeout(milliseconds);
  const bool written = Write(record);
  platform_.store->SetBusyTimeout(kDefaultStoreBusyTimeoutMs);
  return written;
}

bool PropertyDatabase::Delete(DatabaseRecord* record) {
  if (!record) return false;
  // Tested before isOpen(), so a record that was never stored can be deleted with the database
  // closed.
  if (record->ObjectId() == 0) return true;
  if (!isOpen()) return false;
  ErrorCode error = platform_.store->DeleteRecord(handle_, record->ObjectId());
  if (error == kErrorSuccess) {
    record->SetObjectId(0);
    return true;
  }
  if (error == kErrorInvalidParameter)
    ShowMessage(u"Unable to delete record from database, invalid parameter");
  return false;
}

bool PropertyDatabase::DeleteAll() {
  if (!isOpen()) return false;
  ObjectStore* store = &platform_.store.get();
  ObjectId first = 0;
  // Each pass seeks to index 0 again, because a deletion moves the next record into first place.
  // The seek also gives the id, which is needed when the read finds no properties.
  while (store->SeekToIndex(handle_, 0, &first) == kErrorSuccess) {
    std::vector<PropertyValue> properties;
    ObjectId id = 0;
    ErrorCode read = store->ReadRecord(handle_, &id, &properties);
    if (read == kErrorNoData)
      id = first;  // a record without properties goes too
    else if (read != kErrorSuccess)
      return false;
    // A record that cannot be deleted would be found first again and again.
    if (store->DeleteRecord(handle_, id) != kErrorSuccess) return false;
  }
  return true;
}

bool PropertyDatabase::ReadAll(RecordList* list) {
  if (!isOpen() || !list) return false;
  // No count is asked for: the first read that fails ends the loop, and the result is then true
  // whatever the cause. Each index gets a fresh record, which is handed over to the list.
  for (std::uint32_t index = 0;; ++index) {
    std::unique_ptr<DatabaseRecord> record = NewRecord();
    if (!record || !Read(index, record.get())) return true;
    if (!list->Append(std::move(record))) return false;
  }
}

}  // namespace plx
