// The alarm player's windows on the offscreen display: their layout at each screen size,
// the main window's list, and a playback window that meets a busy recorder.
#include "alarmplayer/alarm_windows.h"

#include <cstdlib>
#include <sstream>

#include "alarmplayer/alarm_player_resources.h"
#include "alarmplayer/alarm_player_start.h"
#include "common/preferences_record.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "playback_fixture.h"

namespace plx::testing {
namespace {

// The recorder's home window as the alarm player meets it: it answers the mode query
// with its mode and notes the repaint.
class RecorderWindow : public Window {
 public:
  RecorderWindow(Ui& ui, int mode) : Window(ui), mode_(mode) {}
  std::vector<unsigned> received;

 protected:
  std::intptr_t OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) override {
    if (message == kMsgRecorderMode || message == kMsgRecorderRepaint) {
      received.push_back(message);
      if (message == kMsgRecorderMode)
        ui().SendMessage(ui().FindWindow(u"", kAlarmPlayerTitle), kMsgRecorderMode, 0, mode_);
      return 0;
    }
    return Window::OnMessage(message, w, l);
  }

 private:
  int mode_;
};

// A hidden window of the test that runs steps on the window thread while a window of the
// player runs its modal loop: each step its delay after the one before.
class Steps : public Window {
 public:
  struct Step {
    int delayMs;
    std::function<void()> run;
  };
  Steps(Ui& ui, std::vector<Step> steps) : Window(ui), steps_(std::move(steps)) {
    Create(u"steps", u"Steps", Rect::At(0, 0, 1, 1));
    Show(false);
    Next();
  }

 protected:
  void OnTimer(int id) override {
    KillTimer(id);
    steps_[next_++].run();
    Next();
  }

 private:
  void Next() {
    if (next_ < steps_.size()) SetTimer(1, steps_[next_].delayMs);
  }
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

class AlarmWindows : public PlaybackTest {
 protected:
  void Start(int width, int height) {
    int argc = 1;
    char name[] = "alarm_windows_test";
    char* argv[] = {name, nullptr};
    WindowSystemOptions options;
    options.programName = kAlarmPlayerTitle;
    options.screen.screenWidth = width;
    options.screen.screenHeight = height;
    options.scale = 1;
    system_ = WindowSystem::Start(argc, argv, options);
    platform_.info = system_->ui().screen();
    windows_.emplace(system_->Attach(platform_));
    windows_->messageBoxes = boxes_;
    resources_ = AlarmPlayerResources(width, height);
    system_->ui().SetResources(&resources_);
  }
  void TearDown() override {
    if (system_) system_->ui().SetResources(nullptr);
    windows_.reset();
    system_.reset();
    PlaybackTest::TearDown();
  }
  // Runs the window with a script and returns what the script's dumps wrote.
  std::string RunWith(const std::string& script, const std::function<void()>& show) {
    std::string error;
    EXPECT_TRUE(system_->PlayScript(script, "test", &error)) << error;
    ::testing::internal::CaptureStdout();
    show();
    return ::testing::internal::GetCapturedStdout();
  }
  // "shot NAME-WxH.png" when PLX_ALARM_SHOTS names a folder for them, else nothing.
  static std::string Shot(const std::string& name, int width, int height) {
    const char* folder = std::getenv("PLX_ALARM_SHOTS");
    if (!folder) return "";
    return "shot " + std::string(folder) + "/" + name + "-" + std::to_string(width) + "x" +
           std::to_string(height) + ".png\n";
  }

  // A tap on the centre of one of the main window's image buttons below the list.
  std::string TapBelowList(int id) {
    const DialogTemplate* main = system_->ui().FindDialog(kMainDialog);
    int bottom = 0;
    for (const ControlTemplate& c : main->controls)
      if (c.id == kMainList) bottom = c.rect.bottom;
    const int x = id == kDeleteAllButton ? 8 + 12 : system_->ui().screen().screenWidth - 32 + 12;
    return "tap " + std::to_string(x) + " " + std::to_string(kMainTop + bottom + 4 + 12) + "\n";
  }
  std::int32_t StoredHandle() {
    PreferencesDatabase db(platform_);
    PreferencesRecord settings;
    return db.Open(false, 0) && db.Read(0, &settings) ? settings.alarmNotificationHandle : -1;
  }

