// The record/playback screen's way to the Alarm Set screen: its alarm button, the Alarm
// icons (1 on a soft key, 35 elsewhere) and the menu's Set Alarm; when it refuses, which
// record it hands over, what it tells the home window of each result, and the alarm line.
#include <gtest/gtest.h>

#include "record_screen_fixture.h"

namespace plx::testing {
namespace {

using M = ScreenMode;

// Expected message boxes are written as caption, bar, text, the form in which the tests join what
// a box showed.
constexpr char kRefused[] = "Warning|Cannot set Alarm during recording or playing back";
constexpr char kNotAFile[] = "File Management|Please Select A File";

enum class Way { kAlarmButton, kSoftKeyIcon, kButtonIcon, kMenu };

const std::pair<Way, const char*> kWays[] = {
    {Way::kAlarmButton, "alarm button"},
    {Way::kSoftKeyIcon, "icon 1"},
    {Way::kButtonIcon, "icon 35"},
    {Way::kMenu, "menu"},
};

// Stands in for what lies around the screen: the hooks set here play the Alarm Set screen, the
// home window and the alarm line, and note each call. A test sets result_ and perhaps listEntry_,
// opens the recording with OpenMemo, asks through Ask and then compares the notes.
class RecordScreenAlarm : public RecordScreenTest {
 protected:
  void SetUp() override {
    RecordScreenTest::SetUp();
    // Button 1 carries Alarm in every mode, as icon 35; the left soft key has it as icon 1.
    for (int m = 0; m < kScreenModeCount; ++m)
      buttons_[m].functions[Index(HardwareButton::Button1)] = ButtonFunction::Alarm;
    // Keeps the record's address, so tests can tell the very same record from an equal one, and
    // copies its path as text at that moment. result_ is read at each call, so a test may change
    // it after SetUp.
    runAlarmSet_ = [this](AlarmRecord& record) {
      shownRecords_.push_back(&record);
      shownNames_.push_back(N(record.folderPath + record.fileName));
      // Result 3 is the one that changes the record: the alarm lands one file time unit after the
      // fake clock's present time.
      if (result_ == 3) record.alarmTime = SystemTimeToFileTime(clock_.LocalTime()) + 1;
      return result_;
    };
    tellHome_ = [this](unsigned message, AlarmRecord& record) {
      told_.push_back({message, &record});
    };
    // The text is the same each time, so the counter is what shows that the line was asked for
    // again.
    alarmStatus_ = [this](const std::u16string&, const std::u16string&) {
      ++statusAsked_;
      return u"Alarm at 10:00:00, 03/14/2009";
    };
  }

  // Opens memo.WAV (a recording) in mode, with recPlusState.
  void OpenMemo(M mode, std::int32_t recPlusState = kRecPlusRecorded) {
    // Written anew at each call, so a case starts with a two second recording even if the one
    // before removed the file.
    PutFile("memo.WAV", PcmRecording(2));
    OpenScreen(mode, "memo.WAV", true, recPlusState);
    if (mode != M::Idle) recording_.mode = mode;  // as a pass under way leaves it
  }

  // Asks for the alarm in the given way. The icon ways first assert that the button carries the
  // expected icon; a failed assertion leaves just this function, so the press is not sent but the
  // calling test goes on.
  void Ask(Way way) {
    switch (way) {
      case Way::kAlarmButton:
        screen_->OnAlarmButton();
        break;
      case Way::kSoftKeyIcon:
        ASSERT_EQ(screen_->IconOf(HardwareButton::UpperLeft), kIconAlarmSoftKey);
        Press(HardwareButton::UpperLeft);
        break;
      case Way::kButtonIcon:
        ASSERT_EQ(screen_->IconOf(HardwareButton::Button1), kIconAlarm);
        Press(HardwareButton::Button1);
        break;
      case Way::kMenu:
        screen_->OnMenuCommand(kMenuSetAlarm);
        break;
    }
  }

