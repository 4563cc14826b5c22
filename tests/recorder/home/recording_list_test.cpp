// The recording list on a device folder: which files are listed, deleted and how they
// read, the alarm entries kept in step with the folder, header clicks, colours by alarm
// state, the current row and the keys.
#include "recorder/home/recording_list.h"

#include <gtest/gtest.h>

#include <map>

#include "common/alarm_database.h"
#include "fake_clock.h"
#include "faulty_file_system.h"
#include "moments.h"
#include "platform/notify.h"
#include "platform/store.h"
#include "storage_test_device.h"

namespace plx {
namespace {

using hometest::TestDevice;

// Puts real files into a device folder, stores alarms beside them, fills the list and compares its
// rows, its alarm entries, the database and the files left on the host. The fixture owns the list
// and everything it works with, so a test can change the settings, the clock or the reported file
// attributes and then fill again. Files and alarms have to be in place before the fill, since the
// list takes up the folder at that moment. Unless a test changes the settings, rows come out by
// name, descending, with folders last.
constexpr char16_t kFolder[] = u"\\Parlivox Pers\\Record\\";

// Counts what the list asks of its control.
class FakeListView : public RecordingListView {
 public:
  void RowsChanged() override { ++rowsChanged; }
  void RedrawAll() override { ++redrawAll; }
  void RedrawRow(int row) override { redrawn.push_back(row); }
  void ShowCurrentRow(int row) override { shown = row; }
  void Focus() override { ++focused; }

  int rowsChanged = 0;
  int redrawAll = 0;
  std::vector<int> redrawn;
  // -1 stands for no row shown yet, since 0 is a real row.
  int shown = -1;
  int focused = 0;
};

// Passes the file system through but gives chosen files the size or creation time a test
// cannot make on the host.
class ChangedAttributes : public testing::FaultyFileSystem {
 public:
  using FaultyFileSystem::FaultyFileSystem;
  // Changes only what the search reports; the file on the host keeps its real bytes and times.
  // Names are looked up exactly as found, case included, and a file without an entry passes
  // through unchanged.
  std::vector<FindData> Find(const std::u16string& pattern) override {
    std::vector<FindData> found = FaultyFileSystem::Find(pattern);
    for (FindData& data : found) {
      if (auto size = sizes.find(N(data.name)); size != sizes.end()) data.size = size->second;
      if (auto time = created.find(N(data.name)); time != created.end())
        data.creationTime = time->second;
    }
    return found;
  }
  std::map<std::string, std::uint64_t> sizes;
  std::map<std::string, FileTime> created;
};

SystemTime Date(int year, int month, int day, int hour = 12) {
  return testing::Moment(year, month, day, hour, 0);
}

// Members are built in the order they are declared and destroyed in reverse. The device therefore
// comes first, and the list, which is handed pointers to the alarms, settings and view, comes last
// and goes before them.
class RecordingListTest : public ::testing::Test {
 protected:
  RecordingListTest() {
    store_ = OpenObjectStore(device_.paths().objectStore, nullptr, nullptr);
    notifications_ = OpenNotifications(device_.paths().objectStore);
    // The platform gets the test's file system, store, notifications and clock before the alarm
    // database is opened further down, so that the opening already finds them in place.
    Platform& platform = device_.platform();
    platform.fs = fs_;
    platform.store = *store_;
    platform.notifications = *notifications_;
    platform.clock = clock_;
    // An EXPECT because GoogleTest's ASSERT macros return from the function, which a constructor
    // does not allow.
    EXPECT_TRUE(alarms_.Open(true, 0));
  }