  Resources resources_;
  std::unique_ptr<WindowSystem> system_;
  std::optional<WindowPlatform> windows_;
};

// Every control of every window lies inside its window, and the window inside the screen.
TEST_F(AlarmWindows, EveryWindowFitsEveryScreen) {
  const std::pair<int, int> screens[] = {{240, 320}, {320, 320}, {240, 240}};
  for (auto [width, height] : screens) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Start(width, height);
    for (const DialogTemplate& dialog : resources_.dialogs) {
      const int w = dialog.width > 0 ? dialog.width : width;
      const int h = dialog.height > 0 ? dialog.height : height - kMainTop;
      EXPECT_LE(w, width) << dialog.id;
      EXPECT_LE(h, height) << dialog.id;
      for (const ControlTemplate& c : dialog.controls) {
        EXPECT_GE(c.rect.left, 0) << dialog.id << " " << c.id;
        EXPECT_GE(c.rect.top, 0) << dialog.id << " " << c.id;
        EXPECT_LE(c.rect.right, w) << dialog.id << " " << c.id;
        EXPECT_LE(c.rect.bottom, h) << dialog.id << " " << c.id;
      }
    }
    // The pictures and shots of the four windows.
    SetRecording(u"a.WAV", PcmWav(PositionBytes(0, 8000)));
    AddAlarm(u"a.WAV", Time(11, 30, 0), true);
    AddAlarm(u"b.WAV", Time(18, 45, 0), false);
    const std::string mainDump =
        RunWith("wait 100\n" + Shot("main", width, height) + "tap 10 35\nwait 100\n" +
                    Shot("options", width, height) + "menu About\nwait 100\ndump\n" +
                    Shot("about", width, height) + "tap " + std::to_string(width / 2) + " " +
                    std::to_string(height - 18) + "\nwait 100\ndump\nquit\n",
                [&] { ShowMainWindow(*windows_, hooks_); });
    EXPECT_NE(mainDump.find("dialog 136"), std::string::npos) << mainDump;
    EXPECT_NE(mainDump.find("row 0 \" 1. 11:30 03/14/2009 a.WAV\""), std::string::npos) << mainDump;
    EXPECT_NE(mainDump.find("1002 label \"Alarm at 11:30AM 3/14/2009\""), std::string::npos)
        << mainDump;
    EXPECT_NE(mainDump.find("1016 label \"PlxAlarm\""), std::string::npos) << mainDump;
    // The playback window stays playing for its picture; the speaker goes on later, so
    // the window's end (which waits for its play thread) can come.
    speaker_->SetLimit(4096);
    std::thread release([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      speaker_->SetLimit(SIZE_MAX);
    });
    const std::string playDump = RunWith(
        "wait 300\ndump\n" + Shot("playback", width, height) + "tap " +
            std::to_string(width / 2 - 90 + 163) + " " + std::to_string(height / 2 - 87 + 103) +
            "\nwait 100\ndump\n" + Shot("tips", width, height) + "quit\n",
        [&] { ShowPlaybackWindow(*windows_, hooks_); });
    release.join();
    EXPECT_NE(playDump.find("1006 label \"Playing\""), std::string::npos) << playDump;
    EXPECT_NE(playDump.find("1011 label \"\\Record\\a.WAV\""), std::string::npos) << playDump;
    EXPECT_NE(playDump.find("dialog 134"), std::string::npos) << playDump;
    system_->ui().SetResources(nullptr);
    system_.reset();
    AlarmDatabase database(platform_);
    ASSERT_TRUE(database.Open(false, 0));
    database.DeleteAll();
    database.Close();
  }
}

TEST_F(AlarmWindows, ARecorderThatRecordsIsRepaintedAndTheAlarmGoesOffUnplayed) {
  Start(240, 320);
  RecorderWindow recorder(system_->ui(), 2);
  ASSERT_TRUE(recorder.Create(kRecorderTitle, u"Dialog", Rect::At(0, 26, 240, 294)));
  SetRecording(u"a.WAV", PcmWav(PositionBytes(0, 8000)));
  AddAlarm(u"a.WAV", Time(10, 57, 0), true);
  // The window closes by itself; the script only ends it should it not.
  std::string error;
  ASSERT_TRUE(system_->PlayScript("wait 3000\nquit\n", "test", &error)) << error;
  EXPECT_EQ(ShowPlaybackWindow(*windows_, hooks_), kIdOk);
  EXPECT_EQ(recorder.received, (std::vector<unsigned>{kMsgRecorderMode, kMsgRecorderRepaint}));
  EXPECT_TRUE(speaker_->Bytes().empty());
  EXPECT_EQ(speaker_->opens, 0);
  ASSERT_EQ(StoredAlarms().size(), 1u);
  EXPECT_FALSE(StoredAlarms()[0].pending);
  EXPECT_EQ(reschedules_, 1);
  recorder.Destroy();
}

// 107 deletes every stored alarm and forgets the stored notification handle; the list and
// the next alarm show that at once.
TEST_F(AlarmWindows, DeleteAllEmptiesTheStoreTheListAndTheStoredHandle) {
  Start(240, 320);
  {
    PreferencesDatabase db(platform_);
    PreferencesRecord settings;
    LoadPreferences(db, &settings);  // none stored yet: the defaults
    settings.alarmNotificationHandle = 7;
    ASSERT_TRUE(SavePreferences(db, &settings));
  }
  AddAlarm(u"a.WAV", Time(11, 30, 0), true);
  AddAlarm(u"b.WAV", Time(18, 45, 0), false);
  ASSERT_EQ(StoredHandle(), 7);
  const std::string dump =
      RunWith("wait 200\ndump\n" + TapBelowList(kDeleteAllButton) + "wait 200\ndump\nquit\n",
              [&] { ShowMainWindow(*windows_, hooks_); });
  const std::size_t after = dump.rfind("window ");
  ASSERT_NE(after, std::string::npos) << dump;
  EXPECT_NE(dump.find("row 1 \" 2. 18:45 03/14/2009 b.WAV\""), std::string::npos) << dump;
  EXPECT_EQ(dump.find("row 0", after), std::string::npos) << dump;
  EXPECT_NE(dump.find("1002 label \"No Alarm Pending\"", after), std::string::npos) << dump;
  EXPECT_TRUE(StoredAlarms().empty());
  EXPECT_EQ(StoredHandle(), 0);
}

// The main window follows the store: whatever another program does to "AudioAlarms"
// shows without a tap on refresh.
TEST_F(AlarmWindows, TheMainWindowFollowsTheStoresChanges) {
  struct Case {
    const char* name;
    std::function<void(AlarmDatabase&)> change;
    std::vector<std::string> rows;
    std::string next;
  } cases[] = {
      {"ARecordCreated",
       [&](AlarmDatabase& db) {
         AlarmRecord c;
         c.fileName = u"c.WAV";
         c.folderPath = kFolder;
         c.alarmTime = SystemTimeToFileTime(Time(11, 0, 0));
         c.pending = true;
         ASSERT_TRUE(db.Write(&c));
       },
       {" 1. 11:00 03/14/2009 c.WAV", " 2. 11:30 03/14/2009 a.WAV", " 3. 18:45 03/14/2009 b.WAV"},
       "Alarm at 11:00AM 3/14/2009"},
      {"ARecordChangedToGoneOff",
       [&](AlarmDatabase& db) {
         RecordList records;
         ASSERT_TRUE(db.ReadAll(&records));
         AlarmRecord* a = AsAlarm(records[0]);
         a->pending = false;
         ASSERT_TRUE(db.Write(a));
       },
       {" 1. 18:45 03/14/2009 b.WAV"},
       "Alarm at 6:45PM 3/14/2009"},
      {"ARecordDeleted",
       [&](AlarmDatabase& db) {
         RecordList records;
         ASSERT_TRUE(db.ReadAll(&records));
         ASSERT_TRUE(db.Delete(records[1]));
       },
       {" 1. 11:30 03/14/2009 a.WAV"},
       "Alarm at 11:30AM 3/14/2009"},
      {"TheDatabaseDeleted",
       [&](AlarmDatabase& db) {
         db.Close();
         ASSERT_EQ(platform_.store->DeleteDatabase(kAlarmDatabaseName), kErrorSuccess);
       },
       {},
       "No Alarm Pending"},
  };
  Start(240, 320);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddAlarm(u"a.WAV", Time(11, 30, 0), true);
    AddAlarm(u"b.WAV", Time(18, 45, 0), false);
    Steps steps(system_->ui(), {{300, [&] {
                                   AlarmDatabase db(platform_);
                                   ASSERT_TRUE(db.Open(false, 0));
                                   c.change(db);
                                   db.Close();
                                 }}});
    const std::string dump =
        RunWith("wait 700\ndump\nquit\n", [&] { ShowMainWindow(*windows_, hooks_); });
    std::vector<std::string> rows;
    for (std::size_t at = dump.find("row "); at != std::string::npos;
         at = dump.find("row ", at + 1)) {
      const std::size_t open = dump.find('"', at), close = dump.find('"', open + 1);
      rows.push_back(dump.substr(open + 1, close - open - 1));
    }
    EXPECT_EQ(rows, c.rows) << dump;
    EXPECT_NE(dump.find("1002 label \"" + c.next + "\""), std::string::npos) << dump;
    AlarmDatabase db(platform_);
    if (db.Open(false, 0)) db.DeleteAll();
    db.Close();
  }
}

