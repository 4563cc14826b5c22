// Playback passes on the fast virtual speaker: every byte to the end of the file, the
// skip and seek requests, the volume, the render device choice and damaged files.
#include <gtest/gtest.h>

#include <random>

#include "faulty_file_system.h"
#include "recorder/core/playback_volume.h"
#include "recording_test_rig.h"
#include "wav_bytes.h"

namespace plx::testing {
namespace {

// Drives the player through EngineRig: a test picks a format, writes a WAV file, plays it and then
// compares the bytes that reached the virtual speaker with the chunk offsets the listener
// collected. Offsets are file positions as the screen counts them, so the audio starts at 44 for
// PCM and 52 for GSM. The callback given to Play runs when a chunk is sent, and a request made
// there takes effect at the next chunk. Table cases cover jumps, device choice and damaged
// headers. Tests that must stop a stuck or paused pass start it by hand instead of calling Play.
constexpr FormatCase kPcm8k8 = kAllFormats[0];
constexpr FormatCase kPcm8k16 = kAllFormats[1];
constexpr FormatCase kPcm11k16 = kAllFormats[3];
constexpr FormatCase kGsm = kAllFormats[8];

// PositionBytes makes each stretch of audio depend on its position, so a chunk played twice,
// skipped or taken from the wrong place shows up in a comparison.
std::vector<std::uint8_t> Numbered(std::size_t count) { return PositionBytes(0, count); }

// Compares the whole output with the whole input, which also catches a tail that is dropped or
// padded.
TEST(PlaybackEngine, PlaysEveryByteUpToTheEndOfTheFileIncludingTheTail) {
  EngineRig rig;
  rig.UseFormat(kPcm8k8);
  // 10.3 s: the last 1496 bytes do not fill a render buffer.
  const auto data = Numbered(82400);
  rig.WriteFile("t.wav", WavBytes(kPcm8k8, data));
  rig.Play("t.wav");

  EXPECT_EQ(rig.played->Bytes(), data);
  const auto positions = rig.listener.positions();
  ASSERT_FALSE(positions.empty());
  EXPECT_EQ(positions.front(), 44u);
  // 82400 / 4096 is 20 whole chunks, so the last position is 44 + 81920 = 81964 and that chunk
  // carries the remaining 480 bytes.
  EXPECT_EQ(positions.back(), 44u + 82400 / 4096 * 4096);
  EXPECT_EQ(rig.listener.passesEnded, 1);
  EXPECT_FALSE(rig.state.playing);
  // The length includes the 44 header bytes, on the same scale as the positions.
  EXPECT_EQ(rig.state.fileLength, 44u + 82400);
}

// One chunk holds 1625 bytes, which is 25 blocks of 65 bytes or one second. The file ends with a
// shorter chunk, and every block of it must still be decoded.
TEST(PlaybackEngine, GsmPlaysOnTheMapperToTheLastBlock) {
  EngineRig rig;
  rig.UseFormat(kGsm);
  rig.RecordNew("g.wav", 3);
  // Half a second more: 12 blocks that do not fill a one-second chunk.
  auto bytes = rig.ReadFile("g.wav");
  bytes.insert(bytes.end(), bytes.begin() + 52, bytes.begin() + 52 + 12 * 65);
  // The header still states the size of the three recorded seconds, so the 780 added bytes are
  // heard only if the pass runs to the end of the file.
  rig.WriteFile("g.wav", bytes);
  rig.Play("g.wav");

  // Decoded: 320 samples of 16 bits per 65-byte block.
  EXPECT_EQ(rig.played->Bytes().size(), (3u * 25 + 12) * 640);
  // The offsets are 1625 apart from 52 on; the last one, 4927, is the chunk with only 12 blocks.
  EXPECT_EQ(rig.listener.positions(), (std::vector<std::uint32_t>{52, 1677, 3302, 4927}));
}

enum class Action { kSeek, kFastForward, kRewind, kRestart };
// Larger than the offsets these cases expect, whose longest file has 160044 bytes, so it can't be
// taken for a real one.
constexpr std::uint32_t kEnd = 0xFFFFFFFFu;  // no chunk follows

// One request made during the pass. The offset must be one at which a chunk really starts after
// alignment, or the step never fires.
struct Step {
  std::uint32_t atOffset;  // acted on when the chunk at this offset is sent
  Action action;
  std::uint32_t target = 0;  // for kSeek
};

// One pass with its requests. The steps fire in the order listed, each waiting for the one before
// it.
struct RequestCase {
  const char* name;
  FormatCase format;
  std::uint32_t seconds;  // length of the recording
  bool replay;            // set before the pass starts
  std::vector<Step> steps;
  std::uint32_t expectedNext;  // the chunk after the last step (or the first one)
};

// GoogleTest finds this overload by the argument's type and prints the name; without it a failure
// would show the struct's raw bytes.
void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.name; }

class PlaybackRequests : public ::testing::TestWithParam<RequestCase> {};

// Runs the steps from the chunk callback, then finds the chunk that carried the last request and
// checks where the pass went next.
TEST_P(PlaybackRequests, JumpAfterTheCurrentChunk) {
  const RequestCase& c = GetParam();
  EngineRig rig;
  rig.UseFormat(c.format);
  // The expected offsets in the table rest on these three values: 6 s steps and a scale tick of 1
  // s. At 16000 bytes a second a step is 96000 bytes.
  rig.state.ffSeconds = 6;
  rig.state.rewSeconds = 6;
  rig.state.scaleSeconds = 1;
  // A replay starts the last 6 s after the first chunk: 160044 - 96000 = 64044. A 3 s file is
  // shorter than that step, so it goes back to 44.
  rig.state.replayRequest = c.replay;
  const std::uint32_t header = c.format.isGsm ? 52 : 44;
  rig.WriteFile("r.wav", WavBytes(c.format, Numbered(c.seconds * c.format.byteRate())));

  std::size_t next = 0;
  rig.Play("r.wav", [&](std::uint32_t offset) {
    // At most one step fires per chunk, and a finished step can't fire again when a jump back
    // plays its offset a second time.
    if (next < c.steps.size() && offset == c.steps[next].atOffset) {
      const Step& step = c.steps[next++];
      switch (step.action) {
        case Action::kSeek:
          // PCM targets are aligned down to 1024 from the start of the file: 44 + 3 * 16000 =
          // 48044 plays from 47104. GSM targets are aligned to whole seconds after the header:
          // 5000 becomes 52 + 3 * 1625 = 4927.
          rig.player->SetSeekTarget(step.target);
          break;
        case Action::kFastForward:
          // From 44 the step lands on 96044. From 111616 it would reach 207616, past the end at
          // 160044, so the pass goes to the last scale tick, 144044 aligned down to 143360.
          rig.player->RequestFastForward();
          break;
        case Action::kRewind:
          // From 128000 the step lands on 32000, which is not aligned again. From 47104 it would
          // fall before the audio, so the pass goes to 44.
          rig.player->RequestRewind();
          break;
        case Action::kRestart:
          rig.player->RequestRestart();
          break;
      }
    }
  });

  // Without this a wrong offset in the table would leave a request unmade, and the checks below
  // would judge an undisturbed pass.
  ASSERT_EQ(next, c.steps.size()) << "a step's chunk was never played";
  const auto positions = rig.listener.positions();
  ASSERT_FALSE(positions.empty());
  EXPECT_EQ(positions[0], header);  // the first chunk is heard before any jump
  // The chunk that carried the last request (the first chunk for a replay).
  std::size_t index = 0;
  // Matches steps to positions in order. The break skips the increment, so index stays on the
  // chunk of the last step: for steps at 44 and 111616 played one after the other it ends at 1.
  // With no steps the body never runs and index stays 0.
  for (std::size_t fired = 0; fired < c.steps.size(); ++index) {
    ASSERT_LT(index, positions.size());
    if (positions[index] == c.steps[fired].atOffset && ++fired == c.steps.size()) break;
  }
  if (c.expectedNext == kEnd) {
    EXPECT_EQ(positions.size(), index + 1) << "the pass went on past the end";
  } else {
    // The pass must have gone on after the request before the next position can be read.
    ASSERT_LT(index + 1, positions.size());
    EXPECT_EQ(positions[index + 1], c.expectedNext);
  }
}

// 10 s of 8000 Hz 16-bit: 16000 bytes a second, file length 160044.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackRequests,
    ::testing::Values(
        RequestCase{"FastForwardMidFile",
                    kPcm8k16,
                    10,
                    false,
                    {{44, Action::kFastForward}},
                    44 + 6 * 16000},
        // From second 7 a 6 s step would pass the end: the last scale tick, aligned.
        RequestCase{"FastForwardNearTheEnd",
                    kPcm8k16,
                    10,
                    false,
                    {{44, Action::kSeek, 44 + 7 * 16000}, {111616, Action::kFastForward}},
                    (160044 - 16000) / 1024 * 1024},
        RequestCase{"GsmFastForwardNearTheEnd",
                    kGsm,
                    10,
                    false,
                    {{52, Action::kSeek, 52 + 7 * 1625}, {52 + 7 * 1625, Action::kFastForward}},
                    52 + 9 * 1625},
        RequestCase{"RewindFromSecond3RestartsAtTheData",
                    kPcm8k16,
                    10,
                    false,
                    {{44, Action::kSeek, 44 + 3 * 16000}, {47104, Action::kRewind}},
                    44},
        RequestCase{"RewindFarIntoTheFile",
                    kPcm8k16,
                    10,
                    false,
                    {{44, Action::kSeek, 44 + 8 * 16000}, {128000, Action::kRewind}},
                    128000 - 6 * 16000},
        RequestCase{"ReplayPlaysTheLastSeconds", kPcm8k16, 10, true, {}, 160044 - 6 * 16000},
        RequestCase{"GsmReplay", kGsm, 10, true, {}, 52 + 16250 - 6 * 1625},
        RequestCase{"ReplayOfAShortFileStartsAtTheData", kPcm8k16, 3, true, {}, 44},
        RequestCase{"TapBelow1024AlignsToTheStartOfTheFile",
                    kPcm8k16,
                    3,
                    false,
                    {{44, Action::kSeek, 500}},
                    0},
        RequestCase{"GsmTapAlignsToWholeSeconds",
                    kGsm,
                    10,
                    false,
                    {{52, Action::kSeek, 5000}},
                    52 + 3 * 1625},
        RequestCase{"TapPastTheEndEndsThePass",
                    kPcm8k16,
                    3,
                    false,
                    {{44, Action::kSeek, 4096 * 20}},
                    kEnd}),
    [](const auto& info) { return std::string(info.param.name); });

