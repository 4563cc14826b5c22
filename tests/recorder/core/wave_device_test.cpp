// The capture and render wrappers over the fast virtual devices.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio_helpers.h"
#include "common/wave_out_device.h"
#include "platform/audio_backends.h"
#include "platform/context.h"
#include "platform/text.h"
#include "recorder/core/wave_in_device.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace plx {
namespace {

using testing::PositionBytes;

// A platform with virtual audio (a position-coded microphone, a speaker kept in memory)
// that faults can be injected into, and message boxes that are recorded.
struct Rig {
  // The initialisers run in the order the members are declared: played must exist before MakeAudio
  // puts it in the sink, and virtualAudio before faulty wraps its pointer. Moving these members
  // would hand over unset values.
  explicit Rig(bool realTime = false)
      : virtualAudio(MakeAudio(realTime, played)), faulty(virtualAudio.get()) {
    platform.audio = faulty;
    platform.messageBoxes = boxes;
  }
  // Static because it runs while the Rig is still being built; it gets what it needs as arguments
  // instead of reading members.
  static std::unique_ptr<AudioSystem> MakeAudio(bool realTime,
                                                std::shared_ptr<testing::PlayedAudio> played) {
    VirtualAudioOptions options;
    options.realTime = realTime;
    options.source = testing::PositionSource();
    options.sink = testing::MemorySink(std::move(played));
    return MakeVirtualAudio(options);
  }
  // Keeps only the texts, in the order shown, so a test can compare the whole sequence and notice
  // an extra message as well as a missing one.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& shown : boxes.shown()) texts.push_back(shown.text);
    return texts;
  }

  std::shared_ptr<testing::PlayedAudio> played = std::make_shared<testing::PlayedAudio>();
  std::unique_ptr<AudioSystem> virtualAudio;
  testing::FaultyAudio faulty;
  testing::RecordingMessageBoxes boxes;
  testing::TestPlatform platformFakes;
  Platform& platform = platformFakes.platform;
};

// The parameter is the number of bytes asked for in each Read.
class WaveInDeviceReads : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(WaveInDeviceReads, DeliverTheMicrophoneBytesInOrder) {
  Rig rig;
  WaveInDevice device(rig.platform);
  ASSERT_TRUE(device.Allocate(4096, 2));
  ASSERT_EQ(device.Open(WaveFormat::Pcm(8000, 8), kWaveMapper), kMmSysErrNoError);
  device.Start();
  const std::uint32_t chunk = GetParam();
  std::vector<std::uint8_t> got;
  std::vector<std::uint8_t> block(chunk);
  // Reads past five buffers of 4096, so the ring of two goes round more than twice. The loop stops
  // at the first whole chunk at or over 20580 bytes; chunks of 9000 end at 27000.
  while (got.size() < 5 * 4096 + 100) {
    ASSERT_EQ(device.Read(block.data(), chunk), chunk);
    got.insert(got.end(), block.begin(), block.end());
  }
  // The source codes bytes by position, so this comparison from 0 covers the joins between buffers
  // as well as the bytes inside them.
  EXPECT_EQ(got, PositionBytes(0, got.size()));
  device.Close();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_TRUE(rig.Messages().empty());
}

// The engines' chunks (PCM 1024), a GSM second, a whole buffer, more than one, odd sizes.
INSTANTIATE_TEST_SUITE_P(Chunks, WaveInDeviceReads,
                         ::testing::Values(1024u, 1625u, 4096u, 9000u, 1u, 333u));

