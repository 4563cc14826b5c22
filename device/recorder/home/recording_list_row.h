// One row of the recording list: its three texts and its image. A row with an empty Size
// text is a folder.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system.h"

namespace plx {

inline constexpr int kRecordingImage = 0;
inline constexpr int kFolderImage = 1;

struct RecordingRow {
  std::u16string name;
  std::u16string sizeText;  // "153 Kb"; empty for a folder
  std::u16string dateText;  // "03/05/2009"; empty for a folder
  int image = kRecordingImage;

  bool IsFolder() const { return sizeText.empty(); }
  bool operator==(const RecordingRow&) const = default;
};

// The Size text of a file of bytes: whole kilobytes (rounded down) and " Kb".
std::u16string SizeText(std::uint64_t bytes);
// The Date text of a (local) file time: two-digit month, "/", two-digit day, "/", year.
std::u16string DateText(FileTime time);
// The number at the start of a Size text (its leading decimal digits); 0 when none.
std::uint64_t SizeTextKilobytes(const std::u16string& sizeText);
// Year, month and day of a Date text (characters 7-10, 1-2 and 4-5) as one number,
// yyyymmdd; a character that is not a digit counts as 0.
std::uint32_t DateTextKey(const std::u16string& dateText);

}  // namespace plx