  int result_ = 1;
  // Addresses of records owned elsewhere. They may be followed only while the screen or the test
  // still holds the record.
  std::vector<AlarmRecord*> shownRecords_;
  std::vector<std::string> shownNames_;
  std::vector<std::pair<unsigned, AlarmRecord*>> told_;
  int statusAsked_ = 0;
};

TEST_F(RecordScreenAlarm, EveryWayOpensTheScreenAndTellsTheHomeWindowOfTheResult) {
  struct Case {
    int result;
    std::vector<unsigned> told;
  };
  // Result 3 sends the home window message 1079 and result 2 sends 1080, while 1 and 0 send
  // nothing. With four ways this makes 16 openings.
  const Case cases[] = {{3, {1079}}, {2, {1080}}, {1, {}}, {0, {}}};
  for (const auto& [way, name] : kWays) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + ", result " + std::to_string(c.result));
      shownRecords_.clear();
      told_.clear();
      boxes_.Clear();
      result_ = c.result;
      OpenMemo(M::Idle);
      // The Idle defaults give the left soft key Alarm too.
      const int asked = statusAsked_;
      // The count was taken after opening, so requests made by the opening itself do not matter.
      // With the old text erased, the field can only hold what this request wrote.
      view_.texts.erase(kAlarmStatusField);
      Ask(way);
      ASSERT_EQ(shownRecords_.size(), 1u);
      EXPECT_EQ(shownNames_.back(), "\\Parlivox Pers\\Record\\memo.WAV");
      std::vector<unsigned> told;
      for (const auto& [message, record] : told_) {
        told.push_back(message);
        EXPECT_EQ(record, shownRecords_[0]) << "the record the screen worked on";
      }
      EXPECT_EQ(told, c.told);
      EXPECT_EQ(statusAsked_, asked + 1) << "the alarm line is refreshed";
      EXPECT_EQ(view_.TextOf(kAlarmStatusField), "Alarm at 10:00:00, 03/14/2009");
      EXPECT_TRUE(boxes_.shown().empty());
    }
  }
}

// Each case has one reason for the refusal. The third is in Idle and memo.WAV does hold audio, so
// recPlusState alone decides there.
TEST_F(RecordScreenAlarm, OnlyAnIdleScreenOnARecordingSetsAnAlarm) {
  struct Case {
    const char* what;
    M mode;
    std::int32_t recPlusState;
  };
  const Case cases[] = {
      {"recording", M::Record, kRecPlusFirstPass},
      {"playing", M::Playback, kRecPlusRecorded},
      {"a new file without a recording", M::Idle, kRecPlusNewFile},
  };
  for (const Case& c : cases) {
    for (const auto& [way, name] : kWays) {
      // The menu is grayed outside Idle mode; its command still says why not.
      SCOPED_TRACE(std::string(c.what) + " by the " + name);
      if (way == Way::kSoftKeyIcon && c.mode != M::Idle) continue;  // no Alarm there
      shownRecords_.clear();
      told_.clear();
      boxes_.Clear();
      OpenMemo(c.mode, c.recPlusState);
      Ask(way);
      EXPECT_TRUE(shownRecords_.empty());
      EXPECT_TRUE(told_.empty());
      ASSERT_EQ(boxes_.shown().size(), 1u);
      EXPECT_EQ(boxes_.shown()[0].caption + "|" + boxes_.shown()[0].text, kRefused);
      EXPECT_NE(boxes_.shown()[0].flags & kMbIconWarning, 0u) << "a warning icon";
    }
  }
}

