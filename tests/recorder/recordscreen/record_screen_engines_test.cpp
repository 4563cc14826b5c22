// The record/playback screen's commands on the real engines and virtual audio, as fast as
// the machine goes: what ends up in the file and what reaches the speaker.
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "audio_helpers.h"
#include "common/wave_out_device.h"
#include "faulty_file_system.h"
#include "peer_tools.h"
#include "platform/audio.h"
#include "platform/audio_backends.h"
#include "record_screen_fixture.h"
#include "recorder/core/wave_in_device.h"
#include "recorder/recordscreen/engine_transport.h"
#include "recorder/recordscreen/record_screen_times.h"
#include "wav_bytes.h"

namespace plx::testing {
namespace {

using B = HardwareButton;
using M = ScreenMode;
using namespace std::chrono_literals;

constexpr std::uint32_t kBlock = 1024;  // PCM capture block

// Hears the capture loop on the worker: parks it at a chosen kept or dropped block until
// the test has pressed its button, or ends the capture there, so every byte is known.
class BlockGate : public TransportListener {
 public:
  struct Stop {
    std::uint64_t kept = 0;     // act after this many kept blocks (0: see dropped)
    std::uint64_t dropped = 0;  // or after this many dropped blocks
    bool endCapture = false;    // end the capture loop instead of parking
  };

  void Plan(std::vector<Stop> stops, TransportState* state) {
    std::lock_guard lock(mutex_);
    stops_ = std::move(stops);
    state_ = state;
    kept_ = dropped_ = 0;
    parked_ = false;
  }
  void OnBlockCaptured(std::uint64_t, bool kept) override {
    std::unique_lock lock(mutex_);
    (kept ? kept_ : dropped_)++;
    if (stops_.empty()) return;
    const Stop& next = stops_.front();
    bool due = next.kept ? kept_ == next.kept && kept : dropped_ == next.dropped && !kept;
    if (!due) return;
    bool end = next.endCapture;
    stops_.erase(stops_.begin());
    if (end) {
      state_->recording = false;
      ended_ = true;
      changed_.notify_all();
      return;
    }
    parked_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !parked_; });
  }
  // Test thread: waits until the worker is parked (or the capture ended), with a bound.
  bool WaitParked() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 20s, [this] { return parked_; });
  }
  bool WaitEnded() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 20s, [this] { return ended_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    parked_ = false;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Stop> stops_;
  TransportState* state_ = nullptr;
  std::uint64_t kept_ = 0;
  std::uint64_t dropped_ = 0;
  bool parked_ = false;
  bool ended_ = false;
};

class RecordScreenEngines : public RecordScreenTest {
 protected:
  void SetUp() override {
    RecordScreenTest::SetUp();
    VirtualAudioOptions options;
    options.realTime = false;
    options.source = PositionSource();
    options.sink = MemorySink(played_);
    audio_ = MakeVirtualAudio(std::move(options));
    platform_.audio = *audio_;
    settings_.audioType = static_cast<std::int32_t>(AudioFormat::kPcm8kHz8Bit);
    settings_.rewSize = u"2 sec";
    MakeEngine();
  }

  // The engines over file_, reporting to posted_.
  void MakeEngine() {
    engine_.reset();
    auto engine = std::make_unique<EngineTransport>(
        platform_, *file_,
        [this](unsigned message, std::uintptr_t w, std::intptr_t) {
          std::lock_guard lock(postedMutex_);
          posted_.push_back({message, w});
        },
        nullptr, &gate_);
    engineTransport_ = engine.get();
    engine_ = std::move(engine);
  }

