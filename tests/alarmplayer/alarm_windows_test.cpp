// The alarm player's windows on the offscreen display: their layout at each screen size,
// the main window's list, and a playback window that meets a busy recorder.
#include "alarmplayer/alarm_windows.h"

#include <cstdlib>
#include <sstream>

#include "alarmplayer/alarm_player_resources.h"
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

}  // namespace
}  // namespace plx::testing
