// The playback window's logic: what reaches the speaker, the buttons, the ways out and
// what they store, the recorder's answer, and recordings that cannot be played.
#include <random>

#include "alarmplayer/alarm_texts.h"
#include "common/wave_out_device.h"
#include "playback_fixture.h"

namespace plx::testing {
namespace {

constexpr char16_t kName[] = u"0314 1057 40.WAV";
// The full path is needed only where a test deletes the file itself; SetRecording and AddAlarm
// take the bare name. The window shows the path without its first folder, so the text expected
// below is "\Record\0314 1057 40.WAV".
const std::u16string kPath = std::u16string(u"\\Parlivox Pers\\Record\\") + kName;

// What a GSM recording decodes to when its blocks are played straight through the mapper.
std::vector<std::uint8_t> DecodedGsm(const std::vector<std::uint8_t>& blocks) {
  // The expected bytes come from a second virtual audio device with its own memory sink, opened
  // through the same mapper. The tests therefore hold no decoded GSM values of their own: they
  // only ask that playback gives the speaker what a plain write of the same blocks gives. The
  // buffers are 1625 bytes, which is 25 blocks of 65.
  auto played = std::make_shared<PlayedAudio>();
  VirtualAudioOptions options;
  options.sink = MemorySink(played);
  auto audio = MakeVirtualAudio(options);
  TestPlatform t;
  t.platform.audio = *audio;
  WaveOutDevice device(t.platform);
  EXPECT_TRUE(device.Allocate(1625, 2));
  EXPECT_EQ(device.Open(WaveFormat::Gsm610(), kWaveMapper), kMmSysErrNoError);
  device.Write(blocks.data(), static_cast<std::uint32_t>(blocks.size()));
  // The blocks need not fill a whole number of buffers: the case with a short tail passes 3 * 1625
  // + 780 bytes. The flush comes before the close, and the sink is read only after both.
  device.Flush();
  device.Close();
  return played->Bytes();
}

TEST_F(PlaybackTest, TheWholeRecordingReachesTheSpeakerAndTheWindowEndsReadyToPlay) {
  // The sizes are chosen around the buffer lengths, 4096 bytes for PCM and 1625 for GSM. 3 * 4096
  // + 1000 leaves a partly filled last buffer, 4 * 4096 leaves none, and 700 never fills even the
  // first. The GSM tail of 12 * 65 = 780 bytes still ends on a whole block.
  struct Case {
    const char* name;
    bool gsm;
    std::size_t bytes;  // of audio
  } cases[] = {
      {"PcmWithAShortTail", false, 3 * 4096 + 1000},
      {"PcmOfWholeBuffers", false, 4 * 4096},
      {"PcmShorterThanABuffer", false, 700},
      {"GsmWithAShortTail", true, 3 * 1625 + 12 * 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The speaker's memory outlives each case, so without this the bytes of the case before would
    // stand in front of the new ones and the comparison below would fail.
    speaker_->bytes.clear();
    const auto data = PositionBytes(0, c.bytes);
    SetRecording(kName, c.gsm ? GsmWav(data) : PcmWav(data));
    AddAlarm(kName, Time(10, 57, 0), true);
    Open();
    EXPECT_EQ(view_.Text(kPlaybackFile), "\\Record\\0314 1057 40.WAV");
    EXPECT_EQ(view_.Text(kPlaybackState), "Playing");
    EXPECT_EQ(view_.Text(kPlayPauseButton), "Pause");
    EXPECT_EQ(view_.Text(kDoneStopButton), "Stop");
    EXPECT_EQ(view_.focus, kPlayPauseButton);
    FinishPass();
    // PCM must arrive byte for byte. For GSM the position bytes are simply taken as blocks, and
    // both sides of the comparison go through the decoder.
    EXPECT_EQ(speaker_->Bytes(), c.gsm ? DecodedGsm(data) : data);
    EXPECT_EQ(view_.Text(kPlaybackState), "Ready to Play");
    EXPECT_EQ(view_.Text(kPlayPauseButton), "Play");
    EXPECT_EQ(view_.Text(kDoneStopButton), "Done");
    // The thumb starts 5 pixels left of the right end: nearly full volume.
    EXPECT_EQ(view_.thumbX, kVolumeTrack.right - 5);
    EXPECT_EQ(speaker_->lastVolume,
              VolumeLevel(kVolumeTrack.right - 5, kVolumeTrack.left, kVolumeTrack.right));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(keyboard_.sent().empty());  // Play/Pause was never pressed
    playback_->OnDoneStop();                // Done
    EXPECT_EQ(view_.closes, 1);
    // Playing to the end stores nothing by itself; the alarm is looked at only after Done, which
    // must clear both flags and ask for exactly one reschedule.
    ASSERT_EQ(StoredAlarms().size(), 1u);
    EXPECT_FALSE(StoredAlarms()[0].pending);
    EXPECT_FALSE(StoredAlarms()[0].notificationSet);
    EXPECT_EQ(reschedules_, 1);
    EXPECT_EQ(shell_.Led(0), LedMode::kOff);
    // The test's store is made anew for the next case.
    playback_.reset();
    // Open takes false here because AddAlarm has already made the store in this case. Emptying it
    // keeps StoredAlarms() at one record in the next case.
    AlarmDatabase database(platform_);
    ASSERT_TRUE(database.Open(false, 0));
    database.DeleteAll();
    database.Close();
    reschedules_ = 0;
    view_.Reset();
  }
}

// Held after the first two buffers, paused, then played on or stopped and played again.
class HeldPlayback : public PlaybackTest {
 protected:
  // Ten buffers, of which the speaker takes two before it holds. Most of the recording is thus
  // still to come when the pause is pressed, however fast the machine is.
  const std::vector<std::uint8_t> data_ = PositionBytes(0, 10 * 4096);
  // The order matters. The limit is set before Open so that playback cannot run through, and the
  // wait makes sure that sound has really reached the speaker before Pause is pressed. Tests that
  // use this helper start with a paused window and held_ filled in.
  void OpenHeldAndPause() {
    SetRecording(kName, PcmWav(data_));
    AddAlarm(kName, Time(10, 57, 0), true);
    speaker_->SetLimit(2 * 4096);
    Open();
    ASSERT_TRUE(speaker_->WaitFor(2 * 4096));
    playback_->OnPlayPause();  // Pause
    EXPECT_TRUE(playback_->isPaused());
    EXPECT_EQ(view_.Text(kPlayPauseButton), "Play");
    // The limit goes only after the pause. From here the speaker would accept everything, so if
    // the count stands still it is the pause that holds the audio back and not the speaker.
    speaker_->SetLimit(SIZE_MAX);
    // What was on its way when the pause came may still arrive; then nothing more.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    held_ = speaker_->Bytes().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(speaker_->Bytes().size(), held_) << "the pause let audio through";
    // Some audio must be left over, or the tests that play on, stop or seek from here would have
    // nothing to show.
    EXPECT_LT(held_, data_.size());
  }
  // How many bytes had reached the speaker once the pause had settled.
  std::size_t held_ = 0;
};

TEST_F(HeldPlayback, PauseThenPlayGoesOnWhereItStopped) {
  OpenHeldAndPause();
  playback_->OnPlayPause();  // Play
  EXPECT_EQ(view_.Text(kPlayPauseButton), "Pause");
  EXPECT_EQ(view_.Text(kPlaybackState), "Playing");
  FinishPass();
  // Equality with the whole recording shows that the pause neither dropped nor repeated a byte.
  // The single open below shows that the same device pass went on.
  EXPECT_EQ(speaker_->Bytes(), data_);
  // Play/Pause was pressed: the focus moves on with the key sequence.
  EXPECT_EQ(keyboard_.sent(), (std::vector<RecordingKeyboard::SentKey>{
                                  {kKeyRight, true}, {kKeyTab, false}, {kKeyRight, false}}));
  EXPECT_EQ(speaker_->opens, 1);
}

TEST_F(HeldPlayback, StopThenPlayStartsAgainFromTheBeginning) {
  OpenHeldAndPause();
  playback_->OnDoneStop();  // Stop
  FinishPass();
  EXPECT_EQ(view_.Text(kDoneStopButton), "Done");
  EXPECT_EQ(view_.Text(kPlaybackState), "Ready to Play");
  // This copy is taken before the second pass because the speaker goes on adding to the same
  // bytes. It has to be a beginning of data_, and the second pass must then add all 40960 bytes
  // after it.
  const auto first = speaker_->Bytes();
  EXPECT_TRUE(keyboard_.sent().empty()) << "Stop forgets the Play/Pause press";
  playback_->OnPlayPause();  // Play: a new pass
  EXPECT_EQ(view_.Text(kDoneStopButton), "Stop");
  FinishPass();
  const auto all = speaker_->Bytes();
  ASSERT_EQ(all.size(), first.size() + data_.size());
  EXPECT_TRUE(std::equal(first.begin(), first.end(), data_.begin()));
  EXPECT_TRUE(std::equal(data_.begin(), data_.end(), all.begin() + first.size()));
  // Stop ends the pass, so the next Play opens the device again, unlike Play after a pause, which
  // leaves the count at 1.
  EXPECT_EQ(speaker_->opens, 2);
  EXPECT_EQ(StoredAlarms()[0].pending, true) << "nothing is stored before a way out";
}

TEST_F(HeldPlayback, ASeekGoesOnFromTheAlignedPositionAndASecondOneSoonAfterIsIgnored) {
  OpenHeldAndPause();
  // Seek percentages count over the whole file, header included: 44 + 40960 = 41004 bytes, so 50
  // percent asks for byte 20502. That is aligned down to 20 * 1024 = 20480, and without the 44
  // header bytes it is audio offset 20436.
  const std::int64_t fileLength = 44 + static_cast<std::int64_t>(data_.size());
  playback_->OnSeek(50);
  // The test does not advance its clock between the two seeks. Had this one counted, playback
  // would have gone on from 36 * 1024 = 36864 and left only 4140 bytes to play, not the 20524
  // expected below.
  playback_->OnSeek(90);  // within 1.5 s: ignored
  playback_->OnPlayPause();
  FinishPass();
  const auto all = speaker_->Bytes();
  // After the buffer that was playing, the audio from the aligned position to the end.
  const std::int64_t from = AlignedSeekPosition(false, 50 * fileLength / 100, 44, 1) - 44;
  const std::size_t tail = data_.size() - static_cast<std::size_t>(from);
  // The speaker also holds what came out before the seek, and how much that is depends on timing.
  // Hence only the end of its bytes is compared, and the total just has to be longer than the
  // tail.
  ASSERT_GT(all.size(), tail);
  EXPECT_TRUE(std::equal(data_.begin() + from, data_.end(), all.end() - tail));
}

// GSM positions go down to a multiple of 1625 and the data start is then added: 5000 gives 3 *
// 1625 + 52 = 4927. PCM positions go down to a multiple of 1024 in the file, then back to a whole
// frame counted from the data start, and never before it. With a start of 46 and frames of 4
// bytes, 5000 gives 4096; 4096 - 46 = 4050 is 1012 frames and 2 bytes, so the result is 4094.
TEST(AlarmPlaybackRules, SeekPositionsAreAlignedToBlocksAfterTheHeader) {
  struct Case {
    bool gsm;
    std::int64_t requested, dataStart;
    std::uint16_t blockAlign;
    std::int64_t expected;
  } cases[] = {
      {true, 0, 52, 65, 52},          {true, 1624, 52, 65, 52},
      {true, 1625, 52, 65, 1677},     {true, 5000, 52, 65, 3 * 1625 + 52},
      {false, 0, 44, 1, 44},          {false, 1023, 44, 1, 44},
      {false, 1024, 44, 1, 1024},     {false, 5000, 44, 2, 4096},
      {false, 5000, 46, 4, 4096 - 2},  // whole frames after an odd data start
      {false, -10, 44, 1, 44},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AlignedSeekPosition(c.gsm, c.requested, c.dataStart, c.blockAlign), c.expected)
        << c.gsm << " " << c.requested;
}

// The level is the thumb's distance from the left end times the whole number 65535 / width.
// Dividing first loses the remainder: on a track 140 wide the step is 468 and the right end
// reaches 140 * 468 = 65520, not 65535. Multiplying first would give other levels along the track.
TEST(AlarmPlaybackRules, VolumeLevelsFollowTheThumbWithTheDivisionFirst) {
  struct Case {
    int x, left, right;
    std::uint32_t level;
  } cases[] = {
      {30, 30, 170, 20},          // 0 becomes 20
      {26, 30, 170, 20},          // left of the track
      {31, 30, 170, 468},         // 65535 / 140 = 468
      {165, 30, 170, 135 * 468},  // the starting thumb
      {170, 30, 170, 140 * 468},  // the right end stays below full
      {100, 0, 100, 100 * 655},   //
      {1, 0, 1, 65535},           // 1 * 65535
      {300, 0, 100, 65535},       // more is capped
  };
  for (const Case& c : cases)
    EXPECT_EQ(VolumeLevel(c.x, c.left, c.right), c.level) << c.x << " " << c.left << " " << c.right;
}

TEST_F(HeldPlayback, VolumeTouchesMoveTheThumbAtMostEvery200MsAndSetTheDevice) {
  OpenHeldAndPause();
  const VolumeTrackGeometry& v = kVolumeTrack;
  playback_->OnVolumeTouch(v.left + 10, v.top + 2);
  EXPECT_EQ(view_.thumbX, v.left + 10);
  playback_->OnVolumeTouch(v.left + 50, v.top + 2);  // too soon
  EXPECT_EQ(view_.thumbX, v.left + 10);
  // With the 200 ms over, time no longer stands in the way, so the next two touches are refused
  // for their place alone. They must not start a new wait either, because the last touch is
  // accepted without the clock moving again.
  clock_.AdvanceMs(200);
  playback_->OnVolumeTouch(v.left + 50, v.top + v.thumbHeight);  // below the thumb
  EXPECT_EQ(view_.thumbX, v.left + 10);
  playback_->OnVolumeTouch(v.right + 1, v.top);  // past the right end
  EXPECT_EQ(view_.thumbX, v.left + 10);
  // The track takes touches half a thumb's width to the left of its left end. The position is
  // below zero on the scale, so the level becomes the lowest one, 20, as checked at the end.
  playback_->OnVolumeTouch(v.left - v.thumbWidth / 2, v.top);  // the thumb's half left
  EXPECT_EQ(view_.thumbX, v.left - v.thumbWidth / 2);
  playback_->OnPlayPause();  // the speaker takes the level with the audio that follows
  FinishPass();
  EXPECT_EQ(speaker_->lastVolume, 20u);
}

// The seconds are dropped before the five minutes are added: 10:57:40 counts as 10:57 and gives
// 11:02:00, not 11:02:40. The later cases carry into the next day, month and year; 2009 has no 29
// February, so 28 February runs into 1 March.
TEST(AlarmPlaybackRules, SnoozeIsFiveMinutesAfterTheWholeMinuteCarryingOn) {
  struct Case {
    SystemTime now, expected;
  } cases[] = {
      {Time(10, 57, 40), Time(11, 2, 0)},
      {Time(10, 50, 0), Time(10, 55, 0)},
      {Time(23, 58, 59, 31, 12, 2009), Time(0, 3, 0, 1, 1, 2010)},
      {Time(23, 56, 1, 28, 2, 2009), Time(0, 1, 0, 1, 3, 2009)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SnoozeTime(c.now), SystemTimeToFileTime(c.expected))
        << c.now.hour << ":" << c.now.minute;
}

// Snooze is pressed while audio is still waiting, so it also has to end a pass that is not
// finished. The alarm stays pending but without its notification flag, since registering is left
// to the reschedule that is counted here.
TEST_F(HeldPlayback, SnoozeStoresTheAlarmPendingFiveMinutesOnAndSchedulesIt) {
  OpenHeldAndPause();
  playback_->OnSnooze();
  EXPECT_EQ(view_.closes, 1);
  const auto stored = StoredAlarms();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_TRUE(stored[0].pending);
  EXPECT_FALSE(stored[0].notificationSet);
  EXPECT_EQ(stored[0].alarmTime, SystemTimeToFileTime(Time(11, 2, 0)));
  EXPECT_EQ(reschedules_, 1);
  EXPECT_EQ(shell_.Led(0), LedMode::kOff);
  playback_->OnCancel();  // after a way out: nothing more
  EXPECT_EQ(reschedules_, 1);
  EXPECT_EQ(view_.closes, 1);
}

TEST_F(PlaybackTest, AskBeforePlayAnsweredCancelStoresTheAlarmAsGoneOffAndPlaysNothing) {
  askBeforePlay_ = true;
  SetRecording(kName, PcmWav(PositionBytes(0, 8000)));
  AddAlarm(kName, Time(10, 57, 0), true);
  // The answer must be waiting before Open, because the question is asked, and answered, during
  // that call.
  boxes_.Answer(kIdCancel);
  Open();
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].caption, "File Management");
  EXPECT_EQ(boxes_.shown()[0].text, "Play the sound file\\Record\\0314 1057 40.WAV");
  EXPECT_EQ(boxes_.shown()[0].flags, kMbOkCancel | kMbIconQuestion);
  EXPECT_TRUE(speaker_->Bytes().empty());
  EXPECT_EQ(speaker_->opens, 0);
  EXPECT_EQ(view_.closes, 1);
  ASSERT_EQ(StoredAlarms().size(), 1u);
  EXPECT_FALSE(StoredAlarms()[0].pending);
  EXPECT_EQ(reschedules_, 1);
}

// The early alarm comes first both in the store and by the clock, so only the notification flag
// can make the later one play. The recordings differ in length, 100 and 200 bytes, which shows at
// the speaker which one was taken.
TEST_F(PlaybackTest, OfTwoPendingAlarmsTheOneHoldingTheNotificationPlays) {
  SetRecording(u"early.WAV", PcmWav(PositionBytes(0, 100)));
  SetRecording(u"later.WAV", PcmWav(PositionBytes(0, 200)));
  AddAlarm(u"early.WAV", Time(10, 0, 0), false);
  AddAlarm(u"later.WAV", Time(10, 57, 0), true);
  Open();
  EXPECT_EQ(N(playback_->recordingPath()), "\\Parlivox Pers\\Record\\later.WAV");
  FinishPass();
  EXPECT_EQ(speaker_->Bytes(), PositionBytes(0, 200));
  playback_->OnDoneStop();
  const auto stored = StoredAlarms();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_TRUE(stored[0].pending) << "the other alarm stays";
  EXPECT_FALSE(stored[1].pending);
}

// The first record is no longer pending and must be passed over, and of the two pending ones the
// first stored is taken. b.WAV needs no file, because it is never played.
TEST_F(PlaybackTest, WithoutANotificationTheFirstPendingPlaysAndWithNoneTheWindowCloses) {
  SetRecording(u"a.WAV", PcmWav(PositionBytes(0, 100)));
  AddAlarm(u"gone.WAV", Time(9, 0, 0), false, /*pending=*/false);
  AddAlarm(u"a.WAV", Time(10, 0, 0), false);
  AddAlarm(u"b.WAV", Time(10, 30, 0), false);
  Open();
  EXPECT_EQ(N(playback_->alarm().fileName), "a.WAV");
  playback_->OnCancel();

  playback_.reset();
  view_.Reset();
  reschedules_ = 0;
  AlarmDatabase database(platform_);
  ASSERT_TRUE(database.Open(false, 0));
  database.DeleteAll();
  database.Close();
  AddAlarm(u"gone.WAV", Time(9, 0, 0), false, /*pending=*/false);
  Open();
  EXPECT_FALSE(playback_->hasAlarm());
  EXPECT_EQ(view_.closes, 1);
  // With no alarm to play nothing in the store has changed, so the window closes without asking
  // for a reschedule.
  EXPECT_EQ(reschedules_, 0);
  EXPECT_FALSE(StoredAlarms()[0].pending);
}

// The seed is fixed, so the noise is the same in every run. The cut file keeps 20 bytes: the 12 of
// the RIFF header and the 8 that head the format chunk, but nothing of the format itself. It is
// made from rateZero, yet ends before the zeroed rate at bytes 24 to 27.
TEST_F(PlaybackTest, RecordingsThatCannotPlayAreSaidAndStoredAsGoneOffWithoutNoise) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> noise(9000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  auto rateZero = PcmWav(PositionBytes(0, 8000));
  rateZero[24] = rateZero[25] = rateZero[26] = rateZero[27] = 0;  // samples per second
  struct Case {
    const char* name;
    std::optional<std::vector<std::uint8_t>> bytes;  // none: no file
    std::vector<std::string> messages;
    bool closesAtOnce;
  } cases[] = {
      {"Missing", std::nullopt, {"Error|Cannot play, alarm file not found."}, true},
      {"RandomBytes", noise, {"Error|Wave File Error"}, false},
      {"RateZero", rateZero, {"Error|Wave File Error"}, false},
      {"HeaderOnly",
       std::vector<std::uint8_t>(rateZero.begin(), rateZero.begin() + 20),
       {"Error|Wave File Error"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playback_.reset();
    view_.Reset();
    reschedules_ = 0;
    sleeps_.clear();
    fs_.DeleteFile(kPath);
    AlarmDatabase database(platform_);
    if (database.Open(true, 0)) database.DeleteAll();
    database.Close();
    // The boxes are cleared after the database work, so that Messages() holds only what this
    // case's Open and Done bring up.
    boxes_.Clear();
    if (c.bytes) SetRecording(kName, *c.bytes);
    AddAlarm(kName, Time(10, 57, 0), true);
    Open();
    // A missing file closes the window within Open. A damaged one leaves it open and ready, and
    // the alarm is stored as gone off only when Done is pressed.
    if (!c.closesAtOnce) {
      FinishPass();
      EXPECT_EQ(view_.Text(kPlaybackState), "Ready to Play");
      EXPECT_EQ(view_.closes, 0);
      playback_->OnDoneStop();  // Done
    } else {
      EXPECT_EQ(sleeps_, (std::vector<int>{200, 200})) << "three looks for the file";
    }
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(view_.closes, 1);
    EXPECT_TRUE(speaker_->Bytes().empty());
    ASSERT_EQ(StoredAlarms().size(), 1u);
    EXPECT_FALSE(StoredAlarms()[0].pending);
    EXPECT_EQ(reschedules_, 1);
  }
}

// 1084 goes out whenever the recorder runs, and its answer decides. No answer, 0 and 1 let the
// alarm play. 2 and 3 make the window give way, with 1049 sent as well. Any other answer, here 7,
// neither plays nor closes.
TEST_F(PlaybackTest, TheRecordersAnswerDecidesWhetherTheAlarmPlays) {
  struct Case {
    const char* name;
    bool recorderRuns;
    std::optional<int> answer;
    bool plays;
    bool closes;
    std::vector<unsigned> sent;
  } cases[] = {
      {"NoRecorder", false, std::nullopt, true, false, {}},
      {"NoAnswer", true, std::nullopt, true, false, {1084}},
      {"Home", true, 0, true, false, {1084}},
      {"Idle", true, 1, true, false, {1084}},
      {"Recording", true, 2, false, true, {1084, 1049}},
      {"Playing", true, 3, false, true, {1084, 1049}},
      {"Unknown", true, 7, false, false, {1084}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playback_.reset();
    view_.Reset(c.recorderRuns, c.answer);
    reschedules_ = 0;
    speaker_->bytes.clear();
    AlarmDatabase database(platform_);
    // In the first case the store may not exist yet. Open(false, 0) does not create it, and then
    // there is nothing to delete.
    if (database.Open(false, 0)) database.DeleteAll();
    database.Close();
    SetRecording(kName, PcmWav(PositionBytes(0, 300)));
    AddAlarm(kName, Time(10, 57, 0), true);
    Open();
    EXPECT_EQ(view_.sentToRecorder, c.sent);
    EXPECT_EQ(view_.closes, c.closes ? 1 : 0);
    if (c.plays) FinishPass();
    EXPECT_EQ(speaker_->Bytes().size(), c.plays ? 300u : 0u);
    // An alarm that gives way to a busy recorder still counts as gone off. Were it left pending,
    // the next reschedule could pick it again.
    if (c.closes) {
      EXPECT_FALSE(StoredAlarms()[0].pending);
      EXPECT_EQ(reschedules_, 1);
    }
    if (c.plays && c.recorderRuns) {
      playback_->OnDoneStop();  // Done repaints the recorder
      EXPECT_EQ(view_.sentToRecorder.back(), 1049u);
    }
  }
}

TEST_F(PlaybackTest, VibrateFlashesLedOneAndSystemSoundLeavesASoundOnlyNotification) {
  vibrate_ = true;
  systemSound_ = true;
  SetRecording(kName, PcmWav(PositionBytes(0, 300)));
  AddAlarm(kName, Time(10, 57, 0), true);
  Open();
  EXPECT_EQ(shell_.changes,
            (std::vector<std::pair<int, LedMode>>{{1, LedMode::kOn}, {1, LedMode::kOff}}));
  // The 2000 ms belong to the vibration and come before the notification is timed, which is why
  // its start is expected at 10:57:42.
  EXPECT_EQ(sleeps_, (std::vector<int>{2000, 200}));
  // The list is read while the window is still playing, so the sound-only notification is
  // registered during Open and not on the way out.
  const auto registered = notifications_->List();
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_TRUE(IsSoundOnly(registered[0]));
  EXPECT_EQ(N(registered[0].trigger.application), N(kAlarmPlayerShortcut));
  EXPECT_EQ(N(registered[0].user->sound), "\\notify.wav");
  EXPECT_EQ(registered[0].user->maxSound, 200u);
  EXPECT_EQ(SystemTimeToFileTime(registered[0].trigger.startTime),
            SystemTimeToFileTime(Time(10, 57, 42)));  // now, after the vibration
  FinishPass();
  playback_->OnDoneStop();
  EXPECT_EQ(shell_.changes.back(), (std::pair<int, LedMode>{0, LedMode::kOff}));
}

}  // namespace
}  // namespace plx::testing