  // A recording pass that ends by itself says so by a posted message: delivers it once
  // it has come (within a bound far beyond any slowness).
  bool DeliverRecordingEnded() {
    for (int i = 0; i < 4000; ++i) {
      bool ended = false;
      {
        std::lock_guard lock(postedMutex_);
        for (auto it = posted_.begin(); it != posted_.end(); ++it) {
          if (it->first != kMsgRecordingEnded) continue;
          posted_.erase(it);
          ended = true;
          break;
        }
      }
      if (ended) {
        screen_->OnRecordingEnded();
        return true;
      }
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  TransportState& state() { return engineTransport_->state(); }

  // Waits for a playback pass to end, then delivers what its worker posted.
  void FinishPlayback() {
    for (int i = 0; i < 2000 && engineTransport_->PassRunning(); ++i) {
      std::this_thread::sleep_for(5ms);
    }
    ASSERT_FALSE(engineTransport_->PassRunning());
    // Its last post follows passFinished; wait for it too.
    for (int i = 0; i < 2000 && !PostedModeChange(); ++i) std::this_thread::sleep_for(5ms);
    std::vector<std::pair<unsigned, std::uintptr_t>> posted;
    {
      std::lock_guard lock(postedMutex_);
      posted.swap(posted_);
    }
    for (auto [message, w] : posted) {
      if (message == kMsgModeChanged) screen_->OnModeChanged(w == 1);
      if (message == kMsgPlayProgress) screen_->OnPlayProgress(static_cast<std::uint32_t>(w));
    }
  }
  bool PostedModeChange() {
    std::lock_guard lock(postedMutex_);
    for (auto [message, w] : posted_) {
      if (message == kMsgModeChanged) return true;
    }
    return false;
  }

  std::vector<std::uint8_t> FileBytes(const std::string& name,
                                      const std::u16string& folder = kFolder) {
    std::ifstream in(HostPath(folder, name), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
  }
  // The WAV file is whole: its sizes agree with its length.
  static void ExpectValidPcm(const std::vector<std::uint8_t>& bytes) {
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(Le32(bytes, 40), bytes.size() - 44);
    EXPECT_EQ(Le32(bytes, 4), Le32(bytes, 40) + 36);
  }
  std::string Sox(const std::string& args) {
    std::string out;
    FILE* pipe = popen(("sox " + args + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    return out;
  }

  std::shared_ptr<PlayedAudio> played_ = std::make_shared<PlayedAudio>();
  std::unique_ptr<AudioSystem> audio_;
  BlockGate gate_;
  EngineTransport* engineTransport_ = nullptr;
  std::mutex postedMutex_;
  std::vector<std::pair<unsigned, std::uintptr_t>> posted_;
};

std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(RecordScreenEngines, RecordPauseResumeStopKeepsOnlyTheRecordedSecondsThenPlays) {
  OpenScreen(M::Idle, "new.WAV", false, kRecPlusNewFile);
  gate_.Plan({{12, 0, false}, {0, 5, false}, {24, 0, true}}, &state());
  Press(B::RightNavPad);  // record
  ASSERT_TRUE(gate_.WaitParked());
  Press(B::RightNavPad);  // pause, while the worker waits after block 12
  EXPECT_TRUE(state().paused);
  gate_.Release();
  ASSERT_TRUE(gate_.WaitParked());  // five blocks dropped
  Press(B::RightNavPad);            // resume
  EXPECT_FALSE(state().paused);
  gate_.Release();
  ASSERT_TRUE(gate_.WaitEnded());
  Press(B::DownNavPad);  // stop
  EXPECT_EQ(recording_.mode, M::Idle);
  EXPECT_EQ(recording_.recPlusState, kRecPlusRecorded);

  std::vector<std::uint8_t> bytes = FileBytes("new.WAV");
  ExpectValidPcm(bytes);
  std::vector<std::uint8_t> data(bytes.begin() + 44, bytes.end());
  // Blocks 0 to 11, then 17 to 28: the five paused blocks are not in the file.
  EXPECT_EQ(data, Concat(PositionBytes(0, 12 * kBlock), PositionBytes(17 * kBlock, 12 * kBlock)));
  EXPECT_EQ(screen_->durationSeconds(), 3);
  EXPECT_EQ(view_.TextOf(kTimeField), "00:00:03");
  std::string info = Sox("--i '" + HostPath(kFolder, "new.WAV") + "'");
  EXPECT_NE(info.find("Sample Rate    : 8000"), std::string::npos) << info;
  EXPECT_NE(info.find("24576 samples"), std::string::npos) << info;

  Press(B::CenterNavPad);  // play
  EXPECT_EQ(recording_.mode, M::Playback);
  FinishPlayback();
  EXPECT_EQ(recording_.mode, M::Idle);
  std::vector<std::uint8_t> heard = played_->Bytes();
  // Whole chunks of 4096 reach the speaker; the last partial one is not sent.
  ASSERT_GE(heard.size() + 4096, data.size());
  ASSERT_LE(heard.size(), data.size());
  EXPECT_TRUE(std::equal(heard.begin(), heard.end(), data.begin()));
}

TEST_F(RecordScreenEngines, RewindFromRecordModePlaysTheLastRewindSeconds) {
  // Planned before the screen starts the pass: the worker may capture blocks at once.
  gate_.Plan({{40, 0, true}}, &state());
  OpenScreen(M::Record, "new.WAV", false, kRecPlusNewFile);
  ASSERT_TRUE(gate_.WaitEnded());
  Press(B::LeftNavPad);  // rewind
  EXPECT_EQ(recording_.mode, M::Playback);
  FinishPlayback();
  std::vector<std::uint8_t> bytes = FileBytes("new.WAV");
  ExpectValidPcm(bytes);
  ASSERT_EQ(bytes.size(), 44u + 40 * kBlock);
  // The player hears its first chunk before it acts on the request, then the last two
  // seconds, from offset L - 16000.
  std::vector<std::uint8_t> first(bytes.begin() + 44, bytes.begin() + 44 + 4096);
  std::vector<std::uint8_t> tail(bytes.end() - 16000, bytes.end());
  std::vector<std::uint8_t> heard = played_->Bytes();
  ASSERT_GT(heard.size(), first.size());
  EXPECT_TRUE(std::equal(first.begin(), first.end(), heard.begin()));
  std::vector<std::uint8_t> rest(heard.begin() + 4096, heard.end());
  ASSERT_LE(rest.size(), tail.size());
  EXPECT_GE(rest.size() + 4096, tail.size());
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), tail.begin()));
}

TEST_F(RecordScreenEngines, OverwriteFromATappedMiddleWritesFromTheAlignedMiddle) {
  std::vector<std::uint8_t> original = PcmRecording(10);
  for (std::size_t i = 44; i < original.size(); ++i) original[i] = static_cast<std::uint8_t>(i * 7);
  PutFile("memo.WAV", original);
  OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
  clock_.AdvanceMs(1000);
  screen_->OnTap({224, screen_->geometry().RowY(1)});  // track position 381 of 764
  const std::uint32_t offset =
      static_cast<std::uint32_t>(original.size() * 381 / 764) / 1024 * 1024;
  gate_.Plan({{8, 0, true}}, &state());
  Press(B::UpNavPad);  // overwrite
  ASSERT_TRUE(gate_.WaitEnded());
  Press(B::DownNavPad);

  std::vector<std::uint8_t> bytes = FileBytes("memo.WAV");
  ASSERT_EQ(bytes.size(), original.size());
  ExpectValidPcm(bytes);
  EXPECT_TRUE(std::equal(bytes.begin() + 44, bytes.begin() + offset, original.begin() + 44));
  std::vector<std::uint8_t> written(bytes.begin() + offset, bytes.begin() + offset + 8 * kBlock);
  EXPECT_EQ(written, PositionBytes(0, 8 * kBlock));
  EXPECT_TRUE(std::equal(bytes.begin() + offset + 8 * kBlock, bytes.end(),
                         original.begin() + offset + 8 * kBlock));
}

TEST_F(RecordScreenEngines, AppendGrowsTheFile) {
  std::vector<std::uint8_t> original = PcmRecording(2);
  PutFile("memo.WAV", original);
  OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
  gate_.Plan({{4, 0, true}}, &state());
  Press(B::RightNavPad);  // Rec/Rec+ on a recorded file appends
  ASSERT_TRUE(gate_.WaitEnded());
  Press(B::DownNavPad);
  std::vector<std::uint8_t> bytes = FileBytes("memo.WAV");
  ASSERT_EQ(bytes.size(), original.size() + 4 * kBlock);
  ExpectValidPcm(bytes);
  EXPECT_TRUE(std::equal(original.begin() + 44, original.end(), bytes.begin() + 44));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + original.size(), bytes.end()),
            PositionBytes(0, 4 * kBlock));
  EXPECT_EQ(view_.TextOf(kTotalSuffixField), "/00:00:02");
}

