#include "recorder/alarms/alarm_store_messages.h"

#include <gtest/gtest.h>

#include "alarm_fixture.h"
#include "test_platform.h"

namespace plx {
namespace {

constexpr WindowHandle kHomeWindow = 0x77;

struct Posted {
  WindowHandle window;
  std::uint32_t message;
  std::uintptr_t wParam;
};

// The window layer of the alarm player's process: keeps what its store posts.
class PostedMessages : public StoreChangeSink {
 public:
  bool Post(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
            std::intptr_t) override {
    posted.push_back({window, message, wParam});
    return true;
  }
  std::vector<Posted> posted;
};

// The recorder's home screen holds the shown folder's alarms in its list, with the store
// opened for its window; the alarm player changes the store from its own process.
struct TwoPrograms : AlarmDevice {
  PostedMessages messages;
  std::unique_ptr<ObjectStore> playerStore = OpenObjectStore(path, &messages, nullptr);
  testing::TestPlatform playerFakes;
  Platform& player = playerFakes.platform;
  AlarmDatabase playerAlarms{player};

  TwoPrograms() {
    AddAlarm(u"nine.WAV", At(9, 0));
    AddAlarm(u"ten.WAV", At(10, 0));
    list.Append(std::make_unique<AlarmRecord>());  // a listed file without an alarm
    alarms.Open(true, kHomeWindow);
    player.store = *playerStore;
    player.messageBoxes = boxes;
    playerAlarms.Open(false, 0);
  }
  // Hands every message posted to the home window to the list, as the home screen does.
  int Deliver() {
    int changed = 0;
    for (const Posted& p : messages.posted) {
      EXPECT_EQ(p.window, kHomeWindow);
      if (HandleAlarmStoreMessage(list, alarms, p.message, p.wParam)) ++changed;
    }
    messages.posted.clear();
    return changed;
  }
  std::unique_ptr<AlarmRecord> PlayerRead(const std::u16string& name) {
    RecordList all;
    playerAlarms.ReadAll(&all);
    for (DatabaseRecord* entry : all)
      if (AsAlarm(entry)->fileName == name) return std::make_unique<AlarmRecord>(*AsAlarm(entry));
    return nullptr;
  }
};

TEST(AlarmStoreMessages, AChangedRecordIsCopiedOverItsListEntry) {
  TwoPrograms p;
  auto ten = p.PlayerRead(u"ten.WAV");
  ASSERT_NE(ten, nullptr);
  ten->pending = false;  // gone off
  ten->notificationSet = false;
  ten->vibrate = true;
  ASSERT_TRUE(p.playerAlarms.Write(ten.get()));
  ASSERT_EQ(p.messages.posted.size(), 1u);
  EXPECT_EQ(p.messages.posted[0].message, kMsgRecordChanged);

  EXPECT_EQ(p.Deliver(), 1);
  EXPECT_EQ(p.Entry(1)->ToProperties(), ten->ToProperties());
  EXPECT_EQ(p.Entry(1)->ObjectId(), ten->ObjectId());
  EXPECT_TRUE(p.Entry(0)->pending) << "the other entry is untouched";
}

TEST(AlarmStoreMessages, ADeletedRecordClearsItsListEntry) {
  TwoPrograms p;
  p.Entry(0)->systemSound = p.Entry(0)->askBeforePlay = p.Entry(0)->notificationSet = true;
  auto nine = p.PlayerRead(u"nine.WAV");
  ASSERT_TRUE(p.playerAlarms.Delete(nine.get()));
  ASSERT_EQ(p.messages.posted.size(), 1u);
  EXPECT_EQ(p.messages.posted[0].message, kMsgRecordDeleted);

  EXPECT_EQ(p.Deliver(), 1);
  AlarmRecord* entry = p.Entry(0);
  EXPECT_EQ(entry->alarmTime, 0u);
  EXPECT_FALSE(entry->systemSound || entry->vibrate || entry->askBeforePlay || entry->pending ||
               entry->notificationSet);
  EXPECT_EQ(entry->ObjectId(), 0u);
  EXPECT_EQ(entry->fileName, u"nine.WAV") << "the recording stays listed";
  EXPECT_TRUE(p.Entry(1)->pending);
}

TEST(AlarmStoreMessages, MessagesForRecordsNotInTheListChangeNothing) {
  TwoPrograms p;
  AlarmRecord other;
  other.fileName = u"elsewhere.WAV";
  other.folderPath = u"\\Parlivox Pers\\Meetings\\";
  other.alarmTime = At(11, 0);
  ASSERT_TRUE(p.playerAlarms.Write(&other));  // created: no entry has its id
  other.pending = true;
  ASSERT_TRUE(p.playerAlarms.Write(&other));
  ASSERT_TRUE(p.playerAlarms.Delete(&other));
  EXPECT_EQ(p.messages.posted.size(), 3u);
  EXPECT_EQ(p.Deliver(), 0);
  EXPECT_FALSE(HandleAlarmStoreMessage(p.list, p.alarms, kMsgRecordDeleted, 0))
      << "the entry without an alarm has id 0, which names no record";
  EXPECT_EQ(p.Entry(2)->ToProperties(), AlarmRecord().ToProperties());
  EXPECT_EQ(p.list.size(), 3u);
}

}  // namespace
}  // namespace plx
