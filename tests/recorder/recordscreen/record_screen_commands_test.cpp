// The record/playback screen's commands, keys, taps and messages on a fake transport.
#include <gtest/gtest.h>

#include "record_screen_fixture.h"

namespace plx::testing {
namespace {

using B = HardwareButton;
using M = ScreenMode;
using Kind = RecordingStart::Kind;

// The 100 seconds appear as 00:01:40 in both the time and the total. The 8 seconds of the scale
// text are the same 8 that is handed to the tick drawing next to the length.
TEST_F(RecordScreenTest, OpensAnExistingRecordingInIdle) {
  PutFile("memo.WAV", PcmRecording(100));
  OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);

  EXPECT_EQ(view_.TextOf(kNameField), "memo.WAV");
  EXPECT_EQ(screen_->currentFileName(), u"memo.WAV");
  EXPECT_TRUE(view_.IsShown(kRecordedLabel));
  EXPECT_FALSE(view_.IsShown(kRecordingLabel));
  EXPECT_TRUE(view_.trackShown);
  EXPECT_TRUE(view_.IsShown(kVolumeSlider));
  EXPECT_EQ(view_.TextOf(kTimeField), "00:01:40");
  EXPECT_EQ(view_.TextOf(kTotalSuffixField), "/00:01:40");
  EXPECT_EQ(view_.TextOf(kScaleField), "00:08");
  EXPECT_EQ(view_.ticks, (std::pair<std::int64_t, std::int64_t>{100, 8}));
  EXPECT_EQ(view_.marker.left, 54);
  EXPECT_EQ(view_.TextOf(kAlarmStatusField), "Alarm Off");
  EXPECT_TRUE(view_.nameEditable);
  EXPECT_EQ(view_.hotKeyMode, M::Idle);
  // Idle defaults: Rec/Rec+ on a recorded file appends, Overwrite, Home, Play.
  EXPECT_EQ(screen_->IconOf(B::RightNavPad), 19);
  EXPECT_EQ(screen_->IconOf(B::UpNavPad), 21);
  EXPECT_EQ(screen_->IconOf(B::DownNavPad), 20);
  EXPECT_EQ(screen_->IconOf(B::CenterNavPad), 13);
  EXPECT_EQ(view_.images[Index(B::LeftNavPad)], 17);
  // Opening in Idle must leave the transport alone: neither a recording nor a playback starts
  // before a button is pressed.
  EXPECT_TRUE(transport_->starts.empty());
  EXPECT_TRUE(transport_->playbacks.empty());
}

// Opening with a new name already creates the file, but until something is recorded the track,
// scale and volume slider stay hidden and the button offers plain recording, icon 5, instead of
// icon 19.
TEST_F(RecordScreenTest, NewFileNeverRecordedShowsReadyWithoutTrack) {
  OpenScreen(M::Idle, "new.WAV", false, kRecPlusNewFile);

  EXPECT_TRUE(Exists("new.WAV"));
  EXPECT_TRUE(view_.IsShown(kReadyLabel));
  EXPECT_FALSE(view_.IsShown(kRecordedLabel));
  EXPECT_FALSE(view_.trackShown);
  EXPECT_FALSE(view_.IsShown(kVolumeSlider));
  EXPECT_FALSE(view_.IsShown(kScaleField));
  EXPECT_EQ(screen_->IconOf(B::RightNavPad), 5);

  Press(B::CenterNavPad);
  // The bar comes first because this box has an empty caption.
  EXPECT_EQ(Messages(), std::vector<std::string>{"|Can't Play. You must record first"});
  EXPECT_TRUE(transport_->playbacks.empty());
}

// One button leads through the pass: its icon is 22 while recording, 5 while paused and 22 again
// after resuming. The transport sees a single start, for resuming continues the same pass.
TEST_F(RecordScreenTest, RecordModeStartsAtOnceAndPausesAndResumes) {
  OpenScreen(M::Record, "new.WAV", false, kRecPlusNewFile);
  ASSERT_EQ(transport_->starts.size(), 1u);
  EXPECT_EQ(transport_->starts[0].kind, Kind::kNew);
  EXPECT_EQ(transport_->recordPaths[0], "\\Parlivox Pers\\Record\\new.WAV");
  EXPECT_EQ(view_.timers[kDisplayTimer], 500);
  EXPECT_EQ(shell_.led, LedMode::kOn);
  EXPECT_TRUE(view_.graphicShown);
  EXPECT_TRUE(view_.IsShown(kRecordingLabel));
  EXPECT_EQ(screen_->IconOf(B::RightNavPad), 22);

  Press(B::RightNavPad);  // pause
  EXPECT_TRUE(transport_->paused);
  EXPECT_EQ(screen_->IconOf(B::RightNavPad), 5);
  EXPECT_TRUE(view_.IsShown(kPauseLabel));
  EXPECT_FALSE(view_.IsShown(kRecordingLabel));
  EXPECT_EQ(shell_.led, LedMode::kOff);
  EXPECT_EQ(sounds_.played, std::vector<std::string>{"PAUSE"});
  EXPECT_EQ(sleeps_, std::vector<int>{1000});

  // Cleared so that the check after the resume sees just the wait made by the resume.
  sleeps_.clear();
  Press(B::RightNavPad);  // resume: beep first, one second later recording again
  EXPECT_FALSE(transport_->paused);
  EXPECT_EQ(screen_->IconOf(B::RightNavPad), 22);
  EXPECT_EQ(sounds_.played, (std::vector<std::string>{"PAUSE", "beep"}));
  EXPECT_EQ(sleeps_, std::vector<int>{1000});
  EXPECT_TRUE(view_.IsShown(kRecordingLabel));
  EXPECT_FALSE(view_.IsShown(kPauseLabel));
  EXPECT_EQ(shell_.led, LedMode::kOn);
  EXPECT_EQ(transport_->starts.size(), 1u);
}

// Before a GSM pause sounds, the screen waits in steps of 200 until the recorder reports that it
// saw the pause. Here that takes three steps, followed by 400 and then the 1000 that a PCM pause
// has as well.
TEST_F(RecordScreenTest, GsmPauseWaitsUntilTheRecorderDropsABlock) {
  // A new recording takes its format from the settings, so this has to be set before the screen
  // opens.
  settings_.audioType = static_cast<std::int32_t>(AudioFormat::kGsm610);
  OpenScreen(M::Record, "gsm.WAV", false, kRecPlusNewFile);
  ASSERT_TRUE(screen_->isGsm());
  sleeps_.clear();
  // The recorder drops its first block during the third wait.
  onSleep_ = [this] {
    // The current wait is already in sleeps_ when this runs, so size 3 means the third wait and no
    // fourth one follows.
    if (sleeps_.size() == 3) transport_->pauseSeen = true;
  };
  Press(B::RightNavPad);
  EXPECT_EQ(sleeps_, (std::vector<int>{200, 200, 200, 400, 1000}));
  EXPECT_EQ(sounds_.played.back(), "PAUSE");
}

// pauseSeen is never set here, so the waiting has to end by its own limit of 25 steps of 200,
// which is 5000 in all. The pause then goes ahead with its sound.
TEST_F(RecordScreenTest, GsmPauseGivesUpWaitingForAStalledRecorder) {
  settings_.audioType = static_cast<std::int32_t>(AudioFormat::kGsm610);
  OpenScreen(M::Record, "gsm.WAV", false, kRecPlusNewFile);
  sleeps_.clear();
  Press(B::RightNavPad);
  ASSERT_FALSE(sleeps_.empty());
  EXPECT_EQ(std::count(sleeps_.begin(), sleeps_.end(), 200), 25);
  EXPECT_EQ(sounds_.played.back(), "PAUSE");
}

TEST_F(RecordScreenTest, NoSoundsOrBeepsWithoutBeepOnRec) {
  settings_.beepOnRec = false;
  OpenScreen(M::Idle, "new.WAV", false, kRecPlusNewFile);
  Press(B::RightNavPad);  // record
  Press(B::RightNavPad);  // pause
  Press(B::DownNavPad);   // stop
  EXPECT_TRUE(sounds_.played.empty());
  // The one start shows that the presses did act, so the silence comes from the setting.
  EXPECT_EQ(transport_->starts.size(), 1u);
}

// At 8 kHz with 8 bits a second takes 8000 bytes, so 24000 bytes must show as 3 seconds.
TEST_F(RecordScreenTest, StopEndsTheRecordingInIdleWithItsDuration) {
  transport_->bytesPerRecording = 3 * 8000;
  settings_.audioType = static_cast<std::int32_t>(AudioFormat::kPcm8kHz8Bit);
  OpenScreen(M::Record, "new.WAV", false, kRecPlusNewFile);
  // During the first pass the state still says new file; Stop is what turns it into a recorded
  // one.
  EXPECT_EQ(recording_.recPlusState, kRecPlusNewFile);

  Press(B::DownNavPad);
  // Stop hands the transport 300. Play pressed while recording hands it 100 instead, as
  // PlayFromRecordModeStopsWithShortWaits shows.
  EXPECT_EQ(transport_->recordStops, std::vector<int>{300});
  EXPECT_EQ(recording_.mode, M::Idle);
  EXPECT_EQ(recording_.recPlusState, kRecPlusRecorded);
  EXPECT_EQ(sounds_.played.back(), "STOP");
  EXPECT_EQ(screen_->durationSeconds(), 3);
  EXPECT_EQ(view_.TextOf(kTimeField), "00:00:03");
  // After Stop the time field shows the whole length, while the elapsed copy goes back to zero.
  EXPECT_EQ(view_.TextOf(kElapsedCopyField), "00:00:00");
  EXPECT_TRUE(view_.IsShown(kRecordedLabel));
  EXPECT_TRUE(view_.IsShown(kVolumeSlider));
  EXPECT_EQ(view_.timers.count(kDisplayTimer), 0u);
  EXPECT_EQ(shell_.led, LedMode::kOff);
  EXPECT_EQ(screen_->IconOf(B::RightNavPad), 19);
}

// A recording pass that ends before Stop: the capture device did not open, or the volume
// took no more. The screen shows the pass is over, as Stop would, without the stop sound.
TEST_F(RecordScreenTest, APassThatEndedByItselfIsShownAsOver) {
  struct Case {
    const char* name;
    std::size_t bytesWritten;  // by the pass before it ended
    bool recorded;
    const char* time;
  } cases[] = {
      {"NothingRecorded", 0, false, "00:00:00"},
      {"TwoSecondsRecorded", 2 * 8000, true, "00:00:02"},
  };
  settings_.audioType = static_cast<std::int32_t>(AudioFormat::kPcm8kHz8Bit);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty file and a fresh transport: bytes left from an earlier case would
    // count as recorded, and its stops and running flag would blur the checks. Removing a file
    // that does not exist is no error.
    stdfs::remove(HostPath(kFolder, "new.WAV"));
    transport_ = std::make_unique<FakeTransport>(*fs_);
    sounds_.played.clear();
    OpenScreen(M::Record, "new.WAV", false, kRecPlusNewFile);
    ASSERT_EQ(shell_.led, LedMode::kOn);
    ASSERT_TRUE(view_.IsShown(kRecordingLabel));

    // The pass is still running: nothing changes.
    screen_->OnRecordingEnded();
    EXPECT_EQ(recording_.mode, M::Record);

    // The bytes decide how the ended pass is shown: 0 leaves the file new and Ready, 16000 make a
    // recording of 2 seconds.
    transport_->AppendBytes(std::u16string(kFolder) + u"new.WAV", c.bytesWritten);
    transport_->running = false;  // it ended
    screen_->OnRecordingEnded();
    EXPECT_EQ(recording_.mode, M::Idle);
    EXPECT_EQ(shell_.led, LedMode::kOff);
    EXPECT_FALSE(view_.IsShown(kRecordingLabel));
    EXPECT_EQ(view_.IsShown(kRecordedLabel), c.recorded);
    EXPECT_EQ(view_.IsShown(kReadyLabel), !c.recorded);
    EXPECT_EQ(recording_.recPlusState, c.recorded ? kRecPlusRecorded : kRecPlusNewFile);
    EXPECT_EQ(view_.TextOf(kTimeField), c.time);
    EXPECT_EQ(view_.timers.count(kDisplayTimer), 0u);
    EXPECT_EQ(std::count(sounds_.played.begin(), sounds_.played.end(), "STOP"), 0);

    // Heard again (or after Stop): nothing more happens.
    const std::size_t stops = transport_->recordStops.size();
    // The message can arrive once more after the screen has gone back to Idle. It must not stop
    // the transport a second time.
    screen_->OnRecordingEnded();
    EXPECT_EQ(transport_->recordStops.size(), stops);
  }
}