  // A recording of size bytes in the shown folder.
  void MakeRecording(const std::string& name, std::size_t size) {
    TestDevice::MakeFile(Host(name), size);
  }
  // Host spelling of the folder that kFolder names on the device; the two have to stay in step.
  // The name may contain a subfolder, and an empty name gives the folder itself.
  std::string Host(const std::string& name) const {
    return device_.Internal("Parlivox Pers/Record/" + name);
  }
  // A stored alarm.
  void StoreAlarm(const std::u16string& name, FileTime time,
                  const std::u16string& folder = kFolder) {
    AlarmRecord record;
    record.fileName = name;
    record.folderPath = folder;
    record.alarmTime = time;
    record.pending = true;
    // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(alarms_.Write(&record));
  }
  // Reads the database itself and not the list's entries, and takes in other folders too, so a
  // test can tell a dropped alarm from one that was merely not shown.
  std::vector<std::string> StoredNames() {
    RecordList all;
    alarms_.ReadAll(&all);
    std::vector<std::string> names;
    for (DatabaseRecord* record : all) names.push_back(N(AsAlarm(record)->fileName));
    return names;
  }
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (const RecordingRow& row : list_.rows()) names.push_back(N(row.name));
    return names;
  }
  // A name that is not listed gives the number of rows, one past the last valid index, so callers
  // compare the result with rows().size() before using it. The match is exact, case included.
  int RowOf(const std::string& name) const {
    auto names = RowNames();
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  }
  void Fill() { list_.FillRecordingList(kFolder); }

  TestDevice device_;
  ChangedAttributes fs_{&device_.fs()};
  std::unique_ptr<ObjectStore> store_;
  std::unique_ptr<Notifications> notifications_;
  // Nine in the morning on 14 March 2009; the alarm times in the tests are chosen around this
  // moment.
  testing::FakeClock clock_{Date(2009, 3, 14, 9)};
  AlarmDatabase alarms_{device_.platform()};
  // Shared with the list by pointer: a fill reads the sort column and direction from here, and a
  // header click writes them back.
  PreferencesRecord settings_;
  FakeListView view_;
  RecordingList list_{device_.platform(), &alarms_, &settings_, &view_};
};

TEST_F(RecordingListTest, ListsWaveFilesAndFoldersWithTheirOwnCase) {
  MakeRecording("a.WAV", 2048);
  MakeRecording("b.wav", 3072);
  MakeRecording("c.txt", 100);
  MakeRecording("notes.wav.bak", 4096);
  MakeRecording("memo.WA", 4096);
  // This file is there to bring the folder X into being; it is not listed itself, since a fill
  // does not descend into subfolders.
  MakeRecording("X/inside.wav", 4096);
  Fill();
  // Name, descending: files, then folders.
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"notes.wav.bak", "b.wav", "a.WAV", "X"}));
  EXPECT_EQ(list_.rows()[3].image, kFolderImage);
  EXPECT_EQ(list_.rows()[3].sizeText, u"");
  EXPECT_EQ(list_.rows()[1].sizeText, u"3 Kb");
  EXPECT_TRUE(TestDevice::Exists(Host("c.txt"))) << "only recordings are ever deleted";
  // Four entries for four rows: the folder has one as well as the three files.
  EXPECT_EQ(list_.entries().size(), 4u);
}

// The limit is exactly 1024 bytes: 1023 is deleted and 1024 is kept. Upper and mixed case
// extensions count as recordings too. Sizes are shown rounded down, so 2047 bytes read 1 Kb and a
// listed file under 1024 bytes reads 0 Kb.
TEST_F(RecordingListTest, RecordingsBelowOneKilobyteAreDeletedAndNothingElse) {
  struct {
    const char* name;
    std::size_t size;
    bool kept;             // still in the folder after the listing
    const char* sizeText;  // null: not listed
  } cases[] = {
      {"aborted.wav", 600, false, nullptr},
      {"almost.wav", 1023, false, nullptr},
      {"x.wav", 600, false, nullptr},
      {"SHOUT.WAV", 600, false, nullptr},
      {"mixed.Wav", 10, false, nullptr},
      {"one.wav", 1024, true, "1 Kb"},
      {"nearly two.wav", 2047, true, "1 Kb"},
      {"big.wav", 157000, true, "153 Kb"},
      // ".wav" inside a name lists the file, but only a ".wav" extension makes a
      // recording that may be deleted for its size.
      {"notes.wav.txt", 100, true, "0 Kb"},
      {"my.wavelet.doc", 0, true, "0 Kb"},
      {"x.wav.bak", 600, true, "0 Kb"},
      {"memo.wavx", 1023, true, "0 Kb"},
  };
  for (const auto& c : cases) MakeRecording(c.name, c.size);
  Fill();
  for (const auto& c : cases) {
    EXPECT_EQ(TestDevice::Exists(Host(c.name)), c.kept) << c.name;
    int row = RowOf(c.name);
    const bool listed = c.sizeText != nullptr;
    // An ASSERT, because the row is used as an index below and RowOf gives one past the end for a
    // file that is not listed.
    ASSERT_EQ(row < static_cast<int>(list_.rows().size()), listed) << c.name;
    if (listed) {
      EXPECT_EQ(N(list_.rows()[row].sizeText), c.sizeText) << c.name;
    }
  }
}