// The restart is asked for at the third chunk, so three chunks are heard and then the whole file
// again.
TEST(PlaybackEngine, RestartJumpsBackToTheData) {
  EngineRig rig;
  rig.UseFormat(kPcm8k8);
  rig.WriteFile("s.wav", WavBytes(kPcm8k8, Numbered(5 * 8000)));
  int restarts = 0;
  rig.Play("s.wav", [&](std::uint32_t offset) {
    // The chunk at 8236 is played again after the restart. Without the counter it would ask for
    // another restart every time and the pass would never end.
    if (offset == 44 + 2 * 4096 && restarts++ == 0) rig.player->RequestRestart();
  });
  const auto positions = rig.listener.positions();
  ASSERT_GE(positions.size(), 4u);
  EXPECT_EQ(positions[2], 44u + 2 * 4096);
  EXPECT_EQ(positions[3], 44u);
  // 12288 bytes before the jump and all 40000 after it; the bytes between are heard once, after
  // the restart.
  EXPECT_EQ(rig.played->Bytes().size(), 3 * 4096 + 5u * 8000);
}

TEST(PlaybackEngine, JumpsLandInTheAudioOfAFileFromElsewhere) {
  // A LIST chunk before the audio, which starts at 78. The screen counts as if it started
  // at 44: a tap at 44 + 8192 + 5 aligns to 8192, 8148 bytes into the audio.
  EngineRig rig;
  rig.UseFormat(kPcm8k8);
  const std::vector<std::uint8_t> audio = Numbered(3 * 8000);
  // The audio starts at 78: 12 bytes of RIFF preamble, 24 of format chunk, 34 of LIST chunk and 8
  // of data chunk header.
  rig.WriteFile("l.wav", RiffWave({WavChunk("fmt ", PcmFormatBody(8000, 8)),
                                   WavChunk("LIST", std::vector<std::uint8_t>(26, 'i')),
                                   WavChunk("data", audio)}));
  int chunks = 0;
  rig.Play("l.wav", [&](std::uint32_t) {
    // The first chunk asks for the tap and the third for the restart, so exactly two chunks, at
    // 8192 and 12288, are played from the tapped place.
    if (++chunks == 1) rig.player->SetSeekTarget(44 + 8192 + 5);
    if (chunks == 3) rig.player->RequestRestart();
  });

  std::vector<std::uint8_t> expected(audio.begin(), audio.begin() + 4096);
  // Screen offset 8192 less the 44 the screen assumes is 8148 into the audio. Using the offset as
  // a real file position would start 34 bytes too early.
  expected.insert(expected.end(), audio.begin() + 8148, audio.begin() + 8148 + 2 * 4096);
  expected.insert(expected.end(), audio.begin(), audio.end());
  EXPECT_EQ(rig.played->Bytes(), expected);
  const auto positions = rig.listener.positions();
  ASSERT_GE(positions.size(), 4u);
  EXPECT_EQ(positions[0], 44u);
  EXPECT_EQ(positions[1], 8192u);
  EXPECT_EQ(positions[3], 44u);
  // The length is on the screen's scale too, 44 plus the audio, and leaves out the 34 bytes of the
  // LIST chunk.
  EXPECT_EQ(rig.state.fileLength, 44u + audio.size());
}