// The presses come at 0, 200 and 251 ms. The second is refused and the third accepted, so the time
// runs from the last press that acted; a refused press does not start it anew.
TEST_F(RecordScreenTest, TwoRecordPressesWithinTheDebounceStartOneRecording) {
  OpenScreen(M::Idle, "new.WAV", false, kRecPlusNewFile);
  clock_.AdvanceMs(1000);
  screen_->RunButton(B::RightNavPad);
  clock_.AdvanceMs(200);
  screen_->RunButton(B::RightNavPad);  // now the pause icon, but too soon
  EXPECT_EQ(transport_->starts.size(), 1u);
  EXPECT_FALSE(transport_->paused);
  clock_.AdvanceMs(51);
  screen_->RunButton(B::RightNavPad);
  EXPECT_TRUE(transport_->paused);
}

// The clock goes from 23:59:59.900 to 00:00:00.300. Subtracting the times of day alone gives
// -86399600 ms instead of 400, which would look like a press that came too soon.
TEST_F(RecordScreenTest, DebounceSurvivesMidnight) {
  SystemTime late = FakeClock::DefaultStart();
  late.hour = 23;
  late.minute = 59;
  late.second = 59;
  late.milliseconds = 900;
  clock_.Set(late);
  OpenScreen(M::Idle, "new.WAV", false, kRecPlusNewFile);
  screen_->RunButton(B::RightNavPad);
  clock_.AdvanceMs(400);  // 00:00:00.300 the next day
  screen_->RunButton(B::RightNavPad);
  EXPECT_TRUE(transport_->paused);
}