TEST_F(RecordingListTest, SmallRecordingThatCannotBeDeletedIsStillNotListed) {
  MakeRecording("locked.wav", 600);
  MakeRecording("fine.wav", 2048);
  // Leaves the file read-only, which makes the delete fail. The small recording then has to stay
  // in the folder and still be absent from the rows.
  std::filesystem::permissions(Host("locked.wav"), std::filesystem::perms::owner_read);
  Fill();
  EXPECT_TRUE(TestDevice::Exists(Host("locked.wav")));
  EXPECT_EQ(RowNames(), std::vector<std::string>{"fine.wav"});
}

TEST_F(RecordingListTest, ARecordingAnotherRecorderIsMakingIsNotDeleted) {
  // Its first second: the header is on the storage, the audio still on its way.
  std::filesystem::create_directories(Host(""));
  // The handle stays open across the fill. With 44 bytes the file is far below the 1024 limit, so
  // its size alone would have it deleted; being open is what keeps it.
  auto recording = device_.fs().Open(std::u16string(kFolder) + u"live.wav", OpenMode::kCreateNew);
  ASSERT_TRUE(recording);
  ASSERT_EQ(recording->Write(std::string(44, 'h').data(), 44), 44u);
  Fill();
  EXPECT_TRUE(TestDevice::Exists(Host("live.wav")));
  EXPECT_TRUE(list_.rows().empty());
  // Closed only after the checks, so the recording counts as in progress during the whole fill.
  recording->Close();
}

TEST_F(RecordingListTest, SizeAndDateComeFromTheWholeSizeAndTheCreationTime) {
  MakeRecording("huge.wav", 2048);
  MakeRecording("old.wav", 2048);
  // The size is 4294967896 bytes, which is 4194304 Kb rounded down. Cut to 32 bits it would be
  // 600, and the recording would be deleted as too small.
  fs_.sizes["huge.wav"] = (std::uint64_t{1} << 32) + 600;  // small in its low 32 bits
  // At 23:00 even one hour added by a time zone conversion would move the shown date to 6 March.
  fs_.created["old.wav"] = SystemTimeToFileTime(Date(2009, 3, 5, 23));
  Fill();
  EXPECT_TRUE(TestDevice::Exists(Host("huge.wav")));
  ASSERT_EQ(RowNames(), (std::vector<std::string>{"old.wav", "huge.wav"}));
  EXPECT_EQ(list_.rows()[1].sizeText, u"4194304 Kb");
  EXPECT_EQ(list_.rows()[0].dateText, u"03/05/2009");
}

TEST_F(RecordingListTest, NamesWithBlanksDotsAndOtherLettersMatchTheirAlarms) {
  const char* names[] = {"Réunion été.wav", "two  blanks.WAV", "v1.2.final.wav",
                         "ABCDEFGHIJKLMNOP.wav", "Ωμέγα.wav"};
  for (const char* name : names) MakeRecording(name, 2048);
  // Stored under other cases and a folder written in another case.
  StoreAlarm(u"RÉUNION ÉTÉ.WAV", SystemTimeToFileTime(Date(2009, 3, 15)),
             u"\\parlivox pers\\RECORD\\");
  StoreAlarm(u"ΩΜΈΓΑ.WAV", SystemTimeToFileTime(Date(2009, 3, 15)));
  Fill();
  EXPECT_EQ(list_.rows().size(), 5u);
  // A stored alarm that failed to match its file would leave an extra entry or be dropped, so five
  // entries and two stored names together show that both were matched across case.
  EXPECT_EQ(list_.entries().size(), 5u) << "the stored alarms are the files' entries";
  for (const char* name : names) ASSERT_NE(list_.EntryForName(W(name)), nullptr) << name;
  // An entry with an object id comes from the database. One with id 0 was made for a file without
  // an alarm and lives in memory only.
  EXPECT_NE(list_.EntryForName(u"réunion été.wav")->ObjectId(), 0u);
  EXPECT_NE(list_.EntryForName(u"Ωμέγα.wav")->alarmTime, 0u);
  EXPECT_EQ(list_.EntryForName(u"v1.2.final.wav")->ObjectId(), 0u);
  // Still two: filling does not write the new entries to the database.
  EXPECT_EQ(StoredNames().size(), 2u);
}

