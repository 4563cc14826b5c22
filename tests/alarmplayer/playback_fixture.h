// The playback window's logic over a real object store and notifications in a temporary
// folder, recordings in memory, a virtual speaker whose bytes are kept (and can be held
// back), a clock that moves only when told and a view that notes what it was told.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "alarmplayer/alarm_playback.h"
#include "alarmplayer/alarm_player_ids.h"
#include "audio_helpers.h"
#include "common/alarm_database.h"
#include "common/alarm_notification.h"
#include "fake_clock.h"
#include "in_memory_file_system.h"
#include "moments.h"
#include "platform/audio_backends.h"
#include "platform/notify.h"
#include "platform/shell.h"
#include "platform/store.h"
#include "recording_keyboard.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"
#include "test_platform.h"
#include "wav_bytes.h"

namespace plx::testing {

// A speaker that keeps what it plays and, while a limit is set, holds back any piece that
// would go past it until the limit is raised.
struct HeldSpeaker {
  // Held by the methods here and by HeldSink around bytes, limit and lastVolume, and by the sink
  // factory in SetUp when it counts opens.
  std::mutex mutex;
  // Serves two kinds of waiter, a sink waiting for a higher limit and a test waiting for more
  // bytes, hence notify_all at both places that signal it.
  std::condition_variable changed;
  std::vector<std::uint8_t> bytes;
  std::size_t limit = SIZE_MAX;
  std::uint32_t lastVolume = 0;
  // Counts sinks made, so zero shows that playing never got as far as opening the speaker.
  int opens = 0;

  // A limit below what was already played removes nothing; it only blocks the next piece.
  void SetLimit(std::size_t bytesAllowed) {
    std::lock_guard lock(mutex);
    limit = bytesAllowed;
    changed.notify_all();
  }
  std::vector<std::uint8_t> Bytes() {
    std::lock_guard lock(mutex);
    return bytes;
  }
  // Waits until at least count bytes were played.
  bool WaitFor(std::size_t count) {
    std::unique_lock lock(mutex);
    // Gives up after ten seconds and returns false, so a pass that stalls fails the test instead
    // of hanging it.
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return bytes.size() >= count; });
  }
};

class HeldSink : public VirtualSink {
 public:
  explicit HeldSink(std::shared_ptr<HeldSpeaker> speaker) : speaker_(std::move(speaker)) {}
  void Consume(const std::uint8_t* data, std::size_t count) override {
    std::unique_lock lock(speaker_->mutex);
    // A piece is taken whole or not at all: at a limit of 4096 with 4000 bytes kept, a piece of
    // 200 waits, while one of 96 still fits. There is no timeout, so somebody must raise the limit
    // before anything waits for the playing thread to end.
    speaker_->changed.wait(lock, [&] { return speaker_->bytes.size() + count <= speaker_->limit; });
    speaker_->bytes.insert(speaker_->bytes.end(), data, data + count);
    speaker_->changed.notify_all();
  }
  void SetVolume(std::uint32_t level) override {
    std::lock_guard lock(speaker_->mutex);
    speaker_->lastVolume = level;
  }

 private:
  // Shared with the fixture, so the kept bytes can still be read once the sink is gone.
  std::shared_ptr<HeldSpeaker> speaker_;
};

// A shell that keeps the LEDs and what became of them.
class LedShell : public Shell {
 public:
  bool FullScreen(WindowHandle, unsigned) override { return true; }
  bool IsTopBarShown() const override { return true; }
  bool MakeFullScreenDialog(WindowHandle) override { return true; }
  void ShowInputButton(bool) override {}
  bool IsInputButtonShown() const override { return false; }
  void RaiseInputPanel(bool) override {}
  bool IsInputPanelRaised() const override { return false; }
  int AppKeyFor(const std::u16string&) const override { return 0; }
  std::u16string ProgramForAppKey(int) const override { return {}; }
  int RegisterDriveNotifications(WindowHandle, unsigned) override { return 1; }
  void DeregisterDriveNotifications(int) override {}
  bool OpenDocument(const std::u16string&) override { return false; }
  bool SendAsEmail(const std::u16string&) override { return false; }
  bool Beam(const std::u16string&) override { return false; }
  bool BrowseForFolder(const std::u16string&, const std::u16string&, std::u16string*) override {
    return false;
  }
  void SwitchDisplayOn() override {}
  int DisplayOnRequests() const override { return 0; }
  void SetLed(int led, LedMode mode) override {
    std::lock_guard lock(mutex_);
    changes.push_back({led, mode});
  }
  LedMode Led(int led) const override {
    std::lock_guard lock(mutex_);
    // Searches from the newest change back, so the last mode set for that LED wins; an LED never
    // set counts as off.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it)
      if (it->first == led) return it->second;
    return LedMode::kOff;
  }
  // The whole history in call order, for tests that check the sequence and not just the final
  // mode. Reading it directly takes no lock.
  std::vector<std::pair<int, LedMode>> changes;