// The file vanishes after the screen has opened on it, so the check has to be made when the alarm
// is asked for. A missing file is passed over silently, a folder of the same name gets a message.
TEST_F(RecordScreenAlarm, AFolderSaysSoAndAMissingRecordingOpensNothing) {
  for (const auto& [way, name] : kWays) {
    SCOPED_TRACE(name);
    shownRecords_.clear();
    boxes_.Clear();
    OpenMemo(M::Idle);
    stdfs::remove(HostPath(kFolder, "memo.WAV"));
    Ask(way);
    EXPECT_TRUE(boxes_.shown().empty()) << "missing: nothing";

    // The records are not cleared between the two requests, so the one check that none was shown
    // covers both.
    stdfs::create_directory(HostPath(kFolder, "memo.WAV"));
    Ask(way);
    EXPECT_EQ(Messages(), std::vector<std::string>{kNotAFile});
    EXPECT_TRUE(shownRecords_.empty());
    // The folder has to go, or the next OpenMemo could not write its file under that name.
    stdfs::remove(HostPath(kFolder, "memo.WAV"));
  }
}

// The listed entry is used when it names the open recording, here even as "MEMO.wav" for memo.WAV.
// Otherwise the screen makes a record from the current name and folder and keeps it for the next
// request.
TEST_F(RecordScreenAlarm, TheHomeScreensEntryOfTheRecordingOrOneOfItsOwn) {
  AlarmRecord entry;
  entry.fileName = u"MEMO.wav";  // names are compared ignoring case
  entry.folderPath = kFolder;
  entry.alarmTime = 77;
  AlarmRecord other;
  other.fileName = u"other.WAV";
  other.folderPath = kFolder;
  struct Case {
    const char* what;
    AlarmRecord* listed;
    bool usesListed;
  };
  const Case cases[] = {
      {"the listed entry", &entry, true},
      {"another recording's entry", &other, false},
      {"no entry", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shownRecords_.clear();
    listEntry_ = c.listed;
    OpenMemo(M::Idle);
    // With result 3 the first visit changes the alarm time, and the second must still get that
    // same record.
    result_ = 3;
    screen_->OnAlarmButton();
    screen_->OnAlarmButton();
    ASSERT_EQ(shownRecords_.size(), 2u);
    EXPECT_EQ(shownRecords_[0], shownRecords_[1]) << "the same record both times";
    if (c.usesListed) {
      EXPECT_EQ(shownRecords_[0], &entry);
      continue;
    }
    const AlarmRecord& own = *shownRecords_[0];
    EXPECT_NE(&own, c.listed);
    EXPECT_EQ(own.fileName, u"memo.WAV");
    EXPECT_EQ(own.folderPath, kFolder);
    // A record made by the screen itself carries object id 0.
    EXPECT_EQ(own.ObjectId(), 0u);
  }
}

// The choice of record must follow the current file and not stay with the one the screen was
// opened on: the first request gets the listed entry, the one after a new recording must not.
TEST_F(RecordScreenAlarm, ANewRecordingGetsARecordOfItsOwn) {
  AlarmRecord entry;
  entry.fileName = u"memo.WAV";
  entry.folderPath = kFolder;
  listEntry_ = &entry;
  OpenMemo(M::Idle);
  screen_->OnAlarmButton();
  ASSERT_EQ(shownRecords_.size(), 1u);
  EXPECT_EQ(shownRecords_[0], &entry);
  // Record on the open recording (the side button in Idle) starts a new file; Stop ends it.
  Press(HardwareButton::SideButton);
  ASSERT_EQ(recording_.mode, M::Record);
  // Gives the new file some data before Stop. A pass that recorded nothing leaves kRecPlusNewFile,
  // and in that state the alarm is refused.
  transport_->bytesPerRecording = 1600;
  Press(HardwareButton::DownNavPad);
  ASSERT_EQ(recording_.mode, M::Idle);
  // With an unchanged name the listed entry would match again and the checks below would mean
  // nothing.
  ASSERT_NE(screen_->currentFileName(), u"memo.WAV");
  screen_->OnAlarmButton();
  ASSERT_EQ(shownRecords_.size(), 2u);
  EXPECT_NE(shownRecords_[1], &entry);
  EXPECT_EQ(shownRecords_[1]->fileName, screen_->currentFileName());
}

}  // namespace
}  // namespace plx::testing