// The repeats come 500 ms apart, well beyond the debounce, so it is the key latch and not the time
// that holds them back.
TEST_F(RecordScreenTest, HeldKeyActsOnceUntilReleased) {
  OpenScreen(M::Idle, "new.WAV", false, kRecPlusNewFile);
  clock_.AdvanceMs(1000);
  // False means the key was used as a button and is not passed on to the name field.
  EXPECT_FALSE(screen_->OnKeyDown(kKeyRight));
  clock_.AdvanceMs(500);
  screen_->OnKeyDown(kKeyRight);  // auto-repeat of the held key
  clock_.AdvanceMs(500);
  screen_->OnKeyDown(kKeyRight);
  EXPECT_EQ(transport_->starts.size(), 1u);
  EXPECT_FALSE(transport_->paused);
  screen_->OnKeyUp(kKeyRight);
  // Needs no further step of the clock, since the press that acted was 1000 ms ago.
  screen_->OnKeyDown(kKeyRight);
  EXPECT_TRUE(transport_->paused);
}

// A key pressed on the home screen may still be down when this screen opens. Its repeats must not
// act here, and its release only clears the flag; the next fresh press is the first to start a
// recording.
TEST_F(RecordScreenTest, KeyStillHeldFromHomeDoesNothingUntilReleased) {
  homeKeyDown_ = true;
  OpenScreen(M::Idle, "new.WAV", false, kRecPlusNewFile);
  clock_.AdvanceMs(1000);
  screen_->OnKeyDown(kKeyRight);
  screen_->OnKeyDown(kKeyRight);
  EXPECT_TRUE(transport_->starts.empty());
  screen_->OnKeyUp(kKeyRight);
  EXPECT_FALSE(homeKeyDown_);
  EXPECT_TRUE(transport_->starts.empty());
  screen_->OnKeyDown(kKeyRight);
  EXPECT_EQ(transport_->starts.size(), 1u);
}