 private:
  mutable std::mutex mutex_;
};

// The window as the logic sees it; the recorder, when there is one, answers the mode
// query with recorderAnswer (none: no answer).
class NotedView : public PlaybackView {
 public:
  // Must point to the logic before a recorder answer can be delivered; the fixture's Open sets it.
  AlarmPlayback* playback = nullptr;
  bool recorderRuns = false;
  std::optional<int> recorderAnswer;
  std::map<int, std::u16string> texts;
  std::vector<unsigned> sentToRecorder;
  int focus = 0;
  int thumbX = 0;
  int closes = 0;
  // Holds the number of the pass that ended until FinishPass hands it to OnPlayEnded; PlayEnded
  // itself does not call back into the logic.
  std::atomic<int> endedPass{0};

  WindowHandle handle() const override { return 77; }
  void SetText(int id, const std::u16string& text) override { texts[id] = text; }
  void FocusItem(int id) override { focus = id; }
  void MoveVolumeThumb(int x) override { thumbX = x; }
  void BringToFront() override {}
  void Close() override { ++closes; }
  void SetProgress(int) override {}
  void PlayEnded(int pass) override { endedPass = pass; }
  WindowHandle FindWindow(const std::u16string& title) override {
    // The recorder's handle only has to be non-zero and differ from this view's own 77; zero means
    // no such window.
    return recorderRuns && title == kRecorderTitle ? 99 : 0;
  }
  void SendMessage(WindowHandle, unsigned message, std::uintptr_t, std::intptr_t) override {
    sentToRecorder.push_back(message);
    // The answer arrives before SendMessage returns, so the logic is re-entered in the middle of
    // its own query. Other messages are only noted.
    if (message == kMsgRecorderMode && recorderAnswer) playback->OnRecorderMode(*recorderAnswer);
  }
  std::string Text(int id) { return N(texts[id]); }
  // As a new window: nothing told yet, the recorder as given.
  void Reset(bool runs = false, std::optional<int> answer = std::nullopt) {
    // The old logic is forgotten too, so the fixture's Open has to run again before a mode query
    // can be answered.
    playback = nullptr;
    recorderRuns = runs;
    recorderAnswer = answer;
    texts.clear();
    sentToRecorder.clear();
    focus = thumbX = closes = 0;
    endedPass = 0;
  }
};

inline SystemTime Time(int hour, int minute, int second, int day = 14, int month = 3,
                       int year = 2009) {
  // Going through FileTime and back yields the same form of time that a stored alarm time converts
  // to.
  return FileTimeToSystemTime(SystemTimeToFileTime(Moment(year, month, day, hour, minute, second)));
}

// A PCM WAV file of data (8000 Hz, 8-bit mono unless told).
inline std::vector<std::uint8_t> PcmWav(const std::vector<std::uint8_t>& data,
                                        std::uint32_t rate = 8000, std::uint16_t bits = 8) {
  return RiffWave({WavChunk("fmt ", PcmFormatBody(rate, bits)), WavChunk("data", data)});
}

// The 52-byte header of a GSM 06.10 recording, then blocks.
inline std::vector<std::uint8_t> GsmWav(const std::vector<std::uint8_t>& blocks) {
  const std::vector<std::uint8_t> format = {0x31, 0, 1,  0, 0x40, 0x1F, 0, 0, 0x59, 6,
                                            0,    0, 65, 0, 0,    0,    2, 0, 0x40, 1};
  return RiffWave(
      {WavChunk("fmt ", format), WavChunk("fact", {0, 0, 0, 0}), WavChunk("data", blocks)});
}

// Tests set the flags, alarms and recordings first, then call Open, and FinishPass once the
// speaker is free to finish. Open is optional: a derived fixture can use the store, speaker and
// hooks with windows of its own.
class PlaybackTest : public ::testing::Test {
 protected:
  static constexpr char16_t kFolder[] = u"\\Parlivox Pers\\Record\\";

