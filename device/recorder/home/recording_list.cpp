/*
 * Holds the rows of one folder, the alarm entries that belong to them, and the current row, sort
 * order and column widths. Filling reads the stored alarms first, matches the folder's files
 * against them, drops alarms whose recordings are gone, then sorts and selects the first row. Rows
 * and entries are separate collections joined only by case-folded name, through an index that is
 * rebuilt when it proves stale. Results reach the screen through the view, and the sort order goes
 * back to the settings.
 */
#include "recorder/home/recording_list.h"

#include <memory>
#include <string_view>
#include <unordered_set>

#include "platform/fs.h"
#include "platform/text.h"
#include "recorder/alarms/alarm_schedule.h"

namespace plx {
namespace {

// The name (folded) ends in the extension ".wav".
bool IsWaveFileName(const std::u16string& folded) {
  constexpr std::u16string_view kExtension = u".wav";
  return folded.size() >= kExtension.size() &&
         std::u16string_view(folded).substr(folded.size() - kExtension.size()) == kExtension;
}

}  // namespace

RecordingList::RecordingList(const Platform& platform, AlarmDatabase* alarms,
                             PreferencesRecord* settings, RecordingListView* view)
    : platform_(platform), alarms_(alarms), settings_(settings), view_(view) {
  widths_ = {settings->nameColumnWidth, settings->sizeColumnWidth, settings->dateColumnWidth};
}

// An unknown column, such as a bad value in the settings, falls back to the name column, which
// keeps the array accesses in range.
int RecordingList::ValidColumn(int column) {
  return column >= 0 && column < kColumnCount ? column : kNameColumn;
}

void RecordingList::FillRecordingList(const std::u16string& folder) {
  folder_ = folder;
  // The order is fixed: ListFolder matches files against these entries, and
  // DropAlarmsOfMissingFiles needs the matches it recorded.
  ReadStoredAlarms();
  rows_.clear();
  ListFolder();
  DropAlarmsOfMissingFiles();

  int column = ValidColumn(settings_->sortColumn);
  direction_[column] = settings_->sortFlag ? 1 : 0;
  SortRecordingList(column);
  // SetCurrentRow(0) returns early on an empty list and would leave the previous folder's row
  // number standing.
  if (rows_.empty()) currentRow_ = -1;  // no row is left to act on
  SetCurrentRow(0);
}

void RecordingList::ReadStoredAlarms() {
  entries_.Clear();
  if (alarms_) alarms_->ReadAll(&entries_);
  // Runs from the end so that removing an entry does not shift those still to be checked. What
  // remains are alarm records of this folder only, which is why ListFolder uses them without a
  // null check.
  for (std::size_t i = entries_.size(); i-- > 0;) {
    AlarmRecord* record = AsAlarm(entries_[i]);
    if (!record || !EqualIgnoringCase(record->folderPath, folder_)) entries_.Remove(i);
  }
}

void RecordingList::ListFolder() {
  // Only the stored alarms can belong to a file: every other entry is made here, one per
  // name, and a folder holds no two names that differ only in case. Each name is folded
  // once, for the ".WAV" test, the stored alarms and the index alike.
  std::unordered_map<std::u16string, AlarmRecord*> stored;
  entryIndex_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    AlarmRecord* record = AsAlarm(entries_[i]);
    std::u16string folded = FoldCase(record->fileName);
    // emplace keeps the first record when two stored alarms have the same folded name, here and in
    // the index.
    stored.emplace(folded, record);
    entryIndex_.emplace(std::move(folded), i);
  }
  storedPresent_.clear();

  auto append = [&](const FindData& data, std::u16string folded, bool isFolder) {
    auto entry = std::make_unique<AlarmRecord>();
    entry->fileName = data.name;
    entry->folderPath = folder_;
    entry->isFolder = isFolder;
    // A full list shows the row without an entry.
    if (entries_.Append(std::move(entry)))
      entryIndex_.emplace(std::move(folded), entries_.size() - 1);
  };