TEST_F(RecordScreenTest, ActionAndReturnAreTheCentreButton) {
  PutFile("memo.WAV", PcmRecording(5));
  for (int key : {kKeyAction, kKeyReturn}) {
    OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
    clock_.AdvanceMs(1000);
    // Ends the playback left over from the first key, so the second one also starts from a
    // transport at rest.
    transport_->running = false;
    screen_->OnKeyDown(key);
    screen_->OnKeyUp(key);
    EXPECT_EQ(recording_.mode, M::Playback) << key;
  }
  // The transport is shared by both rounds, so each key accounts for one playback.
  EXPECT_EQ(transport_->playbacks.size(), 2u);
}

// A true result lets the key go on to the name field. It sets the latch all the same, so it is
// released before the screen opens again, this time in Record mode where the name must not be
// edited.
TEST_F(RecordScreenTest, UntranslatedKeysReachTheNameFieldOnlyInIdleWithARecording) {
  PutFile("memo.WAV", PcmRecording(5));
  OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
  EXPECT_TRUE(screen_->OnKeyDown('A'));
  EXPECT_TRUE(screen_->keyLatch());
  screen_->OnKeyUp('A');
  OpenScreen(M::Record, "new.WAV", false, kRecPlusNewFile);
  EXPECT_FALSE(screen_->OnKeyDown('A'));
}

TEST_F(RecordScreenTest, HotKeysActOnPressAndReleaseClearsTheLatch) {
  OpenScreen(M::Idle, "new.WAV", false, kRecPlusNewFile);
  clock_.AdvanceMs(1000);
  // Hot key 400 + 0 is Button 1, which the handheld keeps: nothing runs.
  screen_->OnHotKey(400, kModWindows);
  EXPECT_TRUE(transport_->starts.empty());
  EXPECT_TRUE(screen_->keyLatch());
  // Press and release arrive as the same hot key number; the key-up bit in the modifiers is the
  // sole difference.
  screen_->OnHotKey(400, kModWindows | kModKeyUp);
  EXPECT_FALSE(screen_->keyLatch());
}

TEST_F(RecordScreenTest, PlayAndPlaybackEndingBackInIdle) {
  PutFile("memo.WAV", PcmRecording(10));
  OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
  Press(B::CenterNavPad);
  // False is a plain playback. A rewind starts one with true, as
  // RewindFromRecordModeReplaysTheLastSeconds shows.
  EXPECT_EQ(transport_->playbacks, std::vector<bool>{false});
  EXPECT_EQ(transport_->playbackLabel, "Int Mem \\ Record");
  EXPECT_EQ(recording_.mode, M::Playback);
  EXPECT_TRUE(view_.IsShown(kPlayingLabel));
  EXPECT_TRUE(view_.trackShown);
  EXPECT_EQ(screen_->IconOf(B::CenterNavPad), 23);
  EXPECT_EQ(view_.hotKeyMode, M::Playback);

  // Positions count the 44 byte header, but the time does not: 40000 of 80000 audio bytes at 8000
  // a second are 5 of 10 seconds.
  transport_->fileLength = 44 + 80000;
  screen_->OnPlayProgress(44 + 40000);
  EXPECT_EQ(view_.TextOf(kTimeField), "00:00:05");
  EXPECT_EQ(view_.TextOf(kElapsedCopyField), "00:00:05");
  EXPECT_EQ(view_.marker, MarkerRect(TrackPosition(40044, 80044), screen_->geometry()));

  transport_->running = false;  // the worker ends the pass and posts 1029
  // The transport has to be stopped before this call, as it is when the worker's message arrives.
  // The time field then returns to the full 10 seconds.
  screen_->OnModeChanged(true);
  EXPECT_EQ(recording_.mode, M::Idle);
  EXPECT_TRUE(view_.IsShown(kRecordedLabel));
  EXPECT_FALSE(view_.IsShown(kPlayingLabel));
  EXPECT_EQ(view_.TextOf(kTimeField), "00:00:10");
  EXPECT_EQ(screen_->IconOf(B::CenterNavPad), 13);
}

// While paused, each blink tick turns the time fields off or on: the first hides them, the second
// shows them.
TEST_F(RecordScreenTest, PausedPlaybackBlinksAndResumes) {
  PutFile("memo.WAV", PcmRecording(10));
  OpenScreen(M::Playback, "memo.WAV", true, kRecPlusRecorded);
  ASSERT_EQ(transport_->playbacks.size(), 1u);
  Press(B::CenterNavPad);  // pause
  EXPECT_TRUE(transport_->paused);
  EXPECT_EQ(screen_->IconOf(B::CenterNavPad), 13);
  EXPECT_TRUE(view_.IsShown(kPauseLabel));
  EXPECT_FALSE(view_.IsShown(kPlayingLabel));
  EXPECT_EQ(view_.timers[kBlinkTimer], 500);
  screen_->OnTimer(kBlinkTimer);
  EXPECT_FALSE(view_.IsShown(kTimeField));
  EXPECT_FALSE(view_.IsShown(kElapsedCopyField));
  screen_->OnTimer(kBlinkTimer);
  EXPECT_TRUE(view_.IsShown(kTimeField));
  // The third tick leaves the fields hidden, so the resume below has to show them again as well as
  // end the blinking.
  screen_->OnTimer(kBlinkTimer);

  // Fast forward from a pause must undo the whole pause: the icon, the labels and the blink timer
  // change just as if play had been pressed.
  Press(B::RightNavPad);  // fast forward resumes through the play button
  EXPECT_FALSE(transport_->paused);
  EXPECT_TRUE(transport_->fastForward);
  EXPECT_EQ(screen_->IconOf(B::CenterNavPad), 23);
  EXPECT_TRUE(view_.IsShown(kPlayingLabel));
  EXPECT_TRUE(view_.IsShown(kTimeField));
  EXPECT_EQ(view_.timers.count(kBlinkTimer), 0u);
}

