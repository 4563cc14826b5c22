// Recording passes on the fast virtual microphone: headers, pause, append, overwrite,
// a full volume and the sizes kept current while a pass runs.
#include <gtest/gtest.h>

#include "faulty_file_system.h"
#include "platform/registry.h"
#include "recording_test_rig.h"
#include "wav_bytes.h"

namespace plx::testing {
namespace {

// Drives the recorder through EngineRig: RecordNew makes a file and records a number of blocks,
// while Record runs a pass on an existing file as appendMode or overwriteOffset say. A callback
// gets the count of blocks captured so far, and tests use it to pause, pull the card or read the
// file in the middle of a pass. Expected audio comes from PositionBytes, which follows the capture
// position. PCM blocks have 1024 bytes and the data size is at 40; GSM blocks have 1625 and the
// size is at 48.
constexpr FormatCase kPcm8k8 = kAllFormats[0];
constexpr FormatCase kGsm = kAllFormats[8];

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Nothing checks the range: from + count must not pass the end of bytes, so tests assert the size
// before they slice.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t from,
                                std::size_t count) {
  return {bytes.begin() + static_cast<std::ptrdiff_t>(from),
          bytes.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

TEST(RecordingEngine, NewRecordingKeepsWholeBlocksAndAMatchingHeader) {
  EngineRig rig;
  rig.UseFormat(kPcm8k8);
  // Stopped at 3 s: the block that would pass 3 s is not captured.
  const std::uint64_t blocks = 3 * 8000 / 1024;
  rig.RecordNew("a.wav", blocks);

  const auto bytes = rig.ReadFile("a.wav");
  const std::uint32_t size = Le32At(bytes, 40);
  EXPECT_EQ(size, blocks * 1024);
  EXPECT_EQ(size % 1024, 0u);
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header adds 36.
  EXPECT_EQ(Le32At(bytes, 4), size + 36);
  ASSERT_EQ(bytes.size(), 44 + size);
  EXPECT_EQ(bytes, WavBytes(kPcm8k8, PositionBytes(0, size)));
  EXPECT_TRUE(rig.state.passFinished);
  EXPECT_TRUE(rig.boxes.shown().empty());
  EXPECT_EQ(rig.listener.recordingsEndedByThemselves, 0) << "it was stopped";
}

TEST(RecordingEngine, PausedAudioNeverReachesTheFile) {
  EngineRig rig;
  rig.UseFormat(kPcm8k8);
  // 2 s recorded, about 10 s paused, 2 s more.
  const std::uint64_t before = 16, paused = 78, after = 16;
  rig.RecordNew("p.wav", before + paused + after, [&](std::uint64_t captured) {
    // Asked for when block 16 has been captured, so that block is kept and the next is the first
    // one dropped.
    if (captured == before) rig.recorder->PauseRecording();
    if (captured == before + paused) rig.recorder->ResumeRecording();
  });

  const auto bytes = rig.ReadFile("p.wav");
  EXPECT_EQ(Le32At(bytes, 40), (before + after) * 1024);
  // The second part starts at capture position 94 * 1024. The device goes on capturing during the
  // pause, and nothing it captured then may turn up after the resume.
  EXPECT_EQ(Slice(bytes, 44, bytes.size() - 44),
            Concat({PositionBytes(0, before * 1024),
                    PositionBytes((before + paused) * 1024, after * 1024)}));
}

// pauseSeen tells that a block was dropped because of a pause. It has to show while the pause
// lasts and vanish once audio is written again.
TEST(RecordingEngine, GsmPauseMarksDroppedBlocks) {
  EngineRig rig;
  rig.UseFormat(kGsm);
  bool seenWhilePaused = false;
  rig.RecordNew("g.wav", 6, [&](std::uint64_t captured) {
    if (captured == 2) rig.recorder->PauseRecording();
    // Blocks 3 and 4 are dropped, so 4 of the 6 reach the file.
    if (captured == 4) {
      seenWhilePaused = rig.state.pauseSeen;
      rig.recorder->ResumeRecording();
    }
  });
  EXPECT_TRUE(seenWhilePaused);
  EXPECT_FALSE(rig.state.pauseSeen);  // cleared by the next write
  EXPECT_EQ(Le32At(rig.ReadFile("g.wav"), 48), 4u * 1625);
}

TEST(RecordingEngine, AppendAddsToTheOldDataSize) {
  EngineRig rig;
  rig.UseFormat(kPcm8k8);
  rig.RecordNew("a.wav", 39);  // about 5 s
  // Set for this pass only, as the check at the end shows; another append would have to set it
  // again.
  rig.state.appendMode = true;
  rig.Record("a.wav", 16);

  const auto bytes = rig.ReadFile("a.wav");
  // 39 old blocks and 16 new ones, 56320 bytes.
  const std::uint32_t size = 55 * 1024;
  EXPECT_EQ(Le32At(bytes, 40), size);
  EXPECT_EQ(Le32At(bytes, 4), size + 36);
  // The capture position starts again at 0 in each pass, so the new audio begins with the same
  // bytes as the old.
  EXPECT_EQ(bytes,
            WavBytes(kPcm8k8, Concat({PositionBytes(0, 39 * 1024), PositionBytes(0, 16 * 1024)})));
  EXPECT_FALSE(rig.state.appendMode);  // a pass clears it
}

TEST(RecordingEngine, AppendCoversAudioBeyondAStaleHeaderSize) {
  // A recording whose program died before the sizes were patched says 0 bytes.
  EngineRig rig;
  rig.UseFormat(kPcm8k8);
  auto stale = WavBytes(kPcm8k8, std::vector<std::uint8_t>(40000, 0x80));
  // Clears both sizes, the RIFF size at 4 and the data size at 40, while the 40000 audio bytes
  // stay.
  for (int i : {4, 40}) stale[i] = stale[i + 1] = stale[i + 2] = stale[i + 3] = 0;
  rig.WriteFile("s.wav", stale);
  rig.state.appendMode = true;
  rig.Record("s.wav", 8);

  const auto bytes = rig.ReadFile("s.wav");
  // The new audio goes after what the file really holds: 40000 + 8192 = 48192. Trusting the header
  // would have written over the old audio and left a size of 8192.
  EXPECT_EQ(Le32At(bytes, 40), 40000u + 8 * 1024);
  EXPECT_EQ(bytes.size(), 44u + 40000 + 8 * 1024);
}

struct OverwriteCase {
  const char* name;
  std::uint32_t fromSecond;
  std::uint32_t forBlocks;
  std::uint32_t expectedSeconds;  // of the recording afterwards, within one block
};

void PrintTo(const OverwriteCase& c, std::ostream* out) { *out << c.name; }

class RecordingOverwrite : public ::testing::TestWithParam<OverwriteCase> {};

// An overwrite replaces audio in place and never shortens the file; it grows only when the new
// audio runs past the old end.
TEST_P(RecordingOverwrite, KeepsOrGrowsTheRecording) {
  const OverwriteCase& c = GetParam();
  EngineRig rig;
  rig.UseFormat(kPcm8k8);
  const std::vector<std::uint8_t> old(10 * 8000, 0x55);
  rig.WriteFile("o.wav", WavBytes(kPcm8k8, old));
  // The screen hands over a track position aligned down to 1024.
  const std::uint32_t offset = (44 + c.fromSecond * 8000) / 1024 * 1024;
  rig.state.overwriteOffset = offset;
  rig.Record("o.wav", c.forBlocks);

  const auto bytes = rig.ReadFile("o.wav");
  const std::uint32_t written = c.forBlocks * 1024;
  // Inside the file the new audio ends at 39892, so the old 80000 stay. From second 9 it ends at
  // 71680 - 44 + 24576 = 96212, which becomes the size.
  const std::uint32_t size = std::max<std::uint32_t>(80000, offset - 44 + written);
  EXPECT_EQ(Le32At(bytes, 40), size);
  EXPECT_EQ(Le32At(bytes, 4), size + 36);
  EXPECT_NEAR(size, c.expectedSeconds * 8000.0, 1024);
  ASSERT_EQ(bytes.size(), 44 + size);
  EXPECT_EQ(Slice(bytes, 44, offset - 44), Slice(old, 0, offset - 44));
  EXPECT_EQ(Slice(bytes, offset, written), PositionBytes(0, written));
  // Only the inside case has old audio left after the new; in the other the new audio ends the
  // file.
  if (offset + written < bytes.size()) {
    EXPECT_EQ(Slice(bytes, offset + written, bytes.size() - offset - written),
              Slice(old, offset + written - 44, bytes.size() - offset - written));
  }
  EXPECT_EQ(rig.state.overwriteOffset, 0u);  // a pass clears it
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordingOverwrite,
                         ::testing::Values(OverwriteCase{"InsideFromSecond2For3s", 2, 24, 10},
                                           OverwriteCase{"PastTheEndFromSecond9For3s", 9, 24, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// A GSM header has 52 bytes, with the data size at 48. An append must update that field and leave
// the old blocks untouched.
TEST(RecordingEngine, GsmAppendRewritesTheFormatBlockAndAddsToTheSizeAt48) {
  EngineRig rig;
  rig.UseFormat(kGsm);
  rig.RecordNew("g.wav", 3);
  const auto first = rig.ReadFile("g.wav");
  ASSERT_EQ(first.size(), 52u + 3 * 1625);
  EXPECT_EQ(Le32At(first, 48), 3u * 1625);

  rig.state.appendMode = true;
  rig.Record("g.wav", 2);
  const auto bytes = rig.ReadFile("g.wav");
  const std::uint32_t size = 5 * 1625;
  ASSERT_EQ(bytes.size(), 52 + size);
  // Bytes 4 to 7 are skipped because the RIFF size there has to change.
  EXPECT_EQ(Slice(bytes, 0, 4), Slice(first, 0, 4));
  EXPECT_EQ(Slice(bytes, 8, 40), Slice(first, 8, 40));  // "WAVE", format block, zeros
  // This is where a PCM header keeps its data size. In a GSM header it must stay zero, so the
  // append may not use the PCM position.
  EXPECT_EQ(Le32At(bytes, 40), 0u);
  EXPECT_EQ(Le32At(bytes, 48), size);
  // The 52 header bytes less the first 8 make 44.
  EXPECT_EQ(Le32At(bytes, 4), size + 44);
  EXPECT_EQ(Slice(bytes, 52, 3 * 1625), Slice(first, 52, 3 * 1625));
}

// A volume on which no file grows past `capacity` bytes: the write that reaches it stores
// what fits and comes back short. Rewriting bytes a file already has always works, as on a
// real full card.
class FullVolume : public FaultyFileSystem {
 public:
  // The base takes the plain pointer first, and the ownership moves into the member afterwards.
  FullVolume(std::unique_ptr<FileSystem> inner, std::int64_t capacity)
      : FaultyFileSystem(inner.get()), inner_(std::move(inner)), capacity_(capacity) {}

  std::unique_ptr<FileStream> Open(const std::u16string& path, OpenMode mode) override {
    // A file that will not open stays a null result and is not wrapped.
    auto stream = FaultyFileSystem::Open(path, mode);
    if (!stream) return nullptr;
    return std::make_unique<Stream>(std::move(stream), capacity_);
  }

 private:
  class Stream : public FileStream {
   public:
    Stream(std::unique_ptr<FileStream> inner, std::int64_t capacity)
        : inner_(std::move(inner)), capacity_(capacity) {}
    std::size_t Read(void* b, std::size_t n) override { return inner_->Read(b, n); }
    std::size_t Write(const void* b, std::size_t n) override {
      // Room is counted from the current position, so header sizes can still be patched on a full
      // volume. With the capacity of 10784 used below, block 11 starts at 10284 and only 500 of
      // its 1024 bytes fit; at or past the capacity nothing is written.
      const std::int64_t room = std::max<std::int64_t>(0, capacity_ - inner_->Position());
      return inner_->Write(b, std::min<std::size_t>(n, static_cast<std::size_t>(room)));
    }
    bool Seek(std::int64_t o, SeekOrigin r) override { return inner_->Seek(o, r); }
    std::int64_t Position() const override { return inner_->Position(); }
    std::int64_t Size() const override { return inner_->Size(); }
    bool Sync() override { return inner_->Sync(); }
    bool DropCache() override { return inner_->DropCache(); }
    bool Close() override { return inner_->Close(); }

   private:
    std::unique_ptr<FileStream> inner_;
    std::int64_t capacity_;
  };

  std::unique_ptr<FileSystem> inner_;
  std::int64_t capacity_;
};

TEST(RecordingEngine, FullVolumeEndsThePassOnceWithAValidFile) {
  // The header, ten whole blocks and part of an eleventh, so that the last write is cut short
  // instead of failing outright.
  const std::int64_t capacity = 44 + 10 * 1024 + 500;
  EngineRig rig(FastAudio(), [&](std::unique_ptr<FileSystem> inner) {
    return std::make_unique<FullVolume>(std::move(inner), capacity);
  });
  rig.UseFormat(kPcm8k8);
  // Far more blocks than fit: the short write alone ends the pass, and says so.
  rig.RecordNew("full.wav", 1000);
  // The pass must report its own end exactly once, since no stop was what ended it.
  EXPECT_EQ(rig.listener.recordingsEndedByThemselves, 1);

  const auto shown = rig.boxes.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Recording fail due to unsufficient memory space");
  EXPECT_EQ(shown[0].caption, "Error!");
  const auto bytes = rig.ReadFile("full.wav");
  ASSERT_EQ(static_cast<std::int64_t>(bytes.size()), capacity);
  // The header counts ten whole blocks. The 500 bytes of the cut block stay in the file but
  // outside the stated size.
  EXPECT_EQ(Slice(bytes, 0, 44 + 10 * 1024), WavBytes(kPcm8k8, PositionBytes(0, 10 * 1024)));
}

// A file system that owns the one it injects faults into.
class OwningFaultyFileSystem : public FaultyFileSystem {
 public:
  explicit OwningFaultyFileSystem(std::unique_ptr<FileSystem> inner)
      : FaultyFileSystem(inner.get()), inner_(std::move(inner)) {}

 private:
  std::unique_ptr<FileSystem> inner_;
};

// A failed write can mean a full volume or a missing card, and only the first may tell the user
// about space.
TEST(RecordingEngine, ACardPulledMidPassEndsItWithoutTheFullVolumeMessage) {
  OwningFaultyFileSystem* faulty = nullptr;
  EngineRig rig(
      FastAudio(),
      [&](std::unique_ptr<FileSystem> inner) {
        auto wrapped = std::make_unique<OwningFaultyFileSystem>(std::move(inner));
        // The rig owns the wrapper; the test keeps a plain pointer to pull the card later.
        faulty = wrapped.get();
        return std::unique_ptr<FileSystem>(std::move(wrapped));
      },
      kDeviceWithCard);
  rig.UseFormat(kPcm8k8);
  std::uint64_t lastBlock = 0;
  rig.RecordNew("SD Card\\c.wav", 1000, [&](std::uint64_t captured) {
    lastBlock = captured;
    if (captured == 5) faulty->VanishCard(u"\\SD Card");
  });

  EXPECT_EQ(lastBlock, 5u);  // the next block found the card gone
  EXPECT_TRUE(rig.boxes.shown().empty());
  // The file on the missing card must not be opened again after the pass.
  EXPECT_FALSE(rig.file->IsOpen());
}

TEST(RecordingEngine, SizesAreKeptCurrentWhileThePassRuns) {
  for (const FormatCase& format : {kPcm8k8, kGsm}) {
    SCOPED_TRACE(format.name);
    EngineRig rig;
    rig.UseFormat(format);
    // 24 PCM blocks, 24576 bytes, are the first count to reach 3 s; for GSM a block is one second.
    const std::uint64_t threeSeconds = format.isGsm ? 3 : 3 * 8000 / 1024 + 1;
    std::uint32_t sizeMidPass = 0, riffMidPass = 0;
    // Five more blocks are recorded, so the file is read while the pass still runs and before its
    // final sizes are written.
    rig.RecordNew("live.wav", threeSeconds + 5, [&](std::uint64_t captured) {
      if (captured != threeSeconds) return;
      const auto bytes = rig.ReadFile("live.wav");
      sizeMidPass = Le32At(bytes, format.isGsm ? 48 : 40);
      riffMidPass = Le32At(bytes, 4);
    });
    // At most the last second is missing from the sizes on disk.
    EXPECT_GE(sizeMidPass, 2 * format.byteRate());
    // The sizes may lag behind the capture but never run ahead of it.
    EXPECT_LE(sizeMidPass, threeSeconds * format.block());
    EXPECT_EQ(riffMidPass, sizeMidPass + (format.isGsm ? 44 : 36));
  }
}

// The positions of the sizes have to come from the file's own chunks; the usual 40 and 48 would
// overwrite other fields.
TEST(RecordingEngine, SizesAreKeptCurrentWhereAFileFromElsewhereHoldsThem) {
  // GSM with a 20-byte format chunk, a fact chunk and a LIST chunk: the data size is at
  // 90, the sample count at 48, the audio starts at 94.
  const std::vector<std::uint8_t> gsmFormat = {0x31, 0, 1,  0, 0x40, 0x1F, 0, 0, 0x59, 0x06,
                                               0,    0, 65, 0, 0,    0,    2, 0, 0x40, 0x01};
  const std::vector<std::uint8_t> old = NonChunkAudio(2 * 1625);
  const std::vector<std::uint8_t> original =
      RiffWave({WavChunk("fmt ", gsmFormat), WavChunk("fact", {0x40, 0x1F, 0, 0}),
                WavChunk("LIST", std::vector<std::uint8_t>(26, 'i')), WavChunk("data", old)});
  // 12 bytes of preamble, 28 of format chunk, 12 of fact chunk and 34 of LIST chunk come to 86,
  // and the data size follows 4 bytes later. This checks the layout before the test relies on it.
  ASSERT_EQ(Le32At(original, 90), old.size());
  EngineRig rig;
  rig.UseFormat(kGsm);
  rig.WriteFile("f.wav", original);
  rig.state.appendMode = true;
  std::vector<std::uint8_t> midPass;
  rig.Record("f.wav", 4, [&](std::uint64_t captured) {
    if (captured == 3) midPass = rig.ReadFile("f.wav");
  });

  for (const auto& bytes : {midPass, rig.ReadFile("f.wav")}) {
    // If the callback never saw block 3, midPass is empty, and the reads below would run past its
    // end.
    ASSERT_GE(bytes.size(), original.size());
    const std::uint32_t size = Le32At(bytes, 90);
    // At most the last second is missing from the sizes on disk while the pass runs.
    EXPECT_GE(size, old.size() + 2 * 1625);
    EXPECT_LE(size, bytes.size() - 94);
    EXPECT_EQ(size % 1625, 0u);
    // Each 65-byte block decodes to 320 samples: the final 9750 bytes are 150 blocks, or 48000
    // samples.
    EXPECT_EQ(Le32At(bytes, 48), size / 65 * 320);
    EXPECT_EQ(Le32At(bytes, 4), 94 - 8 + size);
    // Everything else before the audio is as it was, the old audio too.
    EXPECT_EQ(Slice(bytes, 8, 40), Slice(original, 8, 40));
    // The two slices cover bytes 8 to 47 and 52 to 89, leaving out the three fields that change:
    // the RIFF size at 4, the sample count at 48 and the data size at 90.
    EXPECT_EQ(Slice(bytes, 52, 38), Slice(original, 52, 38));
    EXPECT_EQ(Slice(bytes, 94, old.size()), old);
  }
  // Once the pass has ended nothing may be missing: 3250 old bytes and 6500 new ones.
  EXPECT_EQ(Le32At(rig.ReadFile("f.wav"), 90), old.size() + 4 * 1625);
}

TEST(RecordingEngine, ElapsedTimeFollowsTheCaptureLoop) {
  EngineRig rig;
  rig.UseFormat(kPcm8k8);
  // A start value the pass can't give, so that a callback that never runs is noticed.
  std::uint32_t elapsed = 99;
  rig.RecordNew("e.wav", 20, [&](std::uint64_t captured) {
    // 16384 / 8000 is 2.05, cut down to 2.
    if (captured == 16) elapsed = ElapsedRecordingSeconds(rig.state);  // 16384 bytes
  });
  EXPECT_EQ(elapsed, 2u);
}

TEST(RecordingEngine, ACaptureDeviceThatWillNotOpenEndsThePassAtOnceAndSaysWhy) {
  auto inner = MakeVirtualAudio(FastAudio());
  FaultyAudio faulty(inner.get());
  faulty.faults.openIn = kMmSysErrNoDriver;
  EngineRig rig;
  // Replaced before the pass starts, because the pass opens the capture device itself.
  rig.platform.audio = faulty;
  rig.UseFormat(kPcm8k8);
  rig.file->Create(EngineRig::Path("n.wav"), false);
  rig.file->Close();
  // Starting succeeds even though the device will fail: the device is opened within the pass, so
  // the error arrives later, as a message and an early end.
  ASSERT_TRUE(rig.recorder->StartRecordingPass(EngineRig::Path("n.wav")));
  // Nobody stops it: it ends by itself and tells the screen.
  EXPECT_TRUE(rig.WaitUntilRecordingEndsByItself());
  rig.recorder->StopRecordingPass(std::chrono::milliseconds(1));

  EXPECT_TRUE(rig.state.passFinished);
  EXPECT_EQ(rig.CountShown("Device Open Error\r\nMicrophone: no sound hardware"), 1);
  // The file keeps a valid header with no audio.
  EXPECT_EQ(rig.ReadFile("n.wav"), WavBytes(kPcm8k8, {}));
}

// Records what a pass asks of the handheld's power services.
class RecordingPower : public PowerControl {
 public:
  void ResetIdleTimer() override { ++idleResets; }
  void StartKeepAwakeTimer() override { ++keepAwakeStarts; }
  void StopKeepAwakeTimer() override { ++keepAwakeStops; }
  // Fixed values that differ from each other and from the shortened ones, so a mixed-up or missing
  // restore shows.
  bool ReadBacklightTimeouts(std::uint32_t* battery, std::uint32_t* ac) override {
    *battery = 60;
    *ac = 120;
    return true;
  }
  void WriteBacklightTimeouts(std::uint32_t battery, std::uint32_t ac) override {
    written.push_back({battery, ac});
  }
  void SignalBacklightChange() override { ++signals; }

  int idleResets = 0, keepAwakeStarts = 0, keepAwakeStops = 0, signals = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> written;
};

TEST(RecordingEngine, APassKeepsTheDeviceAwakeAndRestoresTheBacklight) {
  EngineRig rig;
  rig.UseFormat(kPcm8k8);
  RecordingPower power;
  // The rig's own recorder is replaced by one that shares its state, file and device but reports
  // to this power object.
  rig.recorder = std::make_unique<RecordingEngine>(rig.platform, rig.state, *rig.file, *rig.in,
                                                   &power, &rig.listener);
  rig.RecordNew("w.wav", 4);

  EXPECT_GE(power.idleResets, 1);
  EXPECT_EQ(power.keepAwakeStarts, 1);
  EXPECT_EQ(power.keepAwakeStops, 1);
  using Pair = std::pair<std::uint32_t, std::uint32_t>;
  // The order matters: both timeouts go down to 30 first, and the values read before the pass come
  // back at its end.
  EXPECT_EQ(power.written, (std::vector<Pair>{{30, 30}, {60, 120}}));
  // One signal after each of the two writes.
  EXPECT_EQ(power.signals, 2);
  EXPECT_EQ(rig.state.savedBatteryTimeout, 60u);
  EXPECT_EQ(rig.state.savedAcTimeout, 120u);
}

// Runs the real registry code with the key and without it. A pass must put back what it found, and
// must not create the key where there was none.
TEST(RecordingEngine, TheBacklightTimeoutsInTheRegistryAreShortenedForAPass) {
  for (const bool keyExists : {true, false}) {
    SCOPED_TRACE(keyExists ? "key exists" : "no key");
    EngineRig rig;
    std::string error;
    auto registry = OpenRegistry(rig.dir / "registry.db", nullptr, &error);
    ASSERT_TRUE(registry) << error;
    RegistryKey key = 0;
    if (keyExists) {
      ASSERT_EQ(registry->CreateKey(kRootCurrentUser, u"ControlPanel\\BackLight", &key), 0u);
      // Zero is a real setting here, so the restore must write it back and not take it for a
      // missing value.
      registry->SetDword(key, u"BatteryTimeout", 0);  // never off
      registry->SetDword(key, u"ACTimeout", 120);
      registry->CloseKey(key);
    }
    // Opens the key afresh on each call, so it sees what is stored at that moment, during the pass
    // or after it.
    const auto timeouts = [&] {
      RegistryKey k = 0;
      if (registry->OpenKey(kRootCurrentUser, u"ControlPanel\\BackLight", &k) != 0)
        return std::string("none");
      RegistryValue battery, ac;
      registry->QueryValue(k, u"BatteryTimeout", &battery);
      registry->QueryValue(k, u"ACTimeout", &ac);
      registry->CloseKey(k);
      return std::to_string(battery.AsDword()) + "/" + std::to_string(ac.AsDword());
    };
    RegistryPowerControl power(registry.get());
    rig.recorder = std::make_unique<RecordingEngine>(rig.platform, rig.state, *rig.file, *rig.in,
                                                     &power, &rig.listener);
    rig.UseFormat(kPcm8k8);
    std::string duringPass;
    rig.RecordNew("b.wav", 4, [&](std::uint64_t captured) {
      if (captured == 2) duringPass = timeouts();
    });
    EXPECT_EQ(duringPass, keyExists ? "30/30" : "none");
    EXPECT_EQ(timeouts(), keyExists ? "0/120" : "none");
  }
}

// keepFileClosed decides only whether the file is opened again afterwards; the recording itself is
// complete either way.
TEST(RecordingEngine, TheFileIsReopenedAfterAPassUnlessTheCardWentAway) {
  for (const bool cardGone : {false, true}) {
    SCOPED_TRACE(cardGone ? "card gone" : "card present");
    EngineRig rig;
    rig.UseFormat(kPcm8k8);
    rig.state.keepFileClosed = cardGone;
    rig.RecordNew("k.wav", 4);
    EXPECT_EQ(rig.file->IsOpen(), !cardGone);
    EXPECT_EQ(Le32At(rig.ReadFile("k.wav"), 40), 4u * 1024);
  }
}

TEST(RecordingEngine, AFileThatWillNotOpenEndsThePassAtOnce) {
  EngineRig rig;
  rig.UseFormat(kPcm8k8);
  // The folder does not exist, so the open fails within the pass, after the start has already
  // returned true.
  ASSERT_TRUE(rig.recorder->StartRecordingPass(EngineRig::Path("missing\\gone.wav")));
  EXPECT_TRUE(rig.WaitUntilRecordingEndsByItself());
  rig.recorder->StopRecordingPass(std::chrono::milliseconds(1));
  const auto shown = rig.boxes.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Error");
  EXPECT_EQ(shown[0].caption, "File I/OError ");
  EXPECT_TRUE(rig.state.passFinished);
}

TEST(RecordingTimes, NoRateGivesZeroInsteadOfDividing) {
  TransportState state;
  state.rate = 0;
  state.bits = 0;
  // Not zero, so that the 0 below comes from the missing rate and not from an empty recording.
  state.recordPosition = 5000;
  EXPECT_EQ(ElapsedRecordingSeconds(state), 0u);
  TempDir dir;
  auto fs = MakeTestFileSystem(dir.path());
  EXPECT_EQ(AvailableRecordingSeconds(*fs, u"\\", state), 0u);
  state.rate = 8000;
  state.bits = 8;
  // The same volume with a valid rate gives some time, so the 0 above was not caused by a lack of
  // space.
  EXPECT_GT(AvailableRecordingSeconds(*fs, u"\\", state), 0u);
}

}  // namespace
}  // namespace plx::testing