// A paused worker sends nothing and reaches no end of file, so the stop has to wake it for the
// pass to finish.
TEST(PlaybackEngine, StopWhilePausedEndsThePass) {
  EngineRig rig;
  rig.UseFormat(kPcm8k8);
  rig.WriteFile("p.wav", WavBytes(kPcm8k8, Numbered(10 * 8000)));
  rig.file->Reopen(EngineRig::Path("p.wav"), false);
  // Set in the listener's callback during the pass and polled by the test thread, hence atomic.
  std::atomic<bool> pausedOnce{false};
  rig.listener.onPosition = [&](std::uint32_t) {
    // The exchange lets only the first chunk pause the pass.
    if (!pausedOnce.exchange(true)) rig.player->PausePlayback();
  };
  rig.player->StartPlaybackPass(u"Main Memory");
  while (!pausedOnce) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  rig.player->StopPlaybackPass(true, std::chrono::milliseconds(1));

  EXPECT_TRUE(rig.state.passFinished);
  // Only the chunk that was sent before the pause: the stop must not let another one out.
  EXPECT_EQ(rig.listener.positions().size(), 1u);
  EXPECT_EQ(rig.listener.passesEnded, 1);
  EXPECT_FALSE(rig.state.playing);
}

// Checks the level at three moments: set before a pass, changed while one plays, and changed
// between two.
TEST(PlaybackEngine, TheVolumeLevelReachesBothChannels) {
  EngineRig rig;
  rig.UseFormat(kPcm8k8);
  rig.WriteFile("v.wav", WavBytes(kPcm8k8, Numbered(4 * 4096)));
  rig.state.volumeLevel = 30 * 655;
  rig.Play("v.wav");
  // The 16-bit level is repeated in both halves of the device's value: 19650 is 0x4CC2, so the
  // device gets 0x4CC24CC2.
  EXPECT_EQ(rig.played->lastVolume, DeviceVolume(30 * 655));
  // Changed while a pass plays: applied at once.
  rig.Play("v.wav", [&](std::uint32_t offset) {
    if (offset == 44 + 4096) rig.player->SetVolume(65535);
  });
  EXPECT_EQ(rig.played->lastVolume, 0xFFFFFFFFu);
  // Changed between passes: kept for the next one.
  rig.player->SetVolume(40 * 655);
  rig.Play("v.wav");
  EXPECT_EQ(rig.played->lastVolume, DeviceVolume(40 * 655));
}