TEST_F(RecordingListTest, AlarmsOfGoneRecordingsAreDroppedAndOtherFoldersLeftAlone) {
  MakeRecording("kept.wav", 2048);
  StoreAlarm(u"kept.wav", SystemTimeToFileTime(Date(2009, 3, 15)));
  StoreAlarm(u"gone.wav", SystemTimeToFileTime(Date(2009, 3, 16)));
  // This folder is the parent of the shown one and so a leading part of its path; only an alarm of
  // exactly the shown folder may be dropped.
  StoreAlarm(u"elsewhere.wav", SystemTimeToFileTime(Date(2009, 3, 17)), u"\\Parlivox Pers\\");
  Fill();
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"kept.wav", "elsewhere.wav"}));
  ASSERT_EQ(list_.entries().size(), 1u);
  EXPECT_EQ(AsAlarm(list_.entries()[0])->fileName, u"kept.wav");
}

// A search that fails is not the same as a folder found empty: it does not show that the
// recordings are gone, so their alarms have to survive. The list itself is left empty, with row
// -1, an empty name and no entry.
TEST_F(RecordingListTest, FolderThatCannotBeSearchedKeepsItsAlarms) {
  StoreAlarm(u"on card.wav", SystemTimeToFileTime(Date(2009, 3, 15)),
             u"\\SD Card\\Parlivox Pers\\Record\\");
  list_.FillRecordingList(u"\\SD Card\\Parlivox Pers\\Record\\");
  EXPECT_TRUE(list_.rows().empty());
  EXPECT_EQ(StoredNames(), std::vector<std::string>{"on card.wav"});
  EXPECT_EQ(list_.currentRow(), -1);
  EXPECT_EQ(list_.SelectedName(), u"");
  EXPECT_EQ(list_.CurrentEntry(), nullptr);
}

TEST_F(RecordingListTest, EmptyFolderLeavesNoCurrentRow) {
  MakeRecording("a.wav", 2048);
  Fill();
  list_.MoveCurrentRowDown();
  ASSERT_EQ(list_.currentRow(), 0);
  std::filesystem::remove(Host("a.wav"));
  Fill();
  EXPECT_TRUE(list_.rows().empty());
  EXPECT_EQ(list_.currentRow(), -1);
  EXPECT_EQ(list_.SelectedName(), u"");
  // Moving in an empty list must not bring row 0 into being.
  list_.MoveCurrentRowDown();
  list_.MoveCurrentRowUp();
  EXPECT_EQ(list_.currentRow(), -1);
}