TEST_F(RecordScreenEngines, CardRemovedWhileRecordingLeavesAValidWavAndCloses) {
  recording_.folderPath = kCardFolder;
  gate_.Plan({{6, 0, false}}, &state());
  OpenScreen(M::Record, "card.WAV", false, kRecPlusNewFile, u"SDCard \\ Record");
  ASSERT_TRUE(gate_.WaitParked());
  ASSERT_TRUE(RemoveCard(paths_, "SD Card"));
  gate_.Release();
  screen_->OnStorageCard(true);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Warning|SD card not found."});
  EXPECT_EQ(view_.closedWith, kIdCancel);
  EXPECT_FALSE(engineTransport_->PassRunning());
  EXPECT_FALSE(file_->IsOpen());
  std::vector<std::uint8_t> bytes = FileBytes("card.WAV", kCardFolder);
  ExpectValidPcm(bytes);
  EXPECT_GE(bytes.size(), 44u + 6 * kBlock);
  std::string info = Sox("--i '" + HostPath(kCardFolder, "card.WAV") + "'");
  EXPECT_NE(info.find("Sample Rate    : 8000"), std::string::npos) << info;
}

TEST_F(RecordScreenEngines, AMicrophoneThatWillNotOpenLeavesTheScreenIdleAndSaysWhy) {
  FaultyAudio busy(audio_.get());
  busy.faults.openIn = kMmSysErrAllocated;
  platform_.audio = busy;
  OpenScreen(M::Record, "new.WAV", false, kRecPlusNewFile);
  ASSERT_TRUE(DeliverRecordingEnded());

  EXPECT_EQ(Messages(), std::vector<std::string>{"|Device Open Error\r\nMicrophone: the device is "
                                                 "in use"});
  EXPECT_EQ(recording_.mode, M::Idle);
  EXPECT_EQ(recording_.recPlusState, kRecPlusNewFile);
  EXPECT_EQ(shell_.led, LedMode::kOff);
  EXPECT_FALSE(view_.IsShown(kRecordingLabel));
  EXPECT_FALSE(view_.IsShown(kRecordedLabel));
  EXPECT_TRUE(view_.IsShown(kReadyLabel));
  EXPECT_EQ(view_.TextOf(kTimeField), "00:00:00");
  EXPECT_EQ(FileBytes("new.WAV").size(), 44u);

  // Once the microphone is free, the same screen records.
  platform_.audio = *audio_;
  gate_.Plan({{4, 0, true}}, &state());
  Press(B::RightNavPad);
  ASSERT_TRUE(gate_.WaitEnded());
  Press(B::DownNavPad);
  EXPECT_EQ(recording_.recPlusState, kRecPlusRecorded);
  std::vector<std::uint8_t> bytes = FileBytes("new.WAV");
  ExpectValidPcm(bytes);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 44, bytes.end()),
            PositionBytes(0, 4 * kBlock));
}

