// Sorting the recording list by a column: folders and files are ordered apart, each with
// the exchange procedure (recording_list_order.h), and placed one group after the other.
//
//   column     files' key                      folders          first
//   0 Name     the name by code, exact case    by name, same    D 0: folders, D 1: files
//   1 Size     the kilobytes of the Size text  by name, D       D 0: files, D 1: folders
//   2 Date     year, month, day of Date text   by name, D       D 0: files, D 1: folders
//
// D 0 is ascending, D 1 descending.
#pragma once

#include <vector>

#include "recorder/home/recording_list_row.h"

namespace plx {

inline constexpr int kNameColumn = 0;
inline constexpr int kSizeColumn = 1;
inline constexpr int kDateColumn = 2;
inline constexpr int kColumnCount = 3;

// rows in their new order; column is one of the three, direction 0 or 1.
std::vector<RecordingRow> SortRows(std::vector<RecordingRow> rows, int column, int direction);

}  // namespace plx