// A click on the column already sorted turns its direction, and a click on another column starts
// it ascending. The list begins with Name descending, so the first click on Name gives ascending.
TEST_F(RecordingListTest, HeaderClicksTurnTheDirectionAndMoveTheFolders) {
  MakeRecording("b.wav", 10 * 1024);
  MakeRecording("a.wav", 9 * 1024);
  MakeRecording("Zeta/x.wav", 2048);
  MakeRecording("Alpha/x.wav", 2048);
  Fill();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"b.wav", "a.wav", "Zeta", "Alpha"}));
  EXPECT_EQ(list_.SortMark(kNameColumn), 1);

  struct {
    int column;
    std::vector<std::string> names;
    int direction;
  } clicks[] = {
      {kNameColumn, {"Alpha", "Zeta", "a.wav", "b.wav"}, 0},
      {kNameColumn, {"b.wav", "a.wav", "Zeta", "Alpha"}, 1},
      {kSizeColumn, {"a.wav", "b.wav", "Alpha", "Zeta"}, 0},
      {kSizeColumn, {"Zeta", "Alpha", "b.wav", "a.wav"}, 1},
  };
  for (const auto& click : clicks) {
    // Moves off the top row first, so that the check for row 0 shows that the click itself resets
    // the current row.
    list_.MoveCurrentRowDown();
    list_.HeaderClicked(click.column);
    EXPECT_EQ(RowNames(), click.names) << "column " << click.column;
    EXPECT_EQ(list_.currentRow(), 0);
    EXPECT_EQ(settings_.sortColumn, click.column);
    EXPECT_EQ(settings_.sortFlag, click.direction == 1);
    // SortMark gives 0 for ascending, 1 for descending and -1 for a column that is not the sorted
    // one, so exactly one column carries a mark.
    for (int column = 0; column < kColumnCount; ++column)
      EXPECT_EQ(list_.SortMark(column), column == click.column ? click.direction : -1);
  }

  // The next fill sorts as stored: Size, descending.
  Fill();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Zeta", "Alpha", "b.wav", "a.wav"}));
}

TEST_F(RecordingListTest, StoredSortColumnOutOfRangeSortsByName) {
  MakeRecording("a.wav", 2048);
  MakeRecording("b.wav", 2048);
  // A value no column has, as a damaged or foreign settings record might hold. The direction is
  // kept and only the column falls back to Name; the corrected column is also written back to the
  // settings.
  settings_.sortColumn = 7;
  settings_.sortFlag = false;
  Fill();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"a.wav", "b.wav"}));
  EXPECT_EQ(settings_.sortColumn, kNameColumn);
}

TEST_F(RecordingListTest, ColoursFollowTheAlarmState) {
  MakeRecording("c none.wav", 2048);
  MakeRecording("b tomorrow.wav", 2048);
  MakeRecording("a soon.wav", 2048);
  MakeRecording("Folder/x.wav", 2048);
  StoreAlarm(u"b tomorrow.wav", SystemTimeToFileTime(Date(2009, 3, 15, 9)));
  // One hour after the fixture's clock, so it is still ahead at the first check and past at the
  // second.
  StoreAlarm(u"a soon.wav", SystemTimeToFileTime(Date(2009, 3, 14, 10)));
  Fill();
  ASSERT_EQ(RowNames(),
            (std::vector<std::string>{"c none.wav", "b tomorrow.wav", "a soon.wav", "Folder"}));

  struct Expected {
    ListColor background, text;
    int image;
  };
  // Draws the rows afresh at each call, so the colours follow the clock and current row of that
  // moment.
  auto looks = [&] {
    std::vector<Expected> all;
    for (int row = 0; row < 4; ++row) {
      RowLook look = list_.DrawRow(row);
      all.push_back({look.background, look.text, look.image});
    }
    return all;
  };
  auto check = [&](const std::vector<Expected>& expected, const char* when) {
    auto got = looks();
    for (std::size_t row = 0; row < expected.size(); ++row) {
      EXPECT_EQ(got[row].background, expected[row].background) << when << " row " << row;
      EXPECT_EQ(got[row].text, expected[row].text) << when << " row " << row;
      EXPECT_EQ(got[row].image, expected[row].image) << when << " row " << row;
    }
  };

  // Row 0 is current and has no alarm, so its text turns white on the highlight. Both alarms are
  // still ahead and share the pending colour.
  check({{kHighlightBackground, kWhite, kRecordingImage},
         {kWhite, kAlarmPendingColor, kRecordingImage},
         {kWhite, kAlarmPendingColor, kRecordingImage},
         {kWhite, kBlack, kFolderImage}},
        "at 09:00");

  clock_.AdvanceMs(2 * 3600 * 1000);  // 11:00: the first alarm has passed; no refill
  // Makes a row with a pending alarm current: the highlight replaces its background, but the text
  // keeps the alarm colour and does not turn white.
  list_.SetCurrentRow(1);
  check({{kWhite, kBlack, kRecordingImage},
         {kHighlightBackground, kAlarmPendingColor, kRecordingImage},
         {kWhite, kAlarmPassedColor, kRecordingImage},
         {kWhite, kBlack, kFolderImage}},
        "at 11:00");
}