  FileSystem& fs = *platform_.fs;
  std::vector<FindData> found = fs.Find(folder_ + u"*.*");
  // An empty result is normal only when the error is file not found; any other error means the
  // folder could not be read.
  searchFailed_ = found.empty() && fs.LastError() != kErrorFileNotFound;
  rows_.reserve(found.size());
  for (const FindData& data : found) {
    std::u16string folded = FoldCase(data.name);
    auto match = stored.find(folded);
    if (data.attributes & kAttributeDirectory) {
      rows_.push_back({data.name, {}, {}, kFolderImage});
      // Marks a stored alarm with the folder's name as present. The folder still gets its own
      // entry, but the index keeps pointing at the stored one, which was put in first.
      if (match != stored.end()) storedPresent_.insert(match->second);
      append(data, std::move(folded), true);
      continue;
    }
    if (folded.find(u".wav") == std::u16string::npos) continue;  // ".WAV" in any case
    if (data.size < kSmallestRecording && IsWaveFileName(folded)) {
      // An aborted recording, with little more than its header. Deleted or not, it is not
      // listed. Files that only hold ".wav" inside their names were not made here and are
      // listed as they are.
      fs.DeleteFile(folder_ + data.name);
      continue;
    }
    rows_.push_back({data.name, SizeText(data.size), DateText(data.creationTime), kRecordingImage});
    if (match != stored.end()) {
      // The file on disk decides: a stored record that matches a file is treated as a recording
      // from here on.
      match->second->isFolder = false;
      storedPresent_.insert(match->second);
    } else {
      append(data, std::move(folded), false);
    }
  }
}

void RecordingList::DropAlarmsOfMissingFiles() {
  // A folder that could not be searched (a card pulled out) keeps its alarms until a
  // search finds the folder without the recording.
  if (searchFailed_ || !alarms_) return;
  // Collected first because the dropping is handed entries_ itself, which must not change while it
  // is being walked.
  std::vector<AlarmRecord*> gone;
  for (DatabaseRecord* entry : entries_) {
    AlarmRecord* record = AsAlarm(entry);
    if (record->ObjectId() != 0 && !record->isFolder && !storedPresent_.count(record))
      gone.push_back(record);
  }
  for (AlarmRecord* record : gone)
    DropAlarmOfMissingFile(platform_, entries_, record, *alarms_, *settings_);
  // The index holds positions, and these may have shifted.
  if (!gone.empty()) IndexEntries();
}

void RecordingList::IndexEntries() {
  entryIndex_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (AlarmRecord* record = AsAlarm(entries_[i]))
      entryIndex_.emplace(FoldCase(record->fileName), i);
}

AlarmRecord* RecordingList::EntryForName(const std::u16string& name) {
  std::u16string key = FoldCase(name);
  // The first try trusts the index but checks that the record found still has the name; otherwise
  // the index is rebuilt and tried once more. After a rename from a.wav to b.wav, looking up b.wav
  // misses, rebuilds and then succeeds. A name with no entry costs one rebuild per lookup.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto found = entryIndex_.find(key);
    if (found != entryIndex_.end()) {
      AlarmRecord* record = AsAlarm(entries_.at(found->second));
      if (record && FoldCase(record->fileName) == key) return record;
    }
    // Entries were taken out or renamed since the index was made.
    if (attempt == 0) IndexEntries();
  }
  return nullptr;
}

void RecordingList::SortRecordingList(int column) {
  column = ValidColumn(column);
  int direction = direction_[column];
  rows_ = SortRows(std::move(rows_), column, direction);
  sortColumn_ = column;
  // The order is written into the settings record on every sort, so the next fill starts with the
  // same column and direction.
  settings_->sortColumn = column;
  settings_->sortFlag = direction != 0;
  view_->RowsChanged();
}

void RecordingList::HeaderClicked(int column) {
  column = ValidColumn(column);
  // Each column has its own direction, so a click on another column flips that column's last
  // direction rather than starting afresh.
  direction_[column] = 1 - direction_[column];
  SortRecordingList(column);
  SetCurrentRow(0);
}

void RecordingList::SetCurrentRow(int row) {
  // Cleared before the range check, so even a refused row ends the effect of the user's scrolling.
  userScrolled_ = false;
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  currentRow_ = row;
  view_->RedrawAll();
  view_->ShowCurrentRow(row);
  view_->Focus();
}