TEST(WaveInDevice, FourReadsOf1024EmptyOneBufferBeforeItIsQueuedAgain) {
  Rig rig;
  WaveInDevice device(rig.platform);
  ASSERT_TRUE(device.Allocate(4096, 2));
  ASSERT_EQ(device.Open(WaveFormat::Pcm(8000, 8), kWaveMapper), kMmSysErrNoError);
  device.Start();
  std::uint8_t block[1024];
  for (std::uint32_t k = 1; k <= 3; ++k) {
    ASSERT_EQ(device.Read(block, 1024), 1024u);
    EXPECT_EQ(device.currentIndex(), 0u);
    // The header's user field counts the bytes already taken from this buffer: 1024, 2048, then
    // 3072. While some are left, the buffer stays current and out of the driver's queue.
    EXPECT_EQ(device.header(0).user, 1024u * k);
    EXPECT_FALSE(device.header(0).flags.load() & kWaveHeaderInQueue);
  }
  // The fourth read takes the last of the 4096 bytes. The wrapper moves on to buffer 1 and clears
  // the count of buffer 0 within this call, not at the start of the next read.
  ASSERT_EQ(device.Read(block, 1024), 1024u);
  EXPECT_EQ(device.currentIndex(), 1u);
  EXPECT_EQ(device.header(0).user, 0u);
  device.Close();
  EXPECT_EQ(device.filledCount(), 0u);
}