// A file system that owns the one it injects faults into.
class OwningFaultyFileSystem : public FaultyFileSystem {
 public:
  // The base class is initialised before the member, so inner.get() is read while inner still
  // holds the pointer; the move comes after.
  explicit OwningFaultyFileSystem(std::unique_ptr<FileSystem> inner)
      : FaultyFileSystem(inner.get()), inner_(std::move(inner)) {}

 private:
  std::unique_ptr<FileSystem> inner_;
};

// A card that vanishes during a pass must end it as a normal end does, with one notice to the
// listener and no message box.
TEST(PlaybackEngine, ACardThatGoesAwayEndsThePassSilently) {
  OwningFaultyFileSystem* faulty = nullptr;
  EngineRig rig(
      FastAudio(),
      [&](std::unique_ptr<FileSystem> inner) {
        auto wrapped = std::make_unique<OwningFaultyFileSystem>(std::move(inner));
        // The rig takes ownership of the wrapper; this plain pointer stays usable for as long as
        // the rig keeps its file system.
        faulty = wrapped.get();
        return std::unique_ptr<FileSystem>(std::move(wrapped));
      },
      kDeviceWithCard);
  // The test means something only if the card is seen as a card and its folder is not taken for an
  // ordinary one.
  ASSERT_EQ(rig.fs->CardRoots(), std::vector<std::u16string>{u"\\SD Card"});
  rig.UseFormat(kPcm8k8);
  rig.WriteFile("SD Card\\c.wav", WavBytes(kPcm8k8, Numbered(10 * 4096)));
  rig.Play(
      "SD Card\\c.wav",
      [&](std::uint32_t offset) {
        if (offset == 44 + 2 * 4096) faulty->VanishCard(u"\\SD Card");
      },
      u"SDCard1");

  // Chunks at 44, 4140 and 8236. The card goes at the third, and the fourth can't be read.
  EXPECT_EQ(rig.listener.positions().size(), 3u);
  EXPECT_EQ(rig.listener.passesEnded, 1);
  EXPECT_TRUE(rig.boxes.shown().empty());
}