TEST_F(RecordScreenEngines, AVolumeThatFillsUpEndsTheRecordingInIdle) {
  FaultyFileSystem full(fs_.get());
  platform_.fs = full;
  file_ = std::make_unique<WaveFile>(full, boxes_);
  MakeEngine();
  full.SetFreeSpace(3 * 8000);
  OpenScreen(M::Record, "new.WAV", false, kRecPlusNewFile);
  ASSERT_TRUE(DeliverRecordingEnded());

  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Error!|Recording fail due to unsufficient memory space"});
  EXPECT_EQ(recording_.mode, M::Idle);
  EXPECT_EQ(recording_.recPlusState, kRecPlusRecorded);
  EXPECT_EQ(shell_.led, LedMode::kOff);
  EXPECT_FALSE(view_.IsShown(kRecordingLabel));
  EXPECT_TRUE(view_.IsShown(kRecordedLabel));
  EXPECT_EQ(view_.timers.count(kDisplayTimer), 0u);
  // What the volume took is shown as recorded. (The file's sizes under a full volume are
  // the engine's tests' concern; this fake counts the final size patch as new bytes too.)
  std::vector<std::uint8_t> bytes = FileBytes("new.WAV");
  ASSERT_GT(bytes.size(), 44u + 8000);
  EXPECT_EQ(view_.TextOf(kTimeField), "00:00:0" + std::to_string(bytes.size() / 8000));
}

TEST_F(RecordScreenEngines, GsmPauseWaitsForADroppedBlockAndTheFileStaysReadable) {
  settings_.audioType = static_cast<std::int32_t>(AudioFormat::kGsm610);
  // The screen's waits take real time here, so the worker moves on meanwhile.
  onSleep_ = [] { std::this_thread::sleep_for(20ms); };
  // The worker waits at its first dropped block, after it has reported it.
  gate_.Plan({{3, 0, false}, {0, 1, false}}, &state());
  OpenScreen(M::Record, "gsm.WAV", false, kRecPlusNewFile);
  ASSERT_TRUE(gate_.WaitParked());
  gate_.Release();
  sleeps_.clear();
  Press(B::RightNavPad);  // pause
  EXPECT_TRUE(state().pauseSeen);
  ASSERT_TRUE(gate_.WaitParked());
  gate_.Release();
  int polls = static_cast<int>(std::count(sleeps_.begin(), sleeps_.end(), 200));
  EXPECT_LT(polls, 25);
  EXPECT_EQ(sounds_.played.back(), "PAUSE");
  Press(B::RightNavPad);  // resume
  Press(B::DownNavPad);   // stop
  std::vector<std::uint8_t> bytes = FileBytes("gsm.WAV");
  ASSERT_GE(bytes.size(), 52u + 3 * 1625u);
  EXPECT_EQ(Le32(bytes, 48), bytes.size() - 52);
  EXPECT_EQ((bytes.size() - 52) % 1625, 0u);
  std::string info = Sox("--i '" + HostPath(kFolder, "gsm.WAV") + "'");
  EXPECT_NE(info.find("GSM"), std::string::npos) << info;
}

