/*
 * Converts one mode's button assignments to and from a stored list of properties, and looks up the
 * function of a button. Reading and writing share the position constants and the stored button
 * order, so a change to either breaks records already stored.
 */
#include "recorder/shell/button_assignments.h"

namespace plx {
namespace {

constexpr std::uint16_t kModeProperty = 12;
constexpr std::uint16_t kUserDefinedProperty = 13;
constexpr std::uint16_t kDefaultProperty = 14;
constexpr std::uint16_t kSaveProperty = 15;

// The property at position has the type of that row of the layout.
bool HasStoredType(const std::vector<PropertyValue>& properties, std::size_t position) {
  // Positions 0 to 12 must be 32-bit numbers and later ones bools; a position past the end counts
  // as a mismatch.
  if (position >= properties.size()) return false;
  std::uint16_t type = position <= kModeProperty ? kPropInt32 : kPropBool;
  return properties[position].type() == type;
}

bool FlagAt(const std::vector<PropertyValue>& properties, std::size_t position) {
  return HasStoredType(properties, position) && properties[position].number != 0;
}

}  // namespace

void ButtonAssignments::FromProperties(const std::vector<PropertyValue>& properties,
                                       plx::ObjectId id) {
  SetObjectId(id);
  // Everything is reset before the checks, so an early return leaves empty functions and the unset
  // mode, not values from an earlier read. The object id is kept even then.
  functions.fill(ButtonFunction{});
  mode = kUnsetAssignmentMode;
  defaultChecked = userDefinedChecked = saveChecked = false;
  for (std::size_t i = 0; i <= kModeProperty; ++i) {
    if (!HasStoredType(properties, i)) return;
  }
  for (std::size_t i = 0; i < kStoredButtonOrder.size(); ++i) {
    // Translates stored position to button index: property 3 goes to the centre pad's slot,
    // wherever HardwareButton places it.
    functions[Index(kStoredButtonOrder[i])] =
        static_cast<ButtonFunction>(static_cast<std::int32_t>(properties[i].number));
  }
  mode = static_cast<std::int32_t>(properties[kModeProperty].number);
  userDefinedChecked = FlagAt(properties, kUserDefinedProperty);
  defaultChecked = FlagAt(properties, kDefaultProperty);
  saveChecked = FlagAt(properties, kSaveProperty);
}

std::vector<PropertyValue> ButtonAssignments::ToProperties() const {
  std::vector<PropertyValue> properties;
  properties.reserve(kButtonSetupPropertyCount);
  // The order of the pushes matters, because reading goes by position and not by property id.
  for (std::size_t i = 0; i < kStoredButtonOrder.size(); ++i) {
    auto function = static_cast<std::int32_t>(functions[Index(kStoredButtonOrder[i])]);
    properties.push_back(PropertyValue::Int32(static_cast<std::uint16_t>(i), function));
  }
  properties.push_back(PropertyValue::Int32(kModeProperty, mode));
  properties.push_back(PropertyValue::Bool(kUserDefinedProperty, userDefinedChecked));
  properties.push_back(PropertyValue::Bool(kDefaultProperty, defaultChecked));
  properties.push_back(PropertyValue::Bool(kSaveProperty, saveChecked));
  return properties;
}

ButtonFunction FunctionForButton(const ButtonRecords& records, ScreenMode mode,
                                 HardwareButton button) {
  auto modeIndex = static_cast<std::int32_t>(mode);
  int buttonIndex = Index(button);
  // An unknown mode or button yields the zero function instead of reading outside the arrays.
  if (!IsScreenMode(modeIndex) || buttonIndex < 0 || buttonIndex >= kHardwareButtonCount) {
    return ButtonFunction{};
  }
  // Goes by the record's place and does not compare its mode field, so the records must already
  // stand in ScreenMode order.
  return records[modeIndex].functions[buttonIndex];
}

}  // namespace plx
