// The constructors of PropertyValue (store.h).
#include "platform/store.h"

namespace plx {

// The type packed into the id decides which member the store reads later: number for integers and
// Bool, else text, fileTime or blob. An id and a member that do not match would store the default
// of the member read.
PropertyValue PropertyValue::Int32(std::uint16_t number, std::int32_t value) {
  PropertyValue v;
  v.id = MakePropertyId(number, kPropInt32);
  v.number = value;
  return v;
}
PropertyValue PropertyValue::UInt32(std::uint16_t number, std::uint32_t value) {
  PropertyValue v;
  v.id = MakePropertyId(number, kPropUInt32);
  v.number = value;
  return v;
}
PropertyValue PropertyValue::Int16(std::uint16_t number, std::int16_t value) {
  PropertyValue v;
  v.id = MakePropertyId(number, kPropInt16);
  v.number = value;
  return v;
}
PropertyValue PropertyValue::UInt16(std::uint16_t number, std::uint16_t value) {
  PropertyValue v;
  v.id = MakePropertyId(number, kPropUInt16);
  v.number = value;
  return v;
}
PropertyValue PropertyValue::Bool(std::uint16_t number, bool value) {
  PropertyValue v;
  v.id = MakePropertyId(number, kPropBool);
  // Exactly 0 or 1, the only numbers WriteRecord accepts for this type.
  v.number = value ? 1 : 0;
  return v;
}
PropertyValue PropertyValue::String(std::uint16_t number, std::u16string value) {
  PropertyValue v;
  v.id = MakePropertyId(number, kPropString);
  // Moves from the by-value parameter, so a caller that hands over a temporary pays for no second
  // copy of the text.
  v.text = std::move(value);
  return v;
}
PropertyValue PropertyValue::Time(std::uint16_t number, FileTime value) {
  PropertyValue v;
  v.id = MakePropertyId(number, kPropFileTime);
  v.fileTime = value;
  return v;
}
PropertyValue PropertyValue::Blob(std::uint16_t number, std::vector<std::uint8_t> value) {
  PropertyValue v;
  v.id = MakePropertyId(number, kPropBlob);
  v.blob = std::move(value);
  return v;
}

}  // namespace plx
