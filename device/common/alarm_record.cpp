/*
 * Converts an alarm between its fields and its stored properties. Both directions walk
 * ForEachStoredField, whose visitor receives a property number with its field and picks the
 * conversion from the field's type at compile time. The folder mark is not in that walk, so it is
 * neither written nor changed by a load.
 */
#include "common/alarm_record.h"

#include <type_traits>

namespace plx {
namespace {

// The stored fields in property order, so that reading and writing cannot drift apart.
template <typename Record, typename Visit>
void ForEachStoredField(Record& r, Visit&& visit) {
  // The order matters as well as the numbers: writing appends in this order, and reading uses the
  // number as an index into the list.
  visit(0, r.alarmTime);
  visit(1, r.fileName);
  visit(2, r.folderPath);
  visit(3, r.systemSound);
  visit(4, r.vibrate);
  visit(5, r.askBeforePlay);
  visit(6, r.pending);
  visit(7, r.notificationSet);
}

template <typename Field>
constexpr std::uint16_t TypeOf() {
  // Whatever is neither a time nor a text counts as a flag, so a field of a further type needs its
  // own branch here and in both visitors.
  if constexpr (std::is_same_v<Field, FileTime>) return kPropFileTime;
  if constexpr (std::is_same_v<Field, std::u16string>) return kPropString;
  return kPropBool;
}

}  // namespace

void AlarmRecord::FromProperties(const std::vector<PropertyValue>& properties, plx::ObjectId id) {
  ForEachStoredField(*this, [&](std::uint16_t n, auto& field) {
    using Field = std::decay_t<decltype(field)>;
    // Reset before the check, so a reused record keeps nothing of its previous alarm: given only
    // six properties, pending and notificationSet end up false.
    field = Field();
    if (n >= properties.size() || properties[n].type() != TypeOf<Field>()) return;
    const PropertyValue& p = properties[n];
    if constexpr (std::is_same_v<Field, FileTime>)
      field = p.fileTime;
    else if constexpr (std::is_same_v<Field, std::u16string>)
      field = p.text;
    else
      field = p.number != 0;
  });
  SetObjectId(id);
}

std::vector<PropertyValue> AlarmRecord::ToProperties() const {
  std::vector<PropertyValue> properties;
  properties.reserve(kAlarmPropertyCount);
  ForEachStoredField(*this, [&](std::uint16_t n, const auto& field) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, FileTime>)
      properties.push_back(PropertyValue::Time(n, field));
    else if constexpr (std::is_same_v<Field, std::u16string>)
      properties.push_back(PropertyValue::String(n, field));
    else
      properties.push_back(PropertyValue::Bool(n, field));
  });
  return properties;
}

// The fields are listed by hand, so a new stored field must be added here too; assigning the whole
// record would overwrite isFolder.
void AlarmRecord::CopyStored(const AlarmRecord& other) {
  alarmTime = other.alarmTime;
  fileName = other.fileName;
  folderPath = other.folderPath;
  systemSound = other.systemSound;
  vibrate = other.vibrate;
  askBeforePlay = other.askBeforePlay;
  pending = other.pending;
  notificationSet = other.notificationSet;
  SetObjectId(other.ObjectId());
}

void AlarmRecord::ClearAlarm() {
  alarmTime = 0;
  systemSound = false;
  vibrate = false;
  askBeforePlay = false;
  pending = false;
  notificationSet = false;
}

}  // namespace plx