  void SetUp() override {
    VirtualAudioOptions options;
    options.realTime = false;
    // The lambda keeps its own shared pointer, so every sink the audio system makes writes to the
    // one speaker the test looks at.
    options.sink = [speaker = speaker_](std::uint32_t, const WaveFormat&, std::string*) {
      std::lock_guard lock(speaker->mutex);
      ++speaker->opens;
      return std::unique_ptr<VirtualSink>(new HeldSink(speaker));
    };
    audio_ = MakeVirtualAudio(options);
    platform_.audio = *audio_;
    // Forty seconds past 10:57 on 14 March 2009, so an alarm set for 10:57:00 is already due and
    // one for 11:30 is still to come.
    clock_.Set(Time(10, 57, 40));
    hooks_.rescheduleAlarms = [this] { ++reschedules_; };
  }
  void TearDown() override {
    // Must come before the logic is destroyed: a play thread held in Consume would otherwise never
    // finish, and ending the playback waits for it.
    speaker_->SetLimit(SIZE_MAX);
    playback_.reset();
  }

  // Stores an alarm on the recording name in the test folder.
  AlarmRecord AddAlarm(const std::u16string& name, const SystemTime& when, bool notificationSet,
                       bool pending = true) {
    AlarmDatabase database(platform_);
    EXPECT_TRUE(database.Open(true, 0));
    AlarmRecord alarm;
    alarm.fileName = name;
    alarm.folderPath = kFolder;
    alarm.alarmTime = SystemTimeToFileTime(when);
    alarm.pending = pending;
    alarm.notificationSet = notificationSet;
    // These three come from the fixture's flags, so a test sets them before adding the alarm;
    // later changes don't reach stored records.
    alarm.askBeforePlay = askBeforePlay_;
    alarm.vibrate = vibrate_;
    alarm.systemSound = systemSound_;
    EXPECT_TRUE(database.Write(&alarm));
    database.Close();
    return alarm;
  }
  std::vector<AlarmRecord> StoredAlarms() {
    AlarmDatabase database(platform_);
    std::vector<AlarmRecord> out;
    // A database that can't be opened gives an empty list, the same as one without records.
    if (!database.Open(false, 0)) return out;
    RecordList records;
    database.ReadAll(&records);
    // Copies each record, since the list that owns them ends with this method.
    for (std::size_t i = 0; i < records.size(); ++i) out.push_back(*AsAlarm(records[i]));
    database.Close();
    return out;
  }
  void SetRecording(const std::u16string& name, std::vector<std::uint8_t> bytes) {
    fs_.SetFile(kFolder + name, std::move(bytes));
  }
  void Open() {
    playback_ = std::make_unique<AlarmPlayback>(platform_, shell_, keyboard_, hooks_, view_,
                                                [this](int ms) {
                                                  // A pause asked for by the logic is noted and moves
                                                  // the fake clock by its length, so it takes no real
                                                  // time.
                                                  sleeps_.push_back(ms);
                                                  clock_.AdvanceMs(static_cast<std::uint32_t>(ms));
                                                });
    // Has to precede Open, because a mode query sent while opening is answered through this
    // pointer.
    view_.playback = playback_.get();
    playback_->Open();
  }
  // Waits for the play thread to end and hands its end to the logic, as the window does.
  void FinishPass() {
    // Polls in real time, 2000 rounds of 5 ms or about ten seconds, as the play thread does not
    // run on the fake clock.
    for (int i = 0; i < 2000 && !playback_->isIdle(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A failure here leaves only FinishPass; the calling test goes on unless it checks for it.
    ASSERT_TRUE(playback_->isIdle());
    playback_->OnPlayEnded(view_.endedPass);
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& shown : boxes_.shown()) out.push_back(shown.caption + "|" + shown.text);
    return out;
  }

  // Declared before the references below, which bind to its members and need it constructed first.
  TestPlatform t_;
  Platform& platform_ = t_.platform;
  InMemoryFileSystem& fs_ = t_.fs;
  FakeClock& clock_ = t_.clock;
  RecordingMessageBoxes& boxes_ = t_.boxes;
  std::unique_ptr<Notifications>& notifications_ = t_.notifications;
  // Created with the fixture, so it exists when SetUp hands it to the sink factory.
  std::shared_ptr<HeldSpeaker> speaker_ = std::make_shared<HeldSpeaker>();
  std::unique_ptr<AudioSystem> audio_;
  LedShell shell_;
  RecordingKeyboard keyboard_;
  AlarmWindowHooks hooks_;
  int reschedules_ = 0;
  std::vector<int> sleeps_;
  bool askBeforePlay_ = false;
  bool vibrate_ = false;
  bool systemSound_ = false;
  NotedView view_;
  // Declared last because it is built on the platform, shell, keyboard, hooks and view above and
  // must not outlive them.
  std::unique_ptr<AlarmPlayback> playback_;
};

}  // namespace plx::testing