TEST_F(RecordingListTest, CurrentRowMovesWithoutWrappingAround) {
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) MakeRecording(name, 2048);
  Fill();
  EXPECT_EQ(list_.currentRow(), 0);
  EXPECT_EQ(view_.shown, 0);
  // The fill itself asks for the focus, as nothing else has happened yet.
  EXPECT_GT(view_.focused, 0);

  list_.MoveCurrentRowUp();
  EXPECT_EQ(list_.currentRow(), 0);
  // Already at the top, the move changes nothing and so asks for no redraw.
  EXPECT_TRUE(view_.redrawn.empty());

  // Scrolling by hand sets a flag, which the next move of the current row clears.
  list_.OnUserScrolled();
  list_.MoveCurrentRowDown();
  EXPECT_FALSE(list_.userScrolled());
  list_.MoveCurrentRowDown();
  EXPECT_EQ(list_.currentRow(), 2);
  // Each move redraws the row left and then the row entered: 0 and 1 for the first, 1 and 2 for
  // the second.
  EXPECT_EQ(view_.redrawn, (std::vector<int>{0, 1, 1, 2}));
  list_.MoveCurrentRowDown();
  EXPECT_EQ(list_.currentRow(), 2);
  // Names run descending, so the last of the three rows is a.wav.
  EXPECT_EQ(list_.SelectedName(), u"a.wav");
  EXPECT_EQ(list_.CurrentEntry()->fileName, u"a.wav");

  list_.SetCurrentRow(3);  // no such row
  EXPECT_EQ(list_.currentRow(), 2);
  list_.SetCurrentRow(1);
  EXPECT_EQ(list_.SelectedName(), u"b.wav");
}

// An arrow press disarms the keys until the key is released, so a held arrow acts once. Enter
// passes regardless, even while an arrow is held.
TEST_F(RecordingListTest, ArrowsActOncePerPressAndEnterAlways) {
  EXPECT_TRUE(list_.keyArmed());
  EXPECT_EQ(list_.OnKeyDown(ListKey::kDown), NavPad::kDown);
  EXPECT_FALSE(list_.keyArmed());
  EXPECT_EQ(list_.OnKeyDown(ListKey::kDown), NavPad::kNone) << "held down";
  EXPECT_EQ(list_.OnKeyDown(ListKey::kEnter), NavPad::kCenter);
  list_.OnKeyUp();
  struct {
    ListKey key;
    NavPad pad;
  } keys[] = {{ListKey::kLeft, NavPad::kLeft},
              {ListKey::kUp, NavPad::kUp},
              {ListKey::kRight, NavPad::kRight},
              {ListKey::kDown, NavPad::kDown}};
  for (const auto& k : keys) {
    EXPECT_EQ(list_.OnKeyDown(k.key), k.pad);
    list_.OnKeyUp();
  }
  EXPECT_EQ(list_.OnKeyDown(ListKey::kOther), NavPad::kNone);
  // A key the list does not use leaves it armed, so the next arrow still works.
  EXPECT_TRUE(list_.keyArmed());
}

TEST_F(RecordingListTest, ColumnWidthsComeFromAndGoBackToTheSettings) {
  settings_.nameColumnWidth = 150;
  settings_.sizeColumnWidth = 90;
  settings_.dateColumnWidth = 91;
  // The fixture's list was built before these widths were set, so the test makes its own to take
  // them up.
  RecordingList list(device_.platform(), &alarms_, &settings_, &view_);
  EXPECT_EQ(list.ColumnWidth(kNameColumn), 150);
  EXPECT_EQ(list.ColumnWidth(kDateColumn), 91);
  list.SetColumnWidth(kSizeColumn, 60);
  EXPECT_EQ(settings_.sizeColumnWidth, 90) << "written back only when asked";
  // Until this call a changed width lives in the list alone; here the widths go back together,
  // including the untouched 150.
  list.StoreColumnWidths();
  EXPECT_EQ(settings_.sizeColumnWidth, 60);
  EXPECT_EQ(settings_.nameColumnWidth, 150);
}

}  // namespace
}  // namespace plx