// Render devices that never play: what is sent stays queued until a reset hands it back.
class StalledAudio : public AudioSystem {
 public:
  // The wrapped system is not owned and must outlive this object.
  explicit StalledAudio(AudioSystem* inner) : inner_(inner) {}
  std::uint32_t WaveInDeviceCount() override { return inner_->WaveInDeviceCount(); }
  std::uint32_t WaveOutDeviceCount() override { return inner_->WaveOutDeviceCount(); }
  WaveResult OpenWaveIn(std::unique_ptr<WaveIn>* device, std::uint32_t id, const WaveFormat& format,
                        WaveCallback callback, std::uintptr_t instance) override {
    return inner_->OpenWaveIn(device, id, format, callback, instance);
  }
  WaveResult OpenWaveOut(std::unique_ptr<WaveOut>* device, std::uint32_t id,
                         const WaveFormat& format, WaveCallback callback,
                         std::uintptr_t instance) override {
    const WaveResult result = inner_->OpenWaveOut(device, id, format, callback, instance);
    // Pausing right after opening means the device accepts buffers but never plays one, so none
    // comes back by itself.
    if (result == kMmSysErrNoError) (*device)->Pause();
    return result;
  }
  std::vector<std::string> DescribeDevices() override { return inner_->DescribeDevices(); }
  std::string LastErrorDetail() override { return inner_->LastErrorDetail(); }