// A second copy hands the due alarm over with 1035: the main window plays it in a
// playback window of its own while holding "ParlivoxPlayingMutex", and ignores a 1035
// that comes meanwhile, as the playback window does; afterwards the list shows the alarm
// gone off.
TEST_F(AlarmWindows, AHandedOverAlarmPlaysOnceUnderThePlayingMutex) {
  t_.processes.runDir = t_.dir / "run";
  Start(240, 320);
  // Long enough that a pause or a new start while the speaker is held would show.
  const std::vector<std::uint8_t> audio = PositionBytes(0, 24000);
  SetRecording(u"a.WAV", PcmWav(audio));
  AddAlarm(u"a.WAV", Time(10, 57, 0), true);
  speaker_->SetLimit(4096);
  WindowHandle main = 0, playback = 0;
  bool heldWhilePlaying = false;
  bool freeAfterwards = false;
  // Whether another thread finds the mutex there and owned by someone else.
  auto heldElsewhere = [&] {
    bool existed = false, owned = false;
    std::thread([&] {
      auto mutex = CreateNamedMutexIn(t_.processes.runDir, u"ParlivoxPlayingMutex", false, &existed,
                                      nullptr);
      owned = mutex && mutex->Wait(0) == MutexWait::kTimeout;
    }).join();
    return existed && owned;
  };
  Steps steps(system_->ui(),
              {{300,
                [&] {
                  main = system_->ui().FindWindow(u"", kAlarmPlayerTitle);
                  system_->ui().PostMessage(main, kMsgPlayDueAlarm, kPlayDueAlarmW, 0);
                }},
               {500,
                [&] {
                  playback = system_->ui().ForegroundWindow();
                  heldWhilePlaying = heldElsewhere();
                  system_->ui().PostMessage(main, kMsgPlayDueAlarm, kPlayDueAlarmW, 0);
                  system_->ui().PostMessage(playback, kMsgPlayDueAlarm, kPlayDueAlarmW, 0);
                }},
               {300, [&] { speaker_->SetLimit(SIZE_MAX); }}});
  // The playback window is at the front, so the dumps after its end show the main window.
  const std::string dump =
      RunWith("wait 400\ndump\nwait 1600\ndump\ntap 176 227\nwait 800\ndump\nquit\n",
              [&] { ShowMainWindow(*windows_, hooks_); });
  freeAfterwards = !heldElsewhere();
  EXPECT_NE(main, 0u);
  EXPECT_NE(playback, main);
  EXPECT_TRUE(heldWhilePlaying) << dump;
  EXPECT_TRUE(freeAfterwards) << dump;
  EXPECT_EQ(speaker_->opens, 1) << "the alarm plays once";
  EXPECT_EQ(speaker_->Bytes(), audio);
  ASSERT_EQ(StoredAlarms().size(), 1u);
  EXPECT_FALSE(StoredAlarms()[0].pending);
  EXPECT_EQ(reschedules_, 1);
  const std::size_t last = dump.rfind("window ");
  EXPECT_NE(dump.find("dialog 129"), std::string::npos) << dump;
  EXPECT_NE(dump.find("dialog 102", last), std::string::npos) << dump;
  EXPECT_EQ(dump.find("row 0", last), std::string::npos) << dump;
}

}  // namespace
}  // namespace plx::testing
