// The base of every record kept in a property database: its object id in the database
// (0 until it is stored) and its conversion to and from properties.
#pragma once

#include <vector>

#include "platform/store.h"

namespace plx {

class DatabaseRecord {
 public:
  virtual ~DatabaseRecord() = default;
  // Fills the fields from properties read from the database, then keeps id. A property
  // that is missing or of another type leaves its field at the default.
  virtual void FromProperties(const std::vector<PropertyValue>& properties, plx::ObjectId id) = 0;
  // The record's properties in stored order.
  virtual std::vector<PropertyValue> ToProperties() const = 0;
  virtual plx::ObjectId ObjectId() const { return objectId_; }
  virtual void SetObjectId(plx::ObjectId id) { objectId_ = id; }

 protected:
  // The property with this number and type, or null.
  static const PropertyValue* Find(const std::vector<PropertyValue>& properties,
                                   std::uint16_t number, std::uint16_t type) {
    for (const auto& p : properties)
      if (p.id == MakePropertyId(number, type)) return &p;
    return nullptr;
  }

 private:
  plx::ObjectId objectId_ = 0;
};

}  // namespace plx
