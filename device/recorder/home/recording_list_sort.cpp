/*
 * Splits the rows into folders and files, has ExchangeOrder work out each group's order as
 * indices, and moves the rows into one result, group after group. The groups hold pointers into
 * the rows parameter, which must therefore keep its size until the last row is moved out.
 */
#include "recorder/home/recording_list_sort.h"

#include "recorder/home/recording_list_order.h"

namespace plx {
namespace {

// group in the procedure's order, with before(a, b) on the group's indices.
template <typename Before>
void AppendOrdered(const std::vector<RecordingRow*>& group, Before before,
                   std::vector<RecordingRow>* out) {
  for (std::size_t index : ExchangeOrder(group.size(), before)) {
    // Moving empties the source row, which is harmless because the whole order is computed before
    // the loop starts and names each index once.
    RecordingRow row = std::move(*group[index]);
    row.image = row.IsFolder() ? kFolderImage : kRecordingImage;
    out->push_back(std::move(row));
  }
}

}  // namespace

std::vector<RecordingRow> SortRows(std::vector<RecordingRow> rows, int column, int direction) {
  std::vector<RecordingRow*> folders;
  std::vector<RecordingRow*> files;
  for (RecordingRow& row : rows) (row.IsFolder() ? folders : files).push_back(&row);
  bool descending = direction != 0;

  // Numeric keys are read once per row, not at every comparison.
  std::vector<std::uint64_t> keys(files.size());
  for (std::size_t i = 0; i < files.size(); ++i)
    keys[i] = column == kSizeColumn   ? SizeTextKilobytes(files[i]->sizeText)
              : column == kDateColumn ? DateTextKey(files[i]->dateText)
                                      : 0;
  auto fileBefore = [&](std::size_t a, std::size_t b) {
    if (column == kNameColumn)
      return descending ? files[b]->name < files[a]->name : files[a]->name < files[b]->name;
    // Descending swaps the operands instead of negating the result, so equal keys stay unordered
    // both ways, as a strict order requires. Files of 1100 and 1900 bytes both read "1 Kb" and
    // tie.
    return descending ? keys[b] < keys[a] : keys[a] < keys[b];
  };
  auto folderBefore = [&](std::size_t a, std::size_t b) {
    return descending ? folders[b]->name < folders[a]->name : folders[a]->name < folders[b]->name;
  };

  bool foldersFirst = column == kNameColumn ? !descending : descending;
  std::vector<RecordingRow> sorted;
  sorted.reserve(rows.size());
  if (foldersFirst) AppendOrdered(folders, folderBefore, &sorted);
  AppendOrdered(files, fileBefore, &sorted);
  if (!foldersFirst) AppendOrdered(folders, folderBefore, &sorted);
  return sorted;
}

}  // namespace plx
