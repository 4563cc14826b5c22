/*
 * Checks how a button record becomes a flat list of sixteen typed properties and is read back, and
 * how one button's function is looked up among the records of the modes. DistinctRecord feeds the
 * layout tests: ToProperties writes it, a test pins or damages positions in the list, and
 * FromProperties reads the result into another record. Reading goes by position. A list whose
 * functions or mode are missing or mistyped leaves the record unset, while a bad flag costs just
 * that flag.
 */
#include "recorder/shell/button_assignments.h"

#include <gtest/gtest.h>

namespace plx {
namespace {

using F = ButtonFunction;
using B = HardwareButton;

// A record whose every field differs, so a field stored in the wrong place shows.
ButtonAssignments DistinctRecord() {
  ButtonAssignments record;
  for (int i = 0; i < kHardwareButtonCount; ++i) {
    // The values run up from 33100, so the side button, at index 11, holds 33111.
    record.functions[i] = static_cast<F>(33100 + i);  // indexed by HardwareButton
  }
  record.mode = 3;
  record.userDefinedChecked = true;
  record.defaultChecked = false;
  record.saveChecked = true;
  return record;
}

TEST(ButtonSetupLayout, HasSixteenPropertiesInStoredOrder) {
  std::vector<PropertyValue> properties = DistinctRecord().ToProperties();
  ASSERT_EQ(properties.size(), 16u);
  for (std::size_t i = 0; i < properties.size(); ++i) {
    // The id keeps the position in its high 16 bits and the type in its low 16. Functions and mode
    // (0 to 12) have type 3 and the flags type 11, so property 13 has the id 13 * 65536 + 11 =
    // 851979.
    std::uint32_t type = i <= 12 ? 3 : 11;
    EXPECT_EQ(properties[i].id, i * 65536 + type) << "property " << i;
  }
  struct Pinned {
    std::size_t property;
    B button;
  };
  // Center comes before Down, unlike the screen's order.
  const Pinned pinned[] = {{0, B::LeftNavPad},   {1, B::RightNavPad}, {2, B::UpNavPad},
                           {3, B::CenterNavPad}, {4, B::DownNavPad},  {5, B::UpperLeft},
                           {6, B::UpperRight},   {7, B::Button1},     {10, B::Button4},
                           {11, B::SideButton}};
  for (const Pinned& p : pinned) {
    // The record holds 33100 plus the button's index, so two swapped positions show up as swapped
    // numbers.
    EXPECT_EQ(properties[p.property].number, 33100 + Index(p.button)) << "property " << p.property;
  }
  EXPECT_EQ(properties[12].number, 3);
  EXPECT_EQ(properties[13].number, 1);  // userDefinedChecked
  EXPECT_EQ(properties[14].number, 0);  // defaultChecked
  EXPECT_EQ(properties[15].number, 1);  // saveChecked
}

TEST(ButtonSetupLayout, ReadsBackWhatItWrites) {
  ButtonAssignments original = DistinctRecord();
  ButtonAssignments read;
  // The object id is not among the properties: 41 goes in as an argument of its own and comes back
  // from ObjectId().
  read.FromProperties(original.ToProperties(), 41);
  EXPECT_EQ(read.ObjectId(), 41u);
  EXPECT_EQ(read.functions, original.functions);
  EXPECT_EQ(read.mode, original.mode);
  EXPECT_EQ(read.userDefinedChecked, original.userDefinedChecked);
  EXPECT_EQ(read.defaultChecked, original.defaultChecked);
  EXPECT_EQ(read.saveChecked, original.saveChecked);
}

TEST(ButtonSetupLayout, ReadsByPositionNotById) {
  std::vector<PropertyValue> properties = DistinctRecord().ToProperties();
  // The fourth property fills Center Nav Pad whatever number it carries.
  properties[3] = PropertyValue::Int32(40, 33031);
  ButtonAssignments read;
  read.FromProperties(properties, 1);
  EXPECT_EQ(read.functions[Index(B::CenterNavPad)], F::Record);
}

TEST(ButtonSetupLayout, RecordWithoutFunctionsAndModeBelongsToNoMode) {
  std::vector<PropertyValue> full = DistinctRecord().ToProperties();
  // Twelve properties hold just the functions; the mode at position 12 is cut off.
  std::vector<PropertyValue> shortRecord(full.begin(), full.begin() + 12);
  std::vector<PropertyValue> stringMode = full;
  // A string is not converted to a number, even when it spells a valid mode.
  stringMode[12] = PropertyValue::String(12, u"1");
  std::vector<PropertyValue> boolFunction = full;
  boolFunction[4] = PropertyValue::Bool(4, true);
  for (const auto& properties :
       {std::vector<PropertyValue>{}, shortRecord, stringMode, boolFunction}) {
    // The record starts filled, so the checks below prove that FromProperties clears old values
    // instead of leaving them. defaultChecked is already false in it and could not show this.
    ButtonAssignments read = DistinctRecord();
    read.FromProperties(properties, 5);
    EXPECT_EQ(read.mode, kUnsetAssignmentMode) << properties.size();
    EXPECT_EQ(static_cast<int>(read.functions[0]), 0);
    EXPECT_FALSE(read.userDefinedChecked || read.saveChecked);
    EXPECT_EQ(read.ObjectId(), 5u);
  }
}

TEST(ButtonSetupLayout, MissingOrMistypedFlagsReadAsFalse) {
  std::vector<PropertyValue> properties = DistinctRecord().ToProperties();
  properties[13] = PropertyValue::Int32(13, 1);  // userDefinedChecked of another type
  // The list now has 15 entries. Functions and mode are intact, so they must still be read
  // although two flags cannot be.
  properties.pop_back();                         // no saveChecked
  ButtonAssignments read;
  read.FromProperties(properties, 5);
  EXPECT_EQ(read.mode, 3);
  EXPECT_EQ(read.functions[Index(B::SideButton)], static_cast<F>(33111));
  EXPECT_FALSE(read.userDefinedChecked);
  EXPECT_FALSE(read.saveChecked);
}

TEST(ButtonAssignments, FreshRecordIsUnset) {
  ButtonAssignments record;
  EXPECT_EQ(record.ObjectId(), 0u);
  EXPECT_EQ(record.mode, 9999);
  for (F function : record.functions) EXPECT_EQ(static_cast<int>(function), 0);
  EXPECT_FALSE(record.defaultChecked || record.userDefinedChecked || record.saveChecked);
}

TEST(FunctionForButton, ReadsTheModesRecord) {
  ButtonRecords records;
  records[2].functions[Index(B::SideButton)] = F::Stop;
  records[1].functions[Index(B::SideButton)] = F::Record;
  // The mode's number is the index of its record: Idle reads records[1] and Record reads
  // records[2]. Mode 7 has no record and must give 0.
  EXPECT_EQ(FunctionForButton(records, ScreenMode::Record, B::SideButton), F::Stop);
  EXPECT_EQ(FunctionForButton(records, ScreenMode::Idle, B::SideButton), F::Record);
  EXPECT_EQ(static_cast<int>(FunctionForButton(records, static_cast<ScreenMode>(7), B::Button1)),
            0);
}

}  // namespace
}  // namespace plx
