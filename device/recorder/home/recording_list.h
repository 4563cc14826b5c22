// The home screen's recording list (control 1073) as logic: its rows and their entries,
// filling from a folder, sorting by column, the colours of a row by its alarm, the current
// row and its moves, and the keys the list itself acts on. A list-view control shows it
// through RecordingListView.
//
// Entries are the AlarmRecords of the folder shown, one per row: the stored alarms of the
// folder and a new record for every other file and folder. The alarm screens and the
// store's change messages change them in place; rows are linked to them by name, compared
// ignoring case.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/alarm_database.h"
#include "common/alarm_record.h"
#include "common/preferences_record.h"
#include "platform/context.h"
#include "recorder/home/recording_list_row.h"
#include "recorder/home/recording_list_sort.h"

namespace plx {

inline constexpr int kRecordingListId = 1073;
inline constexpr char16_t kNameColumnTitle[] = u"Name";
inline constexpr char16_t kSizeColumnTitle[] = u"Size";
inline constexpr char16_t kDateColumnTitle[] = u"Date";
// Recordings below this size (aborted ones with little more than a header) are deleted
// when their folder is listed. Only names whose extension is ".wav", in any case, are
// recordings: "notes.wav.txt" is listed, never deleted.
inline constexpr std::uint64_t kSmallestRecording = 1024;

struct ListColor {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const ListColor&) const = default;
};
inline constexpr ListColor kHighlightBackground{0, 0, 200};
inline constexpr ListColor kWhite{255, 255, 255};
inline constexpr ListColor kBlack{0, 0, 0};
inline constexpr ListColor kAlarmPendingColor{255, 0, 0};
inline constexpr ListColor kAlarmPassedColor{99, 186, 255};

// How a row is drawn.
struct RowLook {
  ListColor background;
  ListColor text;
  int image = kRecordingImage;
};

// What the list asks of the control that shows it. User-interface thread.
class RecordingListView {
 public:
  virtual ~RecordingListView() = default;
  // The rows, the sort marks or the column widths changed: show them anew.
  virtual void RowsChanged() = 0;
  virtual void RedrawAll() = 0;
  virtual void RedrawRow(int row) = 0;
  // row is current: the platform's selection mark, its selected and focused states, and
  // scrolled into view (partly visible is enough) unless the user scrolled the list.
  virtual void ShowCurrentRow(int row) = 0;
  virtual void Focus() = 0;
};

// Keys that reach the list, and the navigation-pad position each runs.
enum class ListKey { kEnter, kLeft, kUp, kRight, kDown, kOther };
enum class NavPad { kNone, kCenter, kLeft, kUp, kRight, kDown };

class RecordingList {
 public:
  // alarms is the open "AudioAlarms"; settings holds the sort column and direction and
  // the column widths. All outlive the list.
  RecordingList(const Platform& platform, AlarmDatabase* alarms, PreferencesRecord* settings,
                RecordingListView* view);

  // Rebuilds entries and rows for folder (ending in a backslash), sorts them by the
  // stored column and direction and makes row 0 current.
  void FillRecordingList(const std::u16string& folder);
  // Sorts by column with that column's direction flag, and stores both in the settings.
  void SortRecordingList(int column);
  // Turns the column's direction, sorts by it and makes row 0 current.
  void HeaderClicked(int column);

  // Makes row current (a row that is not there changes nothing) and gives the list the
  // focus.
  void SetCurrentRow(int row);
  // "Scroll Up" and "Scroll Down": one row, no wrap-around.
  void MoveCurrentRowUp();
  void MoveCurrentRowDown();
  // The entry of the current row; null when there is no current row or it has no entry.
  AlarmRecord* CurrentEntry();
  // The name of the current row; empty when there is none.
  std::u16string SelectedName() const;

  // The first entry whose file name equals name ignoring case, or null.
  AlarmRecord* EntryForName(const std::u16string& name);
  // How row is drawn now (the clock tells pending from passed alarms). The first row
  // drawn becomes current when none is.
  RowLook DrawRow(int row);

  // A key pressed on the list: the position whose function is to run. An arrow acts once
  // per press: it clears keyArmed, and a release sets it again. Enter always acts.
  NavPad OnKeyDown(ListKey key);
  void OnKeyUp();
  // The user moved the scroll bar; the list gained or lost the focus.
  void OnUserScrolled();
  void OnFocusChanged();

  // Column widths: from the settings at first, as the user drags them, and back into
  // the settings when the program is closed with OK.
  int ColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);
  void StoreColumnWidths();
  // The header image of column: the direction of the sort by it (0 or 1), -1 for none.
  int SortMark(int column) const;
  int DirectionFlag(int column) const { return direction_[column]; }

  const std::vector<RecordingRow>& rows() const { return rows_; }
  RecordList& entries() { return entries_; }
  const std::u16string& folder() const { return folder_; }
  int currentRow() const { return currentRow_; }
  bool keyArmed() const { return keyArmed_; }
  bool userScrolled() const { return userScrolled_; }

 private:
  void ReadStoredAlarms();
  void ListFolder();
  void DropAlarmsOfMissingFiles();
  void IndexEntries();
  static int ValidColumn(int column);

  const Platform& platform_;
  AlarmDatabase* alarms_;
  PreferencesRecord* settings_;
  RecordingListView* view_;

  std::u16string folder_;
  std::vector<RecordingRow> rows_;
  RecordList entries_;
  // Folded file name -> index of the first entry of that name; checked at each use.
  std::unordered_map<std::u16string, std::size_t> entryIndex_;
  std::unordered_set<const AlarmRecord*> storedPresent_;  // stored alarms whose name is listed
  bool searchFailed_ = false;

  std::array<int, kColumnCount> direction_{1, 1, 1};
  std::array<int, kColumnCount> widths_{};
  int sortColumn_ = -1;
  int currentRow_ = -1;
  bool userScrolled_ = false;
  bool keyArmed_ = true;
};

}  // namespace plx