TEST_F(RecordScreenTest, PausedRecordingBlinksTheTimeAndTheSweep) {
  settings_.audioType = static_cast<std::int32_t>(AudioFormat::kPcm8kHz8Bit);
  OpenScreen(M::Record, "new.WAV", false, kRecPlusNewFile);
  // Three seconds of audio behind the 44 byte header. The time and the sweep are both taken from
  // this position.
  transport_->recordPosition = 44 + 8000 * 3;
  screen_->OnTimer(kDisplayTimer);
  EXPECT_EQ(view_.TextOf(kTimeField), "00:00:03");
  SweepPoints running = view_.sweep;
  EXPECT_EQ(running,
            SweepAt(3, screen_->geometry().screenWidth >= 320 ? Point{160, 160} : Point{120, 140}));
  Press(B::RightNavPad);
  // The position does not move during the pause. One tick hides the time and the sweep, and the
  // next must bring back exactly the sweep from before.
  screen_->OnTimer(kDisplayTimer);
  EXPECT_FALSE(view_.IsShown(kTimeField));
  EXPECT_EQ(view_.sweep, NoSweep({120, 140}));
  screen_->OnTimer(kDisplayTimer);
  EXPECT_TRUE(view_.IsShown(kTimeField));
  EXPECT_EQ(view_.sweep, running);
}

// Rewind while recording first ends the pass, so there is a finished recording to play, and then
// starts a playback with the rewind flag set.
TEST_F(RecordScreenTest, RewindFromRecordModeReplaysTheLastSeconds) {
  OpenScreen(M::Record, "new.WAV", false, kRecPlusNewFile);
  Press(B::LeftNavPad);
  EXPECT_EQ(transport_->recordStops, std::vector<int>{300});
  EXPECT_EQ(transport_->playbacks, std::vector<bool>{true});
  EXPECT_EQ(recording_.mode, M::Playback);
  EXPECT_EQ(recording_.recPlusState, kRecPlusRecorded);
}

// Compared with rewind, the stop gets 100 instead of 300 and the playback starts without the
// rewind flag.
TEST_F(RecordScreenTest, PlayFromRecordModeStopsWithShortWaits) {
  OpenScreen(M::Record, "new.WAV", false, kRecPlusNewFile);
  Press(B::CenterNavPad);
  EXPECT_EQ(transport_->recordStops, std::vector<int>{100});
  EXPECT_EQ(transport_->playbacks, std::vector<bool>{false});
}

TEST_F(RecordScreenTest, AppendFromIdleAndFromPlayback) {
  PutFile("memo.WAV", PcmRecording(5));
  OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
  Press(B::RightNavPad);
  ASSERT_EQ(transport_->starts.size(), 1u);
  EXPECT_EQ(transport_->starts[0].kind, Kind::kAppend);
  // Appending from Idle waits once for 300 before recording.
  EXPECT_EQ(sleeps_, std::vector<int>{300});
  EXPECT_EQ(recording_.mode, M::Record);

  // Leads from the appended recording back to Idle and on into Playback, where the overwrite below
  // has to interrupt a running pass.
  Press(B::DownNavPad);    // stop
  Press(B::CenterNavPad);  // play
  sleeps_.clear();
  Press(B::UpNavPad);  // overwrite from the play position in Playback mode
  ASSERT_EQ(transport_->starts.size(), 2u);
  EXPECT_EQ(transport_->starts[1].kind, Kind::kOverwrite);
  // No progress was reported, so the play position is still at the beginning and the overwrite
  // starts right behind the header.
  EXPECT_EQ(transport_->starts[1].overwriteOffset, 44u);
  // True is the stop made when another pass follows at once. The Stop button passes false and lets
  // the playback end by itself.
  EXPECT_EQ(transport_->playbackStops, std::vector<bool>{true});
}

TEST_F(RecordScreenTest, OverwriteFromATappedMiddleUsesTheAlignedOffset) {
  PutFile("memo.WAV", PcmRecording(10));
  const std::uint64_t length = 44 + 80000;
  OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
  clock_.AdvanceMs(1000);
  // Track position 382 is the middle: row 2 at x 225, but taps there end at 224.
  screen_->OnTap({224, screen_->geometry().RowY(1) + 3});
  // The tap gives track position 381 of 764, so the target is 80044 * 381 / 764 = 39917. Without
  // the header that is 39873 bytes, or 4.98 seconds, shown cut down to 4.
  std::uint32_t target = static_cast<std::uint32_t>(length * 381 / 764);
  EXPECT_EQ(transport_->seekTarget, target);
  EXPECT_EQ(view_.marker, MarkerRect(381, screen_->geometry()));
  EXPECT_EQ(view_.TextOf(kTimeField), "00:00:04");

  Press(B::UpNavPad);
  ASSERT_EQ(transport_->starts.size(), 1u);
  EXPECT_EQ(transport_->starts[0].kind, Kind::kOverwrite);
  // The recording starts at the 1024 byte boundary at or below the target: 39917 becomes 38 * 1024
  // = 38912.
  EXPECT_EQ(transport_->starts[0].overwriteOffset, target / 1024 * 1024);
}