 private:
  AudioSystem* inner_;
};

// The worker is blocked in the device and not between chunks, where it would see a stop request by
// itself.
TEST(PlaybackEngine, StopFreesAWorkerWaitingForTheDevice) {
  auto inner = MakeVirtualAudio(FastAudio());
  StalledAudio stalled(inner.get());
  EngineRig rig;
  // Replaced before the pass starts, so that the device it opens is a stalled one. Both audio
  // objects are declared before the rig and so are destroyed after it.
  rig.platform.audio = stalled;
  rig.UseFormat(kPcm8k8);
  rig.WriteFile("b.wav", WavBytes(kPcm8k8, Numbered(10 * 4096)));
  rig.file->Reopen(EngineRig::Path("b.wav"), false);
  rig.player->StartPlaybackPass(u"Main Memory");
  // Both buffers are queued at a device that does not play them: the worker waits in
  // Write for one to come back.
  while (rig.listener.positions().size() < 2 || rig.out->freeCount() != 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Only one pass at a time.
  EXPECT_FALSE(rig.recorder->StartRecordingPass(EngineRig::Path("b.wav")));
  // Both engines share one transport state, so the running playback refuses a recording pass as
  // well as a second playback.
  EXPECT_FALSE(rig.player->StartPlaybackPass(u"Main Memory"));
  rig.player->StopPlaybackPass(true, std::chrono::milliseconds(1));

  EXPECT_TRUE(rig.state.passFinished);
  // The two queued chunks only. The third, for which the worker was waiting, must not be reported
  // once the stop frees a buffer.
  EXPECT_EQ(rig.listener.positions(), (std::vector<std::uint32_t>{44, 44 + 4096}));
  EXPECT_EQ(rig.listener.passesEnded, 1);
}

// The command is a function pointer, so that the two step buttons and the slider share one table.
struct VolumeCase {
  const char* name;
  PlaybackVolume (*command)(int);
  int from;
  int volume;
  std::uint16_t level;
};

// Steps are 10 points and stop at 0 and 100. A level is 655 per point, but 100 gives the full
// 65535 and not 65500.
TEST(PlaybackVolume, StepsAndSlider) {
  const VolumeCase cases[] = {
      {"DownFrom5", VolumeDown, 5, 0, 0},
      {"DownFrom10", VolumeDown, 10, 0, 0},
      {"DownFrom50", VolumeDown, 50, 40, 40 * 655},
      {"UpFrom95", VolumeUp, 95, 100, 65535},
      {"UpFrom90", VolumeUp, 90, 100, 65535},
      {"UpFrom40", VolumeUp, 40, 50, 50 * 655},
      {"UpFrom0", VolumeUp, 0, 10, 10 * 655},
      {"SliderAt100", SliderVolume, 100, 100, 65535},
      {"SliderAt35", SliderVolume, 35, 35, 35 * 655},
  };
  for (const VolumeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PlaybackVolume v = c.command(c.from);
    EXPECT_EQ(v.volume, c.volume);
    EXPECT_EQ(v.level, c.level);
  }
}

// The setting counts in steps of 5 points: 7 gives 35, and 20 or more gives 100. Text after the
// digits is ignored, and "Last" starts at 100. Here 100 gives 65500, unlike the buttons and the
// slider.
TEST(PlaybackVolume, StartsFromTheSetting) {
  const struct {
    const char16_t* setting;
    int volume;
    std::uint16_t level;
  } cases[] = {{u"Last", 100, 65500}, {u"20", 100, 65500}, {u"7", 35, 35 * 655},
               {u"0", 0, 0},          {u"99", 100, 65500}, {u"12 steps", 60, 60 * 655}};
  for (const auto& c : cases) {
    SCOPED_TRACE(N(c.setting));
    const PlaybackVolume v = InitialVolume(c.setting);
    EXPECT_EQ(v.volume, c.volume);
    EXPECT_EQ(v.level, c.level);
  }
  EXPECT_EQ(DeviceVolume(0x1234), 0x12341234u);
}

struct DeviceChoiceCase {
  const char* name;
  // The first number is the sample size a device accepts and the second its rate; 0 accepts any,
  // so {} takes every format in the table.
  std::vector<VirtualDevice> devices;
  FormatCase format;
  // Ids of the devices that opened. One that refused the format is not listed, so {1} means device
  // 0 was passed over.
  std::vector<std::uint32_t> expectedOpened;
  const char* message = "";  // when none opens: what the user is told
};

void PrintTo(const DeviceChoiceCase& c, std::ostream* out) { *out << c.name; }

class PlaybackDeviceChoice : public ::testing::TestWithParam<DeviceChoiceCase> {};

// The devices are tried in order of their ids and the search ends at the first that opens.
TEST_P(PlaybackDeviceChoice, TakesTheFirstDeviceThatAcceptsTheFormat) {
  const DeviceChoiceCase& c = GetParam();
  VirtualAudioOptions options = FastAudio();
  options.renderDevices = c.devices;
  EngineRig rig(options);
  rig.UseFormat(c.format);
  rig.WriteFile("d.wav", WavBytes(c.format, Numbered(2 * 4096)));
  rig.Play("d.wav");

  {
    // The list is shared with the audio side, so it is read under its lock; the block ends the
    // lock before Bytes() is called.
    std::lock_guard lock(rig.played->mutex);
    EXPECT_EQ(rig.played->devicesOpened, c.expectedOpened);
  }
  if (c.expectedOpened.empty()) {
    // One message for all the devices tried, naming the last and why it refused.
    EXPECT_EQ(rig.CountShown(c.message), 1);
    EXPECT_EQ(rig.boxes.shown().size(), 1u);
    // With no device open nothing may be played, yet the pass must still finish and tell the
    // listener, as checked below.
    EXPECT_TRUE(rig.played->Bytes().empty());
  } else {
    EXPECT_TRUE(rig.boxes.shown().empty());
    EXPECT_EQ(rig.played->Bytes().size(), 2u * 4096);
  }
  EXPECT_TRUE(rig.state.passFinished);
  EXPECT_EQ(rig.listener.passesEnded, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackDeviceChoice,
    ::testing::Values(
        DeviceChoiceCase{"EightBitOnTheSecond", {{16, 0, 0}, {8, 0, 0}}, kPcm8k8, {1}},
        DeviceChoiceCase{"ElevenKilohertzOnTheThird",
                         {{0, 8000, 0}, {8, 0, 0}, {0, 11025, 0}, {}},
                         kPcm11k16,
                         {2}},
        DeviceChoiceCase{"AnyDeviceTakesIt", {{}, {}}, kPcm8k16, {0}},
        DeviceChoiceCase{"NoneTakesIt",
                         {{16, 0, 0}, {0, 22050, 0}},
                         kPcm8k8,
                         {},
                         "Device Open Error\r\nSpeaker: render device 1 does not take 8000 Hz "
                         "8-bit mono"},
        DeviceChoiceCase{"NoDeviceAtAll", {}, kPcm8k8, {}, "Device Open Error"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamagedCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

// Writes the low width bytes of value at offset, lowest byte first: 0x31 with width 2 becomes 31
// 00. The field must lie inside the bytes, and width may be at most 4.
std::vector<std::uint8_t> WithField(std::vector<std::uint8_t> bytes, std::size_t offset,
                                    std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return bytes;
}

// A fixed seed gives the same bytes on every run, so a failing case can be repeated.
std::vector<std::uint8_t> RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

class PlaybackDamagedHeader : public ::testing::TestWithParam<DamagedCase> {};

// Whatever the header says, the pass must end once, and the time and marker calculations must cope
// with the values it left in the state.
TEST_P(PlaybackDamagedHeader, PlaysOrReportsTheDevice) {
  const DamagedCase& c = GetParam();
  EngineRig rig;
  rig.WriteFile("x.wav", c.bytes);
  // The format as the screen takes it from the header.
  std::vector<std::uint8_t> header = c.bytes;
  // Works on a copy. Files shorter than 52 bytes are filled up with zeros, so that the fields
  // below can be read even from an empty file.
  header.resize(52, 0);
  const std::uint32_t tag = header[20] | header[21] << 8;
  rig.state.isGsm = tag == 0x31;
  // GSM has no whole number of bits per sample, so the state holds 1625 with 8 bits, which makes
  // 1625 bytes a second.
  rig.state.rate = rig.state.isGsm ? 1625 : Le32At(header, 24);
  rig.state.bits = rig.state.isGsm ? 8 : static_cast<std::uint32_t>(header[34] | header[35] << 8);
  rig.Play("x.wav");

  EXPECT_TRUE(rig.state.passFinished);
  EXPECT_EQ(rig.listener.passesEnded, 1);
  const bool reported = rig.CountShownStarting("Device Open Error") == 1;
  const std::size_t headerBytes = rig.state.isGsm ? 52 : 44;
  // GSM is left out because its decoded size differs from its size in the file; files with nothing
  // after the header have no audio to count.
  if (!reported && c.bytes.size() > headerBytes && !rig.state.isGsm) {
    EXPECT_EQ(rig.played->Bytes().size(), c.bytes.size() - headerBytes);
  }
  if (reported) {
    EXPECT_TRUE(rig.played->Bytes().empty());
  }
  EXPECT_EQ(ElapsedRecordingSeconds(rig.state), 0u);
  if (rig.state.ByteRate() == 0) {
    EXPECT_EQ(ElapsedPlaybackSeconds(rig.state), 0u);
  }
  // 764 is the end of the marker's track, and a damaged file must not push the marker past it.
  EXPECT_LE(PlaybackMarkerPosition(rig.state), 764u);
}

TEST(PlaybackProgress, ElapsedSecondsAndMarker) {
  TransportState state;
  state.rate = 8000;
  state.bits = 16;
  state.fileLength = 160044;
  // 3 s and 100 bytes into the audio. The seconds leave out the header, 48100 / 16000 = 3, while
  // the marker counts the whole position: 48144 * 764 / 160044 = 229.
  state.playPosition = 44 + 3 * 16000 + 100;
  EXPECT_EQ(ElapsedPlaybackSeconds(state), 3u);
  EXPECT_EQ(PlaybackMarkerPosition(state), (44u + 3 * 16000 + 100) * 764 / 160044);
  // The marker's calculation divides by the length, so zero has to be caught first.
  state.fileLength = 0;  // nothing measured yet
  EXPECT_EQ(PlaybackMarkerPosition(state), 0u);
}

// Three kinds of damage: single format fields set to zero, random contents, and files that end
// early, at 0, 10, 20 and 44 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackDamagedHeader,
    ::testing::Values(
        DamagedCase{"RateZero", WithField(WavBytes(kPcm8k8, Numbered(8000)), 24, 0, 4)},
        DamagedCase{"BitsZero", WithField(WavBytes(kPcm8k8, Numbered(8000)), 34, 0, 2)},
        DamagedCase{"BlockAlignZero", WithField(WavBytes(kPcm8k16, Numbered(8000)), 32, 0, 2)},
        DamagedCase{"RandomBytes", RandomBytes(5000, 7)},
        DamagedCase{"RandomGsm", WithField(RandomBytes(5000, 9), 20, 0x31, 2)},
        DamagedCase{"ShortFile", RandomBytes(10, 3)},
        DamagedCase{"PreambleOnly", {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                                     'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0}},
        DamagedCase{"HeaderOnly", WavBytes(kPcm8k8, {})}, DamagedCase{"Empty", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plx::testing
