// An ObjectStore that passes every call to another one. A test subclasses it and overrides
// the calls it wants to fail (a full disk, a locked database, a record deleted meanwhile).
#pragma once

#include "platform/store.h"

namespace plx::testing {

// Hands each call with unchanged arguments to the target and returns its result, so a subclass
// overrides just the calls a test is about. Nothing is kept here besides the target pointer:
// handles, record ids and errors are the target's own, and a handle opened through this object is
// the one the target gave out.
class ForwardingObjectStore : public ObjectStore {
 public:
  explicit ForwardingObjectStore(ObjectStore* target) : target_(target) {}

  ErrorCode OpenDatabase(const std::u16string& name, PropertyId sortProperty,
                         WindowHandle notifyWindow, DatabaseHandle* handle) override {
    return target_->OpenDatabase(name, sortProperty, notifyWindow, handle);
  }
  ErrorCode CreateDatabase(const std::u16string& name, std::uint32_t type,
                           const std::vector<SortOrder>& sortOrders, ObjectId* database) override {
    return target_->CreateDatabase(name, type, sortOrders, database);
  }
  ErrorCode SeekToIndex(DatabaseHandle handle, std::uint32_t index, ObjectId* record) override {
    return target_->SeekToIndex(handle, index, record);
  }
  ErrorCode ReadRecord(DatabaseHandle handle, ObjectId* record,
                       std::vector<PropertyValue>* properties) override {
    return target_->ReadRecord(handle, record, properties);
  }
  ErrorCode WriteRecord(DatabaseHandle handle, ObjectId record,
                        const std::vector<PropertyValue>& properties, ObjectId* written) override {
    return target_->WriteRecord(handle, record, properties, written);
  }
  ErrorCode DeleteRecord(DatabaseHandle handle, ObjectId record) override {
    return target_->DeleteRecord(handle, record);
  }
  ErrorCode DeleteDatabase(const std::u16string& name) override {
    return target_->DeleteDatabase(name);
  }
  ErrorCode Flush() override { return target_->Flush(); }
  ErrorCode CloseDatabase(DatabaseHandle handle) override { return target_->CloseDatabase(handle); }
  std::vector<DatabaseInfo> ListDatabases() override { return target_->ListDatabases(); }
  // The target gets the sink itself, so its notices do not pass through this object. A subclass
  // that wants to see or drop them has to hand over a sink of its own.
  void SetChangeSink(StoreChangeSink* sink) override { target_->SetChangeSink(sink); }
  void SetBusyTimeout(std::uint32_t milliseconds) override {
    target_->SetBusyTimeout(milliseconds);
  }

 protected:
  // Lets an override reach the real store, for example to fail the first call and forward the
  // later ones.
  ObjectStore* target() const { return target_; }

 private:
  // Not owned and not checked for null: it must be valid and outlive this object.
  ObjectStore* target_;
};

}  // namespace plx::testing
