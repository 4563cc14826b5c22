#include "recorder/shell/button_assignments.h"

namespace plx {
namespace {

constexpr std::uint16_t kModeProperty = 12;
constexpr std::uint16_t kUserDefinedProperty = 13;
constexpr std::uint16_t kDefaultProperty = 14;
constexpr std::uint16_t kSaveProperty = 15;

std::uint16_t StoredType(std::size_t position) {
  return position <= kModeProperty ? kPropInt32 : kPropBool;
}

}  // namespace

std::vector<PropertyValue> ButtonAssignmentsToProperties(const ButtonAssignments& record) {
  std::vector<PropertyValue> properties;
  properties.reserve(kButtonSetupPropertyCount);
  for (std::size_t i = 0; i < kStoredButtonOrder.size(); ++i) {
    auto function = static_cast<std::int32_t>(record.functions[Index(kStoredButtonOrder[i])]);
    properties.push_back(PropertyValue::Int32(static_cast<std::uint16_t>(i), function));
  }
  properties.push_back(PropertyValue::Int32(kModeProperty, record.mode));
  properties.push_back(PropertyValue::Bool(kUserDefinedProperty, record.userDefinedChecked));
  properties.push_back(PropertyValue::Bool(kDefaultProperty, record.defaultChecked));
  properties.push_back(PropertyValue::Bool(kSaveProperty, record.saveChecked));
  return properties;
}

bool ButtonAssignmentsFromProperties(const std::vector<PropertyValue>& properties,
                                     ButtonAssignments* record) {
  if (properties.size() < kButtonSetupPropertyCount) return false;
  for (std::size_t i = 0; i < kButtonSetupPropertyCount; ++i) {
    if (properties[i].type() != StoredType(i)) return false;
  }
  for (std::size_t i = 0; i < kStoredButtonOrder.size(); ++i) {
    record->functions[Index(kStoredButtonOrder[i])] =
        static_cast<ButtonFunction>(static_cast<std::int32_t>(properties[i].number));
  }
  record->mode = static_cast<std::int32_t>(properties[kModeProperty].number);
  record->userDefinedChecked = properties[kUserDefinedProperty].number != 0;
  record->defaultChecked = properties[kDefaultProperty].number != 0;
  record->saveChecked = properties[kSaveProperty].number != 0;
  return true;
}

ButtonFunction FunctionForButton(const ButtonRecords& records, ScreenMode mode,
                                 HardwareButton button) {
  auto modeIndex = static_cast<std::int32_t>(mode);
  int buttonIndex = Index(button);
  if (!IsScreenMode(modeIndex) || buttonIndex < 0 || buttonIndex >= kHardwareButtonCount) {
    return ButtonFunction{};
  }
  return records[modeIndex].functions[buttonIndex];
}

}  // namespace plx
