// The home window's messages from the record/playback screen and the alarm player: an
// alarm set or deleted, the store's change messages, the repaint and the mode query.
#include "common/alarm_notification.h"
#include "home_screen_fixture.h"
#include "recorder/recordscreen/record_screen_ids.h"

namespace plx::hometest {
namespace {

// On the device's window bus, as in the recorder: the messages between its own windows
// keep their pointers.
class HomeMessages : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeDeviceOptions options;
    options.windowBus = true;
    Open(options);
  }

  // The list entry of a recording in the card's folder, with an alarm tomorrow.
  AlarmRecord* EntryWithAlarm(const std::u16string& name) {
    AlarmRecord* entry = Home().list().EntryForName(name);
    EXPECT_NE(entry, nullptr);
    if (entry == nullptr) return nullptr;
    entry->alarmTime = SystemTimeToFileTime(SystemTime{2009, 3, 0, 15, 8, 0, 0, 0});
    entry->pending = true;
    return entry;
  }
  std::vector<ObjectId> StoredIds() {
    RecordList records;
    Home().alarms().ReadAll(&records);
    std::vector<ObjectId> ids;
    for (DatabaseRecord* record : records) ids.push_back(record->ObjectId());
    return ids;
  }
};

TEST_F(HomeMessages, AnAlarmSetIsStoredAndScheduledAndADeletedOneGoesWithItsNotification) {
  MakeFile(CardFolder() + "/a.WAV");
  AlarmRecord* entry = EntryWithAlarm(u"a.WAV");
  ASSERT_NE(entry, nullptr);
  Home().Send(home::kMsgAlarmSet, 0, reinterpret_cast<std::intptr_t>(entry));
  EXPECT_EQ(StoredIds(), std::vector<ObjectId>{entry->ObjectId()});
  EXPECT_TRUE(entry->notificationSet);
  EXPECT_NE(app_->settings().alarmNotificationHandle, 0);
  EXPECT_EQ(platform_->notifications->List().size(), 1u);

  Home().Send(home::kMsgAlarmDeleted, 0, reinterpret_cast<std::intptr_t>(entry));
  EXPECT_TRUE(StoredIds().empty());
  EXPECT_EQ(entry->alarmTime, 0u);
  EXPECT_FALSE(entry->pending);
  EXPECT_EQ(app_->settings().alarmNotificationHandle, 0);
  EXPECT_TRUE(platform_->notifications->List().empty());
  // The list still holds the one entry of its one row.
  EXPECT_EQ(Home().list().entries().size(), 1u);
}

TEST_F(HomeMessages, ARecordOfTheRecordScreenIsListedOnceAndDeletedWithItsListedCopy) {
  // A recording made on the record/playback screen is not listed yet: the screen sends a
  // record of its own.
  AlarmRecord own;
  own.fileName = u"new.WAV";
  own.folderPath = Home().currentFolder();
  own.alarmTime = SystemTimeToFileTime(SystemTime{2009, 3, 0, 15, 8, 0, 0, 0});
  own.pending = true;
  const std::size_t listed = Home().list().entries().size();
  for (int time = 0; time < 2; ++time)
    Home().Send(home::kMsgAlarmSet, 0, reinterpret_cast<std::intptr_t>(&own));
  EXPECT_EQ(Home().list().entries().size(), listed + 1) << "one listed copy";
  EXPECT_EQ(StoredIds(), std::vector<ObjectId>{own.ObjectId()});
  EXPECT_TRUE(own.notificationSet) << "the screen's record follows the listed one";
  EXPECT_EQ(platform_->notifications->List().size(), 1u);

  Home().Send(home::kMsgAlarmDeleted, 0, reinterpret_cast<std::intptr_t>(&own));
  EXPECT_TRUE(StoredIds().empty());
  EXPECT_TRUE(platform_->notifications->List().empty()) << "the listed copy is not rescheduled";
  EXPECT_EQ(app_->settings().alarmNotificationHandle, 0);
  EXPECT_EQ(own.ObjectId(), 0u);
  EXPECT_FALSE(own.pending);
}

TEST_F(HomeMessages, AnAlarmDeletedByAnotherProgramLeavesTheListEntry) {
  MakeFile(CardFolder() + "/a.WAV");
  AlarmRecord* entry = EntryWithAlarm(u"a.WAV");
  ASSERT_NE(entry, nullptr);
  Home().Send(home::kMsgAlarmSet, 0, reinterpret_cast<std::intptr_t>(entry));
  const ObjectId id = entry->ObjectId();
  Home().Send(kMsgRecordDeleted, id, 0);
  EXPECT_EQ(entry->alarmTime, 0u);
  EXPECT_EQ(entry->ObjectId(), 0u);
}

// A window that notes the mode queries and answers it gets.
struct QueryNoting : Window {
  using Window::Window;
  std::intptr_t OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) override {
    if (message == home::kMsgModeQuery) answers.push_back(l);
    return Window::OnMessage(message, w, l);
  }
  std::vector<std::intptr_t> answers;
};

TEST_F(HomeMessages, TheModeQueryIsAnsweredToTheAlarmPlayersWindow) {
  QueryNoting player(ui());
  ASSERT_TRUE(player.Create(u"PlxAlarm", u"PlxAlarm", Rect::At(0, 26, 240, 294), kWindowHidden));
  session_.activeRecording.mode = ScreenMode::Playback;
  Home().Send(home::kMsgModeQuery);
  EXPECT_EQ(player.answers, std::vector<std::intptr_t>{3});
}

// While the record/playback screen is open the query goes to it, which answers (and says
// whether the audio circuit is in use); once it has closed the home window answers again.
TEST_F(HomeMessages, WhileTheRecordScreenIsOpenTheModeQueryGoesToIt) {
  QueryNoting player(ui());
  ASSERT_TRUE(player.Create(u"PlxAlarm", u"PlxAlarm", Rect::At(0, 26, 240, 294), kWindowHidden));
  std::vector<std::intptr_t> toScreen;
  int opened = 0;
  Home().hooks.runRecordScreen = [&](HomeScreen& home, const std::u16string&, AlarmRecord*) {
    ++opened;
    QueryNoting screen(ui());
    EXPECT_TRUE(screen.Create(recordscreen::kRecordScreenCaption, u"Dialog",
                              Rect::At(0, 26, 240, 294), kWindowHidden));
    home.Send(home::kMsgModeQuery);
    toScreen = screen.answers;
    return 0;
  };
  Press(kKeyRight);  // the record button: the record/playback screen
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(toScreen, std::vector<std::intptr_t>{0}) << "the query itself";
  EXPECT_TRUE(player.answers.empty()) << "the home window did not answer as well";
  Home().Send(home::kMsgModeQuery);
  EXPECT_EQ(player.answers,
            std::vector<std::intptr_t>{static_cast<std::intptr_t>(ScreenMode::Home)});
}

}  // namespace
}  // namespace plx::hometest