void RecordingList::MoveCurrentRowUp() {
  userScrolled_ = false;
  if (rows_.empty() || currentRow_ <= 0) return;
  int old = currentRow_--;
  view_->RedrawRow(old);
  view_->RedrawRow(currentRow_);
  view_->ShowCurrentRow(currentRow_);
}

void RecordingList::MoveCurrentRowDown() {
  userScrolled_ = false;
  if (rows_.empty() || currentRow_ >= static_cast<int>(rows_.size()) - 1) return;
  int old = currentRow_++;
  // With no current row, currentRow_ is -1: the step leads to row 0 and there is no old row to
  // redraw.
  if (old >= 0) view_->RedrawRow(old);
  view_->RedrawRow(currentRow_);
  view_->ShowCurrentRow(currentRow_);
}

AlarmRecord* RecordingList::CurrentEntry() {
  if (currentRow_ < 0 || currentRow_ >= static_cast<int>(rows_.size())) return nullptr;
  return EntryForName(rows_[currentRow_].name);
}

std::u16string RecordingList::SelectedName() const {
  if (currentRow_ < 0 || currentRow_ >= static_cast<int>(rows_.size())) return {};
  return rows_[currentRow_].name;
}

RowLook RecordingList::DrawRow(int row) {
  RowLook look;
  if (row < 0 || row >= static_cast<int>(rows_.size())) return look;
  // Painting any valid row while none is current makes row 0 the current one.
  if (currentRow_ < 0) currentRow_ = 0;
  bool highlighted = row == currentRow_;
  look.background = highlighted ? kHighlightBackground : kWhite;
  look.text = kBlack;
  look.image = rows_[row].image;
  if (const AlarmRecord* entry = EntryForName(rows_[row].name)) {
    look.image = entry->isFolder ? kFolderImage : kRecordingImage;
    if (entry->alarmTime != 0) {
      FileTime now = platform_.clock->LocalFileTime();
      // An alarm due at this very moment still counts as pending.
      look.text = now <= entry->alarmTime ? kAlarmPendingColor : kAlarmPassedColor;
    }
  }
  // Only plain black text turns white on the highlight; the alarm colours stay, so an alarm can be
  // told on the current row too.
  if (highlighted && look.text == kBlack) look.text = kWhite;
  return look;
}

NavPad RecordingList::OnKeyDown(ListKey key) {
  // Enter is answered before the armed test, so it works on each key-down and does not use up the
  // arming.
  if (key == ListKey::kEnter) return NavPad::kCenter;
  if (key == ListKey::kOther || !keyArmed_) return NavPad::kNone;
  // One arrow step per key press: repeated key-downs while the key is held give kNone until
  // OnKeyUp arms it again.
  keyArmed_ = false;
  switch (key) {
    case ListKey::kLeft:
      return NavPad::kLeft;
    case ListKey::kUp:
      return NavPad::kUp;
    case ListKey::kRight:
      return NavPad::kRight;
    default:
      return NavPad::kDown;
  }
}

void RecordingList::OnKeyUp() { keyArmed_ = true; }

void RecordingList::OnUserScrolled() { userScrolled_ = true; }

void RecordingList::OnFocusChanged() {
  userScrolled_ = false;
  view_->RedrawAll();
}

int RecordingList::ColumnWidth(int column) const { return widths_[ValidColumn(column)]; }

void RecordingList::SetColumnWidth(int column, int width) {
  // An unknown column or a negative width is ignored, not turned into the name column as
  // ColumnWidth does.
  if (column >= 0 && column < kColumnCount && width >= 0) widths_[column] = width;
}

// Width changes stay in this object until this is called; only then do they reach the settings
// record.
void RecordingList::StoreColumnWidths() {
  settings_->nameColumnWidth = widths_[kNameColumn];
  settings_->sizeColumnWidth = widths_[kSizeColumn];
  settings_->dateColumnWidth = widths_[kDateColumn];
}

int RecordingList::SortMark(int column) const {
  // Gives -1 for columns the list is not sorted by, otherwise the direction, 0 or 1, which the
  // view turns into an arrow.
  return column == sortColumn_ ? direction_[column] : -1;
}

}  // namespace plx