// Without a chosen position the overwrite begins at byte 44. Rounding down to 1024 must not apply
// here, as it would give 0 and put audio over the header.
TEST_F(RecordScreenTest, OverwriteWithoutATapStartsAfterTheHeader) {
  PutFile("memo.WAV", PcmRecording(10));
  OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
  Press(B::UpNavPad);
  ASSERT_EQ(transport_->starts.size(), 1u);
  EXPECT_EQ(transport_->starts[0].overwriteOffset, 44u);
}

TEST_F(RecordScreenTest, TapsAreIgnoredOffTheTrackAndRightAfterACommand) {
  PutFile("memo.WAV", PcmRecording(10));
  OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
  clock_.AdvanceMs(1000);
  const TrackGeometry& g = screen_->geometry();
  // The clock is already well past the opening, so these three taps can fail only by their place.
  screen_->OnTap({171, g.RowY(3)});  // right of x 170 on row 4
  screen_->OnTap({100, g.RowY(0) + 11});
  screen_->OnTap({58, g.RowY(0)});  // row 1 starts at 59
  EXPECT_EQ(transport_->seekTarget, 0u);
  screen_->RunButton(B::LeftNavPad);  // rewind: starts playback
  // At 250 ms after the command a tap is still ignored; one millisecond later it counts.
  clock_.AdvanceMs(250);
  screen_->OnTap({100, g.RowY(0)});
  EXPECT_EQ(transport_->seekTarget, 0u);
  clock_.AdvanceMs(1);
  screen_->OnTap({100, g.RowY(0)});
  EXPECT_NE(transport_->seekTarget, 0u);
}

// The name comes from the clock, 14 March 09:26:53. As that file exists, the new one gets "-2",
// and the unchanged size proves the old one was not touched.
TEST_F(RecordScreenTest, NewRecordingFromIdleGetsANameThatTakesNoExistingFile) {
  PutFile("memo.WAV", PcmRecording(5));
  PutFile("0314 0926 53.WAV", PcmRecording(2));
  OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
  Press(B::SideButton);  // "Record" in Idle
  ASSERT_EQ(transport_->starts.size(), 1u);
  EXPECT_EQ(transport_->starts[0].kind, Kind::kNew);
  EXPECT_EQ(screen_->currentFileName(), u"0314 0926 53-2.WAV");
  EXPECT_EQ(view_.TextOf(kNameField), "0314 0926 53-2.WAV");
  EXPECT_EQ(stdfs::file_size(HostPath(kFolder, "0314 0926 53.WAV")), PcmRecording(2).size());
  EXPECT_TRUE(Exists("0314 0926 53-2.WAV"));
  // The session must now describe the new file: a first pass is running and the name no longer
  // stands for an existing recording.
  EXPECT_EQ(recording_.recPlusState, kRecPlusFirstPass);
  EXPECT_FALSE(recording_.opensExisting);
}

TEST_F(RecordScreenTest, VolumeStepsAndLeavingStoresIt) {
  // The setting holds the volume in steps of 5, so "19" means 95. It must be in place before the
  // screen opens and reads it.
  settings_.playVolume = u"19";
  PutFile("memo.WAV", PcmRecording(5));
  OpenScreen(M::Playback, "memo.WAV", true, kRecPlusRecorded);
  EXPECT_EQ(screen_->volume(), 95);
  Press(B::UpperRight);  // volume up
  EXPECT_EQ(screen_->volume(), 100);
  // Full volume is 65535 and not 100 * 655 = 65500, the value that the slider's formula below
  // would give.
  EXPECT_EQ(transport_->volumeLevel, 65535);
  EXPECT_EQ(view_.slider, 100);
  // With steps of 5, eleven presses would leave 45. The steps are larger, so the rise from 95 to
  // 100 was cut off at the top, and here the volume stops at 0.
  for (int i = 0; i < 11; ++i) Press(B::UpperLeft);
  EXPECT_EQ(screen_->volume(), 0);
  EXPECT_EQ(transport_->volumeLevel, 0);
  screen_->OnSlider(35);
  EXPECT_EQ(transport_->volumeLevel, 35 * 655);

  Press(B::DownNavPad);  // stop: the pass ends by itself
  EXPECT_EQ(transport_->playbackStops, std::vector<bool>{false});
  // Stop merely asks a playback to end. The test plays the worker's part, clearing the flag and
  // then sending the message; after that the same button means Home.
  transport_->running = false;
  screen_->OnModeChanged(true);
  Press(B::DownNavPad);  // Parlivox Home
  EXPECT_EQ(view_.closedWith, kIdOk);
  // 35 / 5 = 7, stored with two digits.
  EXPECT_EQ(settings_.playVolume, u"07");
  EXPECT_EQ(recording_.mode, M::Home);
  EXPECT_FALSE(file_->IsOpen());
  EXPECT_EQ(view_.hotKeyMode, M::Home);
}

// Leaving must not abandon a running pass: it is stopped with the same 300 as by the Stop button,
// and the file is closed before the screen is gone.
TEST_F(RecordScreenTest, LeavingWhileRecordingStopsThePass) {
  OpenScreen(M::Record, "new.WAV", false, kRecPlusNewFile);
  screen_->OnOk();
  EXPECT_EQ(transport_->recordStops, std::vector<int>{300});
  EXPECT_EQ(view_.closedWith, kIdOk);
  EXPECT_FALSE(file_->IsOpen());
}

TEST_F(RecordScreenTest, OkIsIgnoredWhileAKeyIsLatched) {
  OpenScreen(M::Idle, "new.WAV", false, kRecPlusNewFile);
  screen_->OnKeyDown('Q');
  screen_->OnOk();
  // -1 means that the screen has not been closed. A key still down blocks OK until its release.
  EXPECT_EQ(view_.closedWith, -1);
  screen_->OnKeyUp('Q');
  screen_->OnOk();
  EXPECT_EQ(view_.closedWith, kIdOk);
}