TEST_F(RecordScreenEngines, AFileThatIsNoRecordingIsNeverPlayed) {
  std::vector<std::uint8_t> noise(20000);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 131 + 7);
  PutFile("noise.WAV", noise);
  OpenScreen(M::Playback, "noise.WAV", true, kRecPlusRecorded);
  Press(B::CenterNavPad);
  EXPECT_FALSE(engineTransport_->PassRunning());
  EXPECT_TRUE(played_->Bytes().empty());
  EXPECT_EQ(FileBytes("noise.WAV"), noise);
}

// Files other programs wrote: the screen times them by their audio, as sox does.
TEST_F(RecordScreenEngines, AFileFromElsewhereShowsTheDurationSoxReads) {
  for (const char* tool : {"sox", "soxi", "ffmpeg"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  struct Peer {
    const char* name;
    std::string command;
  };
  const std::string tone =
      "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=8000:duration=";
  const Peer peers[] = {
      {"sox-gsm.WAV", "sox -n -r 8000 -c 1 -e gsm-full-rate OUT synth 3 sine 440"},
      {"junk.WAV", tone + "2 -c:a pcm_u8 -rf64 auto OUT"},
      {"metadata.WAV",
       tone + "2 -c:a pcm_u8 -write_bext 1 -metadata comment=$(printf '%030000d' 0) OUT"},
  };
  for (const Peer& peer : peers) {
    SCOPED_TRACE(peer.name);
    std::string command = peer.command;
    const std::string host = HostPath(kFolder, peer.name);
    command.replace(command.find("OUT"), 3, Quoted(host));
    ASSERT_EQ(RunCommand(command).exitCode, 0);
    const std::vector<std::uint8_t> written = FileBytes(peer.name);
    OpenScreen(M::Idle, peer.name, true, kRecPlusRecorded);
    const std::int64_t seconds = std::llround(SoxSeconds(host));
    EXPECT_EQ(screen_->durationSeconds(), seconds);
    EXPECT_EQ(view_.TextOf(kTimeField), N(FormatHms(seconds)));
    EXPECT_EQ(view_.TextOf(kTotalSuffixField), "/" + N(FormatHms(seconds)));
    screen_->OnOk();
    EXPECT_EQ(FileBytes(peer.name), written);
  }
}

class RecordScreenOddFiles : public RecordScreenEngines,
                             public ::testing::WithParamInterface<OddWav> {};

// Opened, played, appended to and overwritten from the screen: a file the recorder cannot
// play or extend says so, stays in Idle and is left as it was.
TEST_P(RecordScreenOddFiles, PlayOrSayWhyAndNeverChangeWhatCannotGrow) {
  const OddWav& odd = GetParam();
  PutFile("odd.WAV", odd.bytes);
  OpenScreen(M::Idle, "odd.WAV", true, kRecPlusRecorded);
  Press(B::CenterNavPad);  // play
  if (odd.audioStart != 0) {
    EXPECT_EQ(recording_.mode, M::Playback);
    FinishPlayback();
    const auto from = odd.bytes.begin() + odd.audioStart;
    EXPECT_EQ(played_->Bytes(), std::vector<std::uint8_t>(from, from + odd.audioLength));
  } else {
    EXPECT_EQ(Messages(), std::vector<std::string>{"|Can't Play. You must record first"});
  }
  EXPECT_EQ(recording_.mode, M::Idle);
  EXPECT_EQ(FileBytes("odd.WAV"), odd.bytes);
  if (odd.mayGrow) return;  // what a pass makes of those, the engine tests show

  for (B command : {B::RightNavPad, B::UpNavPad}) {  // append, overwrite
    boxes_.Clear();
    Press(command);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    const std::string caption = boxes_.shown()[0].caption;
    EXPECT_TRUE(caption == "Error!" ||
                boxes_.shown()[0].text == "Can't Play. You must record first")
        << caption;
    EXPECT_EQ(recording_.mode, M::Idle);
    EXPECT_FALSE(engineTransport_->PassRunning());
    EXPECT_EQ(shell_.led, LedMode::kOff);
  }
  screen_->OnOk();
  EXPECT_EQ(FileBytes("odd.WAV"), odd.bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, RecordScreenOddFiles, ::testing::ValuesIn(OddWavFiles()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace plx::testing
