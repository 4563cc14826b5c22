// The ALSA back end. CI has no sound card; ALSA's "null" device runs the whole path
// without hardware, and names that lead nowhere show how opens fail.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/audio.h"
#include "platform/audio_backends.h"

namespace plx {
namespace {

// The count is atomic because the callback may come from a thread of the audio system while the
// test waits on its own.
struct Counter {
  std::atomic<int> done{0};
  // instance carries the address of the counter, as handed over when the device is opened. Only
  // the two messages that give a buffer back are counted; others leave the count alone.
  static void Function(std::uintptr_t instance, std::uint32_t message, std::uintptr_t,
                       std::uintptr_t) {
    if (message == kWimData || message == kWomDone)
      reinterpret_cast<Counter*>(instance)->done.fetch_add(1);
  }
  std::uintptr_t instance() { return reinterpret_cast<std::uintptr_t>(this); }
  // The count is never reset, so n is the total since the counter was made and not the number of
  // further buffers.
  void WaitFor(int n) {
    while (done.load() < n) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

std::unique_ptr<AudioSystem> NullAlsa() {
  AlsaAudioOptions options;
  options.capture = "null";
  options.render = {"null"};
  return MakeAlsaAudio(options);
}

TEST(AlsaAudio, NullDeviceCapturesWholeBuffers) {
  for (const WaveFormat& format :
       {WaveFormat::Pcm(8000, 8), WaveFormat::Pcm(44100, 16), WaveFormat::Gsm610()}) {
    auto audio = NullAlsa();
    // Declared before the stream and so destroyed after it: a callback during the stream's
    // teardown still finds a living counter.
    Counter counter;
    std::unique_ptr<WaveIn> in;
    ASSERT_EQ(audio->OpenWaveIn(&in, kWaveMapper, format, &Counter::Function, counter.instance()),
              kMmSysErrNoError)
        << audio->LastErrorDetail();
    // Both buffers lie side by side in this one block. The headers only point into it, so it must
    // stay in place until the device has given them back.
    std::vector<std::uint8_t> data(1625 * 2, 0xAA);
    WaveHeader headers[2];
    for (int i = 0; i < 2; ++i) {
      headers[i].data = data.data() + 1625 * i;
      headers[i].bufferLength = 1625;
      ASSERT_EQ(in->PrepareHeader(&headers[i]), kMmSysErrNoError);
      // Both are queued before Start, so the capture has somewhere to write from its first moment.
      ASSERT_EQ(in->AddBuffer(&headers[i]), kMmSysErrNoError);
    }
    ASSERT_EQ(in->Start(), kMmSysErrNoError);
    counter.WaitFor(2);
    // 1625 is whole 65-byte GSM blocks and whole 8-bit frames; 16-bit frames leave one byte.
    std::uint32_t expected = format.blockAlign == 2 ? 1624 : 1625;
    // With two bytes to a frame, 1625 holds 812 whole frames, which is 1624 bytes. The recorded
    // length must say so instead of claiming the odd byte.
    EXPECT_EQ(headers[0].bytesRecorded, expected);
    EXPECT_EQ(headers[1].bytesRecorded, expected);
    // Close succeeds because both buffers have come back by now.
    ASSERT_EQ(in->Close(), kMmSysErrNoError);
  }
}

TEST(AlsaAudio, NullDevicePlaysAndHandsEveryBufferBack) {
  for (const WaveFormat& format : {WaveFormat::Pcm(11025, 8), WaveFormat::Gsm610()}) {
    auto audio = NullAlsa();
    Counter counter;
    std::unique_ptr<WaveOut> out;
    ASSERT_EQ(audio->OpenWaveOut(&out, kWaveMapper, format, &Counter::Function, counter.instance()),
              kMmSysErrNoError)
        << audio->LastErrorDetail();
    ASSERT_EQ(out->SetVolume(0x40004000), kMmSysErrNoError);
    std::vector<std::uint8_t> data(1625, 0x10);
    WaveHeader header;
    header.data = data.data();
    header.bufferLength = 1625;
    ASSERT_EQ(out->PrepareHeader(&header), kMmSysErrNoError);
    // The same header is written five times. Waiting for the total of i makes sure it has been
    // handed back before it is queued again.
    for (int i = 1; i <= 5; ++i) {
      ASSERT_EQ(out->Write(&header), kMmSysErrNoError);
      counter.WaitFor(i);
    }
    ASSERT_EQ(out->Close(), kMmSysErrNoError);
  }
}

TEST(AlsaAudio, NullDeviceHoldsBuffersWhilePausedAndPlaysThemAfterRestart) {
  auto audio = NullAlsa();
  Counter counter;
  std::unique_ptr<WaveOut> out;
  ASSERT_EQ(audio->OpenWaveOut(&out, kWaveMapper, WaveFormat::Pcm(8000, 8), &Counter::Function,
                               counter.instance()),
            kMmSysErrNoError)
      << audio->LastErrorDetail();
  // Paused before anything is written, so no part of the buffer can slip out first.
  ASSERT_EQ(out->Pause(), kMmSysErrNoError);
  std::vector<std::uint8_t> data(800, 0x80);
  WaveHeader header;
  header.data = data.data();
  header.bufferLength = 800;
  ASSERT_EQ(out->PrepareHeader(&header), kMmSysErrNoError);
  ASSERT_EQ(out->Write(&header), kMmSysErrNoError);
  // Longer than the 100 ms the buffer would last (800 bytes at 8000 a second), so an unpaused
  // device would have had time to finish it.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(counter.done.load(), 0);  // a tenth of a second of audio, held
  // A refused Close leaves the device open with its buffer still queued, which is why Restart
  // below can go on to play it.
  EXPECT_EQ(out->Close(), kWaveErrStillPlaying);
  ASSERT_EQ(out->Restart(), kMmSysErrNoError);
  counter.WaitFor(1);
  ASSERT_EQ(out->Close(), kMmSysErrNoError);
  EXPECT_EQ(out->Pause(), kMmSysErrInvalidHandle);  // closed
}

TEST(AlsaAudio, OpenOfAMissingDeviceFailsWithACode) {
  AlsaAudioOptions options;
  // Two names for playback, so device numbers 0 and 1 exist and 2 is the first one past the end.
  options.capture = "hw:97";
  options.render = {"hw:97", "plx_no_such_pcm"};
  auto audio = MakeAlsaAudio(options);
  std::unique_ptr<WaveIn> in;
  EXPECT_EQ(audio->OpenWaveIn(&in, kWaveMapper, WaveFormat::Pcm(8000, 8), nullptr, 0),
            kMmSysErrNoDriver);
  EXPECT_FALSE(in);
  // The device by its ALSA name, then ALSA's own words.
  const std::string detail = audio->LastErrorDetail();
  const std::string named = "ALSA device \"hw:97\": ";
  // rfind from position 0 matches at the very start only, so this tests for a prefix. The size
  // check then asks for some text after it.
  EXPECT_EQ(detail.rfind(named, 0), 0u) << detail;
  EXPECT_GT(detail.size(), named.size()) << detail;
  std::unique_ptr<WaveOut> out;
  // Number 1 is the second name. Only success is ruled out here, as the exact code is left open.
  EXPECT_NE(audio->OpenWaveOut(&out, 1, WaveFormat::Pcm(8000, 8), nullptr, 0), kMmSysErrNoError);
  EXPECT_EQ(audio->OpenWaveOut(&out, 2, WaveFormat::Pcm(8000, 8), nullptr, 0),
            kMmSysErrBadDeviceId);
  // A numbered device refuses GSM 6.10, though kWaveMapper accepted it in the tests above. The
  // answer is about the format even though this device could not be opened anyway.
  EXPECT_EQ(audio->OpenWaveOut(&out, 0, WaveFormat::Gsm610(), nullptr, 0), kWaveErrBadFormat);
  EXPECT_FALSE(out);
}

// Without a sound card "default" fails at once with "no driver"; with one it opens and
// delivers. Either way the call returns.
TEST(AlsaAudio, DefaultDeviceOpensOrFailsWithNoDriver) {
  auto audio = MakeAlsaAudio({});
  Counter counter;
  std::unique_ptr<WaveIn> in;
  WaveResult r = audio->OpenWaveIn(&in, kWaveMapper, WaveFormat::Pcm(8000, 16), &Counter::Function,
                                   counter.instance());
  if (r != kMmSysErrNoError) {
    EXPECT_EQ(r, kMmSysErrNoDriver) << audio->LastErrorDetail();
    // No usable sound card is a valid outcome, so the test ends here as passed.
    return;
  }
  // 320 bytes are 160 frames of 16 bits, 20 ms at 8000 Hz, so the wait on real hardware stays
  // short.
  std::vector<std::uint8_t> data(320);
  WaveHeader header;
  header.data = data.data();
  header.bufferLength = 320;
  ASSERT_EQ(in->PrepareHeader(&header), kMmSysErrNoError);
  ASSERT_EQ(in->AddBuffer(&header), kMmSysErrNoError);
  ASSERT_EQ(in->Start(), kMmSysErrNoError);
  counter.WaitFor(1);
  EXPECT_EQ(header.bytesRecorded, 320u);
  EXPECT_EQ(in->Close(), kMmSysErrNoError);
}

TEST(AlsaAudio, ListsTheNullDevice) {
  bool found = false;
  // Only the start of the line is compared, as text may follow the name.
  for (const std::string& line : ListAlsaDevices()) found |= line.rfind("pcm null", 0) == 0;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace plx