// The screen closes with OK whatever the answer is; the answer only decides whether the file goes.
// Two buttons carry Delete, one for each round.
TEST_F(RecordScreenTest, DeleteClosesTheScreenThenAsks) {
  buttons_[static_cast<int>(M::Idle)].functions[Index(B::UpperLeft)] = ButtonFunction::Delete;
  buttons_[static_cast<int>(M::Idle)].functions[Index(B::Button1)] = ButtonFunction::Delete;
  for (int answer : {kIdCancel, kIdOk}) {
    PutFile("memo.WAV", PcmRecording(5));
    OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
    boxes_.Clear();
    // The answer has to be queued first, since the box comes up during the press.
    boxes_.Answer(answer);
    Press(answer == kIdOk ? B::UpperLeft : B::Button1);
    EXPECT_EQ(view_.closedWith, kIdOk);
    EXPECT_EQ(Messages(), std::vector<std::string>{"File Management|Delete file \r\nmemo.WAV"});
    EXPECT_EQ(Exists("memo.WAV"), answer != kIdOk);
  }
}

// The card is gone before the message arrives, so the pass is ended with the transport told to
// keep the file closed. The screen closes with Cancel instead of OK, yet still stores the volume
// and returns the mode to Home.
TEST_F(RecordScreenTest, CardRemovedWhileRecordingEndsTheRecordingAndCloses) {
  OpenScreen(M::Record, "card.WAV", false, kRecPlusNewFile, u"SDCard \\ Record");
  ASSERT_EQ(transport_->starts.size(), 1u);
  ASSERT_TRUE(RemoveCard(paths_, "SD Card"));
  screen_->OnStorageCard(true);
  EXPECT_TRUE(transport_->keepFileClosed);
  EXPECT_EQ(transport_->recordStops.size(), 1u);
  EXPECT_FALSE(transport_->running);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Warning|SD card not found."});
  EXPECT_EQ(view_.closedWith, kIdCancel);
  EXPECT_EQ(recording_.mode, M::Home);
  EXPECT_EQ(sounds_.played.back(), "info");
  EXPECT_FALSE(settings_.playVolume.empty());
}

// The message does not say which card it was, so the screen has to look for its own. While that is
// still there, a removal just plays "info" and an insertion "beep", and the recording goes on.
TEST_F(RecordScreenTest, CardEventsThatLeaveTheRecordingAlone) {
  recording_.folderPath = kCardFolder;
  OpenScreen(M::Record, "card.WAV", false, kRecPlusNewFile, u"SDCard \\ Record");
  screen_->OnStorageCard(true);  // another card went, this one is still there
  screen_->OnStorageCard(false);
  EXPECT_EQ(view_.closedWith, -1);
  EXPECT_TRUE(transport_->running);
  EXPECT_FALSE(transport_->keepFileClosed);
  EXPECT_EQ(sounds_.played, (std::vector<std::string>{"info", "beep"}));
}

TEST_F(RecordScreenTest, AlarmPlayerAskingWhileRecording) {
  OpenScreen(M::Record, "new.WAV", false, kRecPlusNewFile);
  screen_->OnAlarmPlayerQuery();
  // The reply carries the current mode as a number, 2 for Record here and 1 for Idle in the next
  // test.
  EXPECT_EQ(view_.sent, std::vector<std::string>{"PlxAlarm 1084 2"});
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"PlxAlarm|Audio Circuit is in use, cannot play audio alarm"});
  EXPECT_EQ(view_.TextOf(kAlarmStatusField), "Alarm Passed");
  EXPECT_EQ(shell_.led, LedMode::kOff);
  // Refusing the alarm must not disturb the recording under way.
  EXPECT_TRUE(transport_->running);
}

TEST_F(RecordScreenTest, AlarmPlayerAskingInIdleOnlyGetsTheMode) {
  OpenScreen(M::Idle, "new.WAV", false, kRecPlusNewFile);
  screen_->OnAlarmPlayerQuery();
  EXPECT_EQ(view_.sent, std::vector<std::string>{"PlxAlarm 1084 1"});
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(view_.TextOf(kAlarmStatusField), "Alarm Off");
}

TEST_F(RecordScreenTest, FilesThatAreNoRecordingOpenButDoNotPlay) {
  std::vector<std::uint8_t> random(5000);
  // The fixed seed makes the same bytes in each run, so a failure can be repeated. The unsigned
  // arithmetic wraps, and the upper bits are taken because the low ones of such a generator repeat
  // after a short cycle.
  std::uint32_t seed = 12345;
  for (auto& b : random) {
    seed = seed * 1103515245 + 12345;
    b = static_cast<std::uint8_t>(seed >> 16);
  }
  // A valid recording apart from its rates. A length worked out by dividing by the byte rate would
  // divide by zero, so the screen has to settle on a length of at least 1 second.
  std::vector<std::uint8_t> rateZero = PcmRecording(1);
  for (int i = 24; i < 32; ++i) rateZero[i] = 0;  // sample rate and byte rate 0
  const std::pair<std::string, std::vector<std::uint8_t>> files[] = {
      {"random.WAV", random}, {"ratezero.WAV", rateZero}, {"short.WAV", {'R', 'I'}}};
  for (const auto& [name, bytes] : files) {
    PutFile(name, bytes);
    boxes_.Clear();
    OpenScreen(M::Playback, name, true, kRecPlusRecorded);
    EXPECT_EQ(recording_.mode, M::Idle) << name;
    EXPECT_GE(screen_->durationSeconds(), 1) << name;
    Press(B::CenterNavPad);
    Press(B::LeftNavPad);
    Press(B::RightNavPad);
    EXPECT_TRUE(transport_->playbacks.empty()) << name;
    EXPECT_TRUE(transport_->starts.empty()) << name;
    // Four messages fit one for the playback refused at opening and one for each of the three
    // presses.
    EXPECT_EQ(Messages().size(), 4u) << name;
    // Opening and refusing must leave a foreign file at its old size.
    EXPECT_EQ(stdfs::file_size(HostPath(kFolder, name)), bytes.size()) << name;
  }
}

