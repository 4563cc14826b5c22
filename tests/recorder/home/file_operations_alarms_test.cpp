// The alarm of a recording follows it through the file operations: the real recording
// list, the alarm store and the notifications on a device folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/alarm_database.h"
#include "fake_clock.h"
#include "file_ops_fixture.h"
#include "platform/notify.h"
#include "platform/store.h"
#include "recorder/home/file_operations.h"
#include "recorder/home/list_recording_alarms.h"
#include "recorder/home/recording_list.h"

namespace plx::fileops {
namespace {

// Lets the real list run without a window: its callbacks do nothing, and the tests read the list's
// own state instead.
class QuietListView : public RecordingListView {
 public:
  void RowsChanged() override {}
  void RedrawAll() override {}
  void RedrawRow(int) override {}
  void ShowCurrentRow(int) override {}
  void Focus() override {}
};

// The home screen with the real recording list behind it.
class ListedHome : public HomeLog {
 public:
  ListedHome(FileSystem* fs, MessageBoxes* boxes, RecordingList* list)
      : HomeLog(fs, boxes), list_(list) {}
  // These overrides bypass HomeLog's rows and selected, so the operations act on the real list.
  // HomeLog's own rows stay empty and Show compares against them, which is why tests with this
  // class use Open.
  int SelectedRow() const override { return list_->currentRow(); }
  int RowCount() const override { return static_cast<int>(list_->rows().size()); }
  std::u16string RowText(int row) const override { return list_->rows().at(row).name; }
  void FillRecordingList() override { list_->FillRecordingList(folder); }
  void SetCurrentRow(int row) override { list_->SetCurrentRow(row); }
  // Shows folder with the row of that name current.
  void Open(const std::u16string& path, const std::u16string& name) {
    folder = path;
    list_->FillRecordingList(path);
    // Has to follow the fill, as it searches the new rows. Without a match, the row the fill left
    // current stays.
    for (int i = 0; i < RowCount(); ++i)
      if (RowText(i) == name) list_->SetCurrentRow(i);
  }

 private:
  RecordingList* list_;
};

// The date comes from the fake clock's start, and minute and second are cleared, so a stored
// Today(12) equals the Today(12) of a later check.
FileTime Today(int hour) {
  SystemTime t = testing::FakeClock::DefaultStart();
  t.hour = static_cast<std::uint16_t>(hour);
  t.minute = 0;
  t.second = 0;
  return SystemTimeToFileTime(t);
}

class FileOperationsAlarmsTest : public FileOpsTest {
 protected:
  // The members below are built before this body runs, so alarms_ and list_ are given platform_
  // while its store is not yet set. Opening alarms_ therefore has to come after the assignments.
  FileOperationsAlarmsTest() {
    const std::string db = dir_ / "objectstore.db";
    store_ = OpenObjectStore(db, nullptr, nullptr);
    notifications_ = OpenNotifications(db);
    platform_.store = *store_;
    platform_.notifications = *notifications_;
    platform_.clock = clock_;
    EXPECT_TRUE(alarms_.Open(true, 0));
  }

  // A recording big enough to be listed.
  void Recording(const std::u16string& path) { Put(path, std::string(2048, 'r')); }
  // Writes to the store without going through the list. The tests call it before Open, so that the
  // alarm exists when the list is filled.
  void StoreAlarm(const std::u16string& folder, const std::u16string& name, int hour) {
    AlarmRecord record;
    record.fileName = name;
    record.folderPath = folder;
    record.alarmTime = Today(hour);
    record.pending = true;
    ASSERT_TRUE(alarms_.Write(&record));
  }
  std::vector<AlarmRecord> Stored() {
    RecordList all;
    alarms_.ReadAll(&all);
    std::vector<AlarmRecord> records;
    for (DatabaseRecord* r : all) records.push_back(*AsAlarm(r));
    return records;
  }
  // Schedules as the home screen does when it opens, and gives the alarm's name that holds
  // the notification.
  std::u16string NotifiedAlarm() {
    // This only reads the store, so Reschedule must have run before, directly or through an
    // operation. Folder paths end in a backslash, so folder plus name is a full path.
    for (const AlarmRecord& r : Stored())
      if (r.notificationSet) return r.folderPath + r.fileName;
    return u"<none>";
  }