TEST(WaveInDevice, ReadReturnsAtOnceWhenNoBufferCanCome) {
  // A fault of 0 means that step works. The messages are the full list expected from Open to Free,
  // so the two failing reads must not add any of their own.
  struct Case {
    const char* name;
    WaveResult openFault, addBufferFault, startFault;
    bool audioMissing;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"OpenFails",
       kMmSysErrNoDriver,
       0,
       0,
       false,
       {"Device Open Error\r\nMicrophone: no sound hardware"}},
      {"NoMicrophone",
       0,
       0,
       0,
       true,
       {"Device Open Error\r\nMicrophone: no capture device is configured"}},
      {"DriverRefusesEveryBuffer", 0, kMmSysErrNoMemory, 0, false, {"error", "error"}},
      {"StartFails", 0, 0, kMmSysErrError, false, {"error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.faulty.faults.openIn = c.openFault;
    rig.faulty.faults.addBuffer = c.addBufferFault;
    rig.faulty.faults.start = c.startFault;
    const std::unique_ptr<AudioSystem> silent = testing::MakeSilentAudioSystem();
    // Replaces the faulty wrapper altogether, so this case meets a system without a capture
    // device, not an injected error code.
    if (c.audioMissing) rig.platform.audio = *silent;
    WaveInDevice device(rig.platform);
    ASSERT_TRUE(device.Allocate(4096, 2));
    WaveResult opened = device.Open(WaveFormat::Pcm(8000, 8), kWaveMapper);
    // Refused buffers and a failed start do not make Open fail; those cases have an open device
    // that can never fill a buffer, which is where a waiting Read would hang.
    EXPECT_EQ(opened == kMmSysErrNoError, c.openFault == 0 && !c.audioMissing);
    device.Start();
    std::uint8_t block[1024];
    EXPECT_EQ(device.Read(block, 1024), 0u);
    // The second call shows that returning 0 is a lasting state: the first one leaves nothing
    // behind that the next would wait for.
    EXPECT_EQ(device.Read(block, 1024), 0u);
    device.Close();
    device.Free();
    EXPECT_EQ(rig.Messages(), c.messages);
  }
}

TEST(WaveInDevice, AllocateReplacesTheRingAndReportsFailure) {
  Rig rig;
  WaveInDevice device(rig.platform);
  ASSERT_TRUE(device.Allocate(4096, 2));
  // No Free in between: Allocate itself gives up the old ring, and count and length below must be
  // those of the new one.
  ASSERT_TRUE(device.Allocate(1625, 3));
  EXPECT_EQ(device.count(), 3u);
  EXPECT_EQ(device.bufferLength(), 1625u);
  // Headers first, then the data areas, all in the one block.
  const auto* first = reinterpret_cast<const std::uint8_t*>(&device.header(0));
  for (std::uint32_t i = 0; i < 3; ++i) {
    // With three buffers, the data of buffer 2 begins after three headers and 2 * 1625 = 3250
    // bytes. All three headers come first, so the offset depends on the buffer count too.
    EXPECT_EQ(device.header(i).data, first + 3 * sizeof(WaveHeader) + i * 1625);
    EXPECT_EQ(device.header(i).bufferLength, 1625u);
    EXPECT_EQ(device.header(i).data[1624], 0);
  }
  EXPECT_TRUE(rig.Messages().empty());
  // The product of length and count needs far more than 32 bits, so a size worked out in 32 bits
  // would wrap round to a smaller request.
  EXPECT_FALSE(device.Allocate(0xFFFFFFFFu, 0xFFFFu));
  // The failed call does not keep the earlier three buffers; the device is left without a ring.
  EXPECT_EQ(device.count(), 0u);
  EXPECT_EQ(rig.Messages(), std::vector<std::string>{"error"});
}

TEST(WaveInDevice, FreeWhileOpenClosesTheDeviceFirst) {
  Rig rig;
  WaveInDevice device(rig.platform);
  ASSERT_TRUE(device.Allocate(512, 2));
  ASSERT_EQ(device.Open(WaveFormat::Pcm(8000, 8), kWaveMapper), kMmSysErrNoError);
  device.Start();
  // Called with the device started and its buffers in use. The buffers must not go away while the
  // driver can still write to them, so Free has to close first.
  device.Free();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_EQ(device.count(), 0u);
}

TEST(WaveOutDevice, PlaysExactlyWhatWasWrittenOnceFlushed) {
  // Sizes below, at and above the 4096-byte buffer. Together they make 21300 bytes: five full
  // buffers and 820 bytes that only Flush sends.
  const std::vector<std::uint32_t> chunks = {4096, 100, 4000, 1, 9000, 4096, 7};
  Rig rig;
  WaveOutDevice device(rig.platform);
  ASSERT_TRUE(device.Allocate(4096, 2));
  ASSERT_EQ(device.Open(WaveFormat::Pcm(8000, 8), 0), kMmSysErrNoError);
  std::uint64_t offset = 0;
  for (std::uint32_t chunk : chunks) {
    ASSERT_TRUE(device.Write(PositionBytes(offset, chunk).data(), chunk));
    offset += chunk;
  }
  ASSERT_TRUE(device.Flush());
  device.Close();
  EXPECT_EQ(rig.played->Bytes(), PositionBytes(0, offset));
  // The sink is finished exactly once, by the single Close.
  EXPECT_EQ(rig.played->finished, 1);
  EXPECT_TRUE(rig.Messages().empty());
}

TEST(WaveOutDevice, ABufferThatIsNotFullIsNotSent) {
  Rig rig;
  WaveOutDevice device(rig.platform);
  ASSERT_TRUE(device.Allocate(4096, 2));
  ASSERT_EQ(device.Open(WaveFormat::Pcm(8000, 8), 0), kMmSysErrNoError);
  ASSERT_TRUE(device.Write(PositionBytes(0, 100).data(), 100));
  // Both buffers still count as free: the 100 bytes lie in buffer 0, noted in its user field, and
  // nothing has gone to the driver. Close does not send them either, so callers that want the tail
  // must Flush.
  EXPECT_EQ(device.freeCount(), 2u);
  EXPECT_EQ(device.header(0).user, 100u);
  device.Close();
  EXPECT_TRUE(rig.played->Bytes().empty());
}

TEST(WaveOutDevice, WritesToTheWavFileOfTheSpeaker) {
  testing::TempDir dir;
  VirtualAudioOptions options;
  options.sink = WavFileSink(dir / "speaker.wav");
  auto audio = MakeVirtualAudio(options);
  testing::RecordingMessageBoxes boxes;
  testing::TestPlatform platformFakes;
  Platform& platform = platformFakes.platform;
  platform.audio = *audio;
  platform.messageBoxes = boxes;
  WaveOutDevice device(platform);
  ASSERT_TRUE(device.Allocate(4096, 2));
  ASSERT_EQ(device.Open(WaveFormat::Pcm(11025, 16), 0), kMmSysErrNoError);
  // 14288 bytes, an even number, so the data is whole 16-bit samples. The last 2000 do not fill a
  // buffer and depend on the Flush.
  std::vector<std::uint8_t> sent = PositionBytes(0, 3 * 4096 + 2000);
  ASSERT_TRUE(device.Write(sent.data(), static_cast<std::uint32_t>(sent.size())));
  ASSERT_TRUE(device.Flush());
  // Closed before the file is read back, so that the check sees what the finished sink has
  // written.
  device.Close();
  WaveFormat format;
  std::vector<std::uint8_t> data;
  ASSERT_TRUE(testing::ReadPcmWav(dir / "speaker.wav", &format, &data));
  EXPECT_EQ(format.samplesPerSec, 11025u);
  EXPECT_EQ(data, sent);
}

TEST(WaveOutDevice, ResetHandsEveryBufferBackSoCloseReturnsAtOnce) {
  Rig rig(/*realTime=*/true);
  WaveOutDevice device(rig.platform);
  ASSERT_TRUE(device.Allocate(16000, 2));
  ASSERT_EQ(device.Open(WaveFormat::Pcm(8000, 8), 0), kMmSysErrNoError);
  // Two seconds of audio each: the first buffer is still playing when the reset comes.
  ASSERT_TRUE(device.Write(PositionBytes(0, 16000).data(), 16000));
  // The write filled one buffer exactly, so it was sent at once and only the other is free.
  EXPECT_EQ(device.freeCount(), 1u);
  device.Reset();
  // Checked straight after Reset: the buffer is back when the call returns, not when its two
  // seconds have passed.
  EXPECT_EQ(device.freeCount(), 2u);
  device.Close();
  // Fewer bytes than were sent proves that the playback was cut short; a Close that let the buffer
  // play out would give all 16000.
  EXPECT_LT(rig.played->Bytes().size(), 16000u);
  EXPECT_TRUE(rig.Messages().empty());
}

TEST(WaveOutDevice, ResetFromAnotherThreadReleasesAWaitingWriter) {
  Rig rig(/*realTime=*/true);
  WaveOutDevice device(rig.platform);
  ASSERT_TRUE(device.Allocate(4096, 2));
  ASSERT_EQ(device.Open(WaveFormat::Pcm(8000, 8), 0), kMmSysErrNoError);
  // Waits for the free count to reach 0 instead of sleeping for a fixed time, so the reset cannot
  // come before both buffers are out.
  std::thread stopper([&] {
    // The writer has sent both buffers and waits for one to come back.
    while (device.freeCount() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    device.Reset();
  });
  // Three buffers' worth for a ring of two: the third part has to wait for a buffer, about half a
  // second at 8000 bytes/s unless the reset frees one. Being released this way still counts as
  // success.
  ASSERT_TRUE(device.Write(PositionBytes(0, 3 * 4096).data(), 3 * 4096));
  stopper.join();
  // Once released, the writer can send its third buffer. This reset takes that one back too, so
  // Close need not wait for it to play.
  device.Reset();
  device.Close();
  EXPECT_LT(rig.played->Bytes().size(), 3u * 4096u);
}

TEST(WaveOutDevice, PauseHoldsTheSentBuffersAndRestartPlaysThemOn) {
  Rig rig;
  WaveOutDevice device(rig.platform);
  device.Pause();  // no device: nothing to do, nothing shown
  device.Restart();
  ASSERT_TRUE(device.Allocate(1024, 2));
  ASSERT_EQ(device.Open(WaveFormat::Pcm(8000, 8), 0), kMmSysErrNoError);
  // Paused before anything is written, so even the fast device has no chance to play the first
  // buffer.
  device.Pause();
  ASSERT_TRUE(device.Write(PositionBytes(0, 1024).data(), 1024));
  // These 100 bytes only start the second buffer, which therefore still counts as free below.
  ASSERT_TRUE(device.Write(PositionBytes(1024, 100).data(), 100));
  // The paused device keeps the sent buffer: nothing played, one buffer out.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(rig.played->Bytes().empty());
  EXPECT_EQ(device.freeCount(), 1u);
  device.Restart();
  // Sends the 100 bytes left in the second buffer and sees both buffers played, which gives the
  // 1124 bytes expected below. It comes after Restart because a paused device would hand nothing
  // back.
  ASSERT_TRUE(device.Flush());
  device.Close();
  EXPECT_EQ(rig.played->Bytes(), PositionBytes(0, 1124));
  EXPECT_TRUE(rig.Messages().empty());
}

TEST(WaveOutDevice, SetVolumeReachesTheDevice) {
  Rig rig;
  WaveOutDevice device(rig.platform);
  device.SetVolume(0x12345678);  // no device: nothing to do, nothing shown
  ASSERT_TRUE(device.Allocate(1024, 2));
  ASSERT_EQ(device.Open(WaveFormat::Pcm(8000, 16), kWaveMapper), kMmSysErrNoError);
  // Differs from the value set before Open, so the check on lastVolume tells the two calls apart.
  device.SetVolume(0xFFDCFFDC);
  ASSERT_TRUE(device.Write(PositionBytes(0, 1024).data(), 1024));
  device.Close();
  EXPECT_EQ(rig.played->lastVolume, 0xFFDCFFDCu);
  EXPECT_TRUE(rig.Messages().empty());
}

TEST(WaveOutDevice, DeviceCountAndFirstAcceptingDevice) {
  testing::RecordingMessageBoxes boxes;
  auto played = std::make_shared<testing::PlayedAudio>();
  VirtualAudioOptions options;
  options.sink = testing::MemorySink(played);
  // Device 0 is set up so that it refuses the 8-bit format below; device 1 keeps the defaults and
  // accepts it.
  options.renderDevices = {VirtualDevice{16, 0, 0}, VirtualDevice{}};
  auto audio = MakeVirtualAudio(options);
  testing::TestPlatform platformFakes;
  Platform& platform = platformFakes.platform;
  platform.audio = *audio;
  platform.messageBoxes = boxes;
  WaveOutDevice device(platform);
  ASSERT_TRUE(device.Allocate(4096, 2));
  EXPECT_EQ(device.DeviceCount(), 2u);
  EXPECT_EQ(device.Open(WaveFormat::Pcm(22050, 8), 0), kWaveErrBadFormat);
  EXPECT_FALSE(device.IsOpen());
  // A refused format is kept as text in openError instead of being shown, so a caller can try the
  // next device first and decide later whether to report it.
  EXPECT_EQ(N(device.openError()), "Speaker: render device 0 does not take 22050 Hz 8-bit mono");
  EXPECT_EQ(device.Open(WaveFormat::Pcm(22050, 8), 1), kMmSysErrNoError);
  EXPECT_TRUE(device.IsOpen());
  // A successful Open clears the text left by the refusal before it.
  EXPECT_TRUE(device.openError().empty());
  device.Close();
  // Only device 1 reached the sink: the refused attempt did not open anything.
  EXPECT_EQ(played->devicesOpened, std::vector<std::uint32_t>{1});
  // The device that took the format plays: no refusal on the way to it is shown.
  EXPECT_TRUE(boxes.shown().empty());
}

TEST(WaveOutDevice, DeviceErrorsShowTheirMessagesAndNeverHang) {
  struct Case {
    const char* name;
    testing::AudioFaults faults;
    std::vector<std::string> messages;
  };
  // Builds a set of faults with a single field changed, so each case below breaks one driver call
  // and leaves the others working.
  auto faults = [](auto set) {
    testing::AudioFaults f;
    set(f);
    return f;
  };
  const Case cases[] = {
      {"OpenFails", faults([](auto& f) { f.openOut = kMmSysErrAllocated; }), {}},
      {"PrepareFails",
       faults([](auto& f) { f.prepare = kMmSysErrNoMemory; }),
       {"Can not prepare Header of wave file to play", "Can not write wave file to play",
        "Can not prepare Header of wave file to play", "Can not write wave file to play"}},
      {"WriteFails",
       faults([](auto& f) { f.write = kMmSysErrError; }),
       {"Can not write wave file to play", "Can not write wave file to play"}},
      {"SetVolumeFails",
       faults([](auto& f) { f.setVolume = kMmSysErrNotSupported; }),
       {"Set Volume Error"}},
      {"ResetFails", faults([](auto& f) { f.reset = kMmSysErrError; }), {"Reset Error"}},
      {"PauseFails", faults([](auto& f) { f.pause = kMmSysErrError; }), {"Pause Error"}},
      {"RestartFails", faults([](auto& f) { f.restart = kMmSysErrError; }), {"Restart Error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.faulty.faults = c.faults;
    WaveOutDevice device(rig.platform);
    ASSERT_TRUE(device.Allocate(1024, 2));
    WaveResult opened = device.Open(WaveFormat::Pcm(8000, 8), 0);
    // In the cases without an open fault, openOut keeps its default, which must equal the success
    // code here.
    EXPECT_EQ(opened, c.faults.openOut);
    // 2048 bytes fill both buffers, so a failing prepare or write is reported twice, and a failing
    // prepare brings the write message with it: four texts. Write still returns true then; it
    // returns false only in the case where the device did not open.
    EXPECT_EQ(device.Write(PositionBytes(0, 2048).data(), 2048), opened == kMmSysErrNoError);
    // These calls run in every case. After a failed Open they must stay silent, which is why
    // OpenFails expects no messages; otherwise just the faulty one shows its text.
    device.SetVolume(0xFFFFFFFF);
    device.Pause();
    device.Restart();
    device.Reset();
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(rig.Messages(), c.messages);
  }
}

TEST(WaveOutDevice, AllocationFailureShowsCreateBufferError) {
  Rig rig;
  WaveOutDevice device(rig.platform);
  // The output wrapper reports this with a text of its own, where the input wrapper shows only
  // "error". No device has to be open for it.
  EXPECT_FALSE(device.Allocate(0xFFFFFFFFu, 0xFFFFu));
  EXPECT_EQ(device.freeCount(), 0u);
  EXPECT_EQ(rig.Messages(), std::vector<std::string>{"Create Buffer Error"});
}

// Real-time pacing, briefly: in about a second the paced microphone gives about a
// second of audio, not the unbounded amount of the fast one.
TEST(WaveInDevice, RealTimeMicrophoneDeliversAtItsByteRate) {
  Rig rig(/*realTime=*/true);
  WaveInDevice device(rig.platform);
  ASSERT_TRUE(device.Allocate(800, 2));  // 0.1 s at 8000 bytes/s
  ASSERT_EQ(device.Open(WaveFormat::Pcm(8000, 8), kWaveMapper), kMmSysErrNoError);
  device.Start();
  std::uint8_t block[800];
  int blocks = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  // The time is checked before each read, so the last one may end a little after the second is
  // over.
  while (std::chrono::steady_clock::now() < end) {
    ASSERT_EQ(device.Read(block, 800), 800u);
    ++blocks;
  }
  device.Close();
  // Ten blocks of 0.1 s would be exact. The wide range leaves room for a slow machine below and
  // for blocks at the edges above, while an unpaced source would go far past 14.
  EXPECT_GE(blocks, 3);
  EXPECT_LE(blocks, 14);
}

}  // namespace
}  // namespace plx