TEST_F(RecordScreenTest, MenuIsGrayedOutsideIdleAndWarnsForMailAndBeam) {
  OpenScreen(M::Record, "new.WAV", false, kRecPlusNewFile);
  // The fake menu returns this choice even though it is shown grayed, so the command itself must
  // refuse. Beam is sent directly to show the same for a command without the menu.
  view_.menuChoice = kMenuEmail;
  screen_->OnMenuButton();
  EXPECT_FALSE(view_.menuEnabled);
  screen_->OnMenuCommand(kMenuBeam);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Warning|Cannot send mail during recording or playing back",
                            "Warning|Cannot beam file during recording or playing back"}));
  Press(B::DownNavPad);
  // 0 stands for a menu closed without a choice, so no command runs.
  view_.menuChoice = 0;
  screen_->OnMenuButton();
  EXPECT_TRUE(view_.menuEnabled);
}

// Buttons 1 to 4 belong to the handheld, so a tap on their pictures sends its key with the Windows
// key, 193 to 196 in order. A tap on the right pad runs the screen's own command instead.
TEST_F(RecordScreenTest, KeypadTapsOfButtonsLeftToTheHandheldPressItsKeys) {
  OpenScreen(M::Idle, "new.WAV", false, kRecPlusNewFile);
  for (int id : {kKeypadButton1, kKeypadButton2, kKeypadButton3, kKeypadButton4}) {
    screen_->OnKeypadTap(id);
  }
  EXPECT_EQ(view_.keys, (std::vector<std::string>{"win+193", "win+194", "win+195", "win+196"}));
  clock_.AdvanceMs(1000);
  screen_->OnKeypadTap(kKeypadRight);
  EXPECT_EQ(transport_->starts.size(), 1u);
}

TEST_F(RecordScreenTest, MissingIconKeepsTheOldOneAndSaysSo) {
  // Takes icon 24 out of the table before the screen opens. In Record mode the down pad needs it,
  // so that button gets no image and the error text appears, twice in this opening.
  iconTable_.erase(std::remove_if(iconTable_.begin(), iconTable_.end(),
                                  [](const KeypadIconEntry& e) { return e.code == 24; }),
                   iconTable_.end());
  OpenScreen(M::Record, "new.WAV", false, kRecPlusNewFile);
  EXPECT_EQ(view_.images.count(Index(B::DownNavPad)), 0u);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"|PPC Stop Image error in record",
                                                  "|PPC Stop Image error in record"}));
}

}  // namespace
}  // namespace plx::testing

namespace plx::testing {
namespace {

// %H%M is filled from the fake clock's 09:26, and the extension is added to the result. No file
// has that name yet, so it gets no number.
TEST_F(RecordScreenTest, NewRecordingNamedByTheSettingsTemplate) {
  PutFile("memo.WAV", PcmRecording(5));
  settings_.filenameTemplate = u"Memo %H%M";
  OpenScreen(ScreenMode::Idle, "memo.WAV", true, kRecPlusRecorded);
  Press(HardwareButton::SideButton);
  EXPECT_EQ(screen_->currentFileName(), u"Memo 0926.WAV");
  EXPECT_TRUE(Exists("Memo 0926.WAV"));
}

}  // namespace
}  // namespace plx::testing

namespace plx::testing {
namespace {

// The OEM text has to match exactly: with a space added at the end, both handhelds fall back to
// steady light on LED 0. Stop must turn off both LEDs, whichever of them was in use.
TEST_F(RecordScreenTest, TheRecordingLedIsLedOneOnTheTreoAndBlinksOnTheHandheldThatOnlyBlinks) {
  struct Case {
    const char16_t* oem;
    LedMode led0, led1;  // while recording
  } cases[] = {{u"TOSHIBA e750", LedMode::kBlink, LedMode::kOff},
               {u"Palm Treo 800w", LedMode::kOff, LedMode::kOn},
               {u"Palm Treo 800w ", LedMode::kOn, LedMode::kOff},
               {u"TOSHIBA e750 ", LedMode::kOn, LedMode::kOff}};
  for (const Case& c : cases) {
    // Set before opening, since the screen chooses its LED by this text.
    info_.oemInfo = c.oem;
    OpenScreen(ScreenMode::Record, "new.WAV", false, kRecPlusNewFile);
    EXPECT_EQ(shell_.led, c.led0) << N(c.oem);
    EXPECT_EQ(shell_.led1, c.led1) << N(c.oem);
    Press(HardwareButton::DownNavPad);
    EXPECT_EQ(shell_.led, LedMode::kOff) << N(c.oem);
    EXPECT_EQ(shell_.led1, LedMode::kOff) << N(c.oem);
    // The transport is shared by the cases, so the next one must not find a pass still running.
    transport_->running = false;
  }
}

}  // namespace
}  // namespace plx::testing