  // Each member is declared after those it is given or points to, so it is built after them and
  // destroyed before them.
  std::unique_ptr<ObjectStore> store_;
  std::unique_ptr<Notifications> notifications_;
  testing::FakeClock clock_;
  AlarmDatabase alarms_{platform_};
  PreferencesRecord settings_;
  QuietListView view_;
  RecordingList list_{platform_, &alarms_, &settings_, &view_};
  ListedHome home_{fs_.get(), &messages_, &list_};
  ListRecordingAlarms alarmsOfList_{platform_, &list_, &alarms_, &settings_};
  FileOperations ops_{platform_, &home_, &alarmsOfList_};
};

TEST_F(FileOperationsAlarmsTest, ARenamedRecordingKeepsItsPendingAlarm) {
  Recording(kInternalRecord + u"note.wav");
  StoreAlarm(kInternalRecord, u"note.wav", 11);
  home_.Open(kInternalRecord, u"note.wav");
  home_.typed = {u"memo"};
  ops_.RenameFile();

  // One record shows that the rename changed the stored alarm instead of adding a second one.
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].fileName, u"memo.WAV");
  EXPECT_TRUE(Stored()[0].pending);
  AlarmRecord* entry = list_.EntryForName(u"memo.WAV");
  ASSERT_NE(entry, nullptr);
  EXPECT_NE(entry->ObjectId(), 0u);
  // The search has no bound of its own; it relies on the ASSERT_NE above having found the name in
  // the list.
  int row = 0;
  while (list_.rows()[row].name != u"memo.WAV") ++row;
  EXPECT_EQ(list_.DrawRow(row).text, kAlarmPendingColor);
}

TEST_F(FileOperationsAlarmsTest, AMovedRecordingTakesItsAlarmToTheCard) {
  Recording(kInternalRecord + u"note.wav");
  StoreAlarm(kInternalRecord, u"note.wav", 11);
  home_.Open(kInternalRecord, u"note.wav");
  home_.typed = {u"\\SD Card\\Parlivox Pers\\Record"};
  ops_.MoveFile();

  ASSERT_EQ(Stored().size(), 1u);
  // The folder was typed without its last backslash but is stored with it.
  EXPECT_EQ(Stored()[0].folderPath, kCardRecord);
  EXPECT_EQ(Stored()[0].fileName, u"note.wav");
  EXPECT_EQ(Content(kCardRecord + u"note.wav"), std::string(2048, 'r'));
  // The list of the folder left behind no longer has it, and its refill drops nothing.
  home_.Open(kCardRecord, u"note.wav");
  EXPECT_NE(list_.EntryForName(u"note.wav"), nullptr);
  EXPECT_EQ(Stored().size(), 1u);
}

// The notification goes from alarm to alarm by time. With alarms at 10, 12 and 14 it starts on
// first.wav; deleting that moves it to second.wav at 12, and emptying the folder moves it to
// later.wav at 14 on the card, although the list shows another folder.
TEST_F(FileOperationsAlarmsTest, DeletingARecordingDropsItsAlarmAndSchedulesTheNext) {
  for (auto name : {u"first.wav", u"second.wav"}) Recording(kInternalRecord + name);
  Recording(kCardRecord + u"later.wav");
  StoreAlarm(kInternalRecord, u"first.wav", 10);
  StoreAlarm(kInternalRecord, u"second.wav", 12);
  StoreAlarm(kCardRecord, u"later.wav", 14);
  home_.Open(kInternalRecord, u"first.wav");
  // No operation has run yet, so the first notification has to be asked for here.
  alarmsOfList_.Reschedule();
  ASSERT_EQ(NotifiedAlarm(), kInternalRecord + u"first.wav");

  ops_.DeleteFileCommand();
  EXPECT_EQ(Names(kInternalRecord), std::vector<std::string>{"second.wav"});
  EXPECT_EQ(Stored().size(), 2u);
  EXPECT_EQ(NotifiedAlarm(), kInternalRecord + u"second.wav");
  // Exactly one entry means the deleted recording's notification was taken away and not left
  // beside the new one.
  ASSERT_EQ(notifications_->List().size(), 1u);
  EXPECT_EQ(SystemTimeToFileTime(notifications_->List()[0].trigger.startTime), Today(12));

  // All of the folder's recordings: the card's alarm is next.
  ops_.DeleteAllFiles();
  EXPECT_EQ(Stored().size(), 1u);
  EXPECT_EQ(NotifiedAlarm(), kCardRecord + u"later.wav");
  ASSERT_EQ(notifications_->List().size(), 1u);
  EXPECT_EQ(SystemTimeToFileTime(notifications_->List()[0].trigger.startTime), Today(14));
}

}  // namespace
}  // namespace plx::fileops
