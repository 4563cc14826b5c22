// The virtual back end and the wave device model it shares with the ALSA one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include "audio_helpers.h"
#include "platform/audio.h"
#include "platform/audio_backends.h"
#include "platform/ini_file.h"
#include "temp_dir.h"

namespace plx {
namespace {

using testing::PlayedAudio;
using testing::PositionBytes;

// Collects the callbacks of one device: the messages, and the headers handed back.
struct Callbacks {
  // Guards the containers below, since the callback may fill them on an audio thread while the
  // test's thread reads them. Tests that look at them while a callback can still arrive take it
  // first.
  std::mutex mutex;
  std::condition_variable changed;
  // Holds every message in order of arrival, open and close included, so its size and its two ends
  // check a device's whole life.
  std::vector<std::uint32_t> messages;
  // The pointers are borrowed from the test's Buffers; nothing here frees them.
  std::deque<WaveHeader*> returned;
  std::vector<std::thread::id> threads;  // the thread of each done message

  // Static, so that it fits the plain function pointer the open calls take; the instance value
  // carries the address of the Callbacks object, which must therefore outlive the device's last
  // message.
  static void Function(std::uintptr_t instance, std::uint32_t message, std::uintptr_t param1,
                       std::uintptr_t) {
    auto* self = reinterpret_cast<Callbacks*>(instance);
    std::lock_guard lock(self->mutex);
    self->messages.push_back(message);
    // Only a message with a header in param1 counts as a returned buffer. The open and close
    // messages carry none in these tests and show up in messages alone, so Next never hands out a
    // null header.
    if (param1) {
      self->returned.push_back(reinterpret_cast<WaveHeader*>(param1));
      self->threads.push_back(std::this_thread::get_id());
    }
    self->changed.notify_all();
  }
  std::uintptr_t instance() { return reinterpret_cast<std::uintptr_t>(this); }
  // Waits until a buffer has come back and takes the oldest one. There is no time limit: a buffer
  // that never returns hangs the test instead of failing it. The entry is removed from returned
  // but not from threads, so threads.front() still names the thread of the first done message
  // after a call to Next.
  WaveHeader* Next() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return !returned.empty(); });
    WaveHeader* h = returned.front();
    returned.pop_front();
    return h;
  }
};

// Owns the sample memory and the headers that point into it. A header keeps a raw pointer to its
// vector's storage, so a test that assigns a new vector to data[i] must set headers[i].data again
// before writing it. A Buffers object must also stay alive as long as a device has one of its
// headers queued.
struct Buffers {
  explicit Buffers(std::size_t count, std::size_t length)
      : data(count, std::vector<std::uint8_t>(length)), headers(count) {
    for (std::size_t i = 0; i < count; ++i) {
      headers[i].data = data[i].data();
      headers[i].bufferLength = static_cast<std::uint32_t>(length);
    }
  }
  std::vector<std::vector<std::uint8_t>> data;
  std::vector<WaveHeader> headers;
};

// Both ways a device moves buffers: at once on the program's thread (an unpaced device whose
// source and sink never block) and on an audio thread of its own (a paced or ALSA device,
// or an unpaced one over a pipe).
class VirtualAudioQueue : public ::testing::TestWithParam<bool> {
 protected:
  // The test parameter picks the mode: true for the audio thread, false for moving buffers inside
  // the call.
  bool onAudioThread() const { return GetParam(); }
  // Wraps the factory only in the audio thread mode. Otherwise it goes through unchanged, and the
  // unpaced device can finish a buffer before the call that queued it returns.
  VirtualSourceFactory Source(VirtualSourceFactory source) const {
    return onAudioThread() ? testing::OnAudioThread(std::move(source)) : source;
  }
  VirtualSinkFactory Sink(VirtualSinkFactory sink) const {
    return onAudioThread() ? testing::OnAudioThread(std::move(sink)) : sink;
  }
};

// Bool() yields false and true, so each TEST_P of this fixture runs once per mode, and a failure
// names its mode.
INSTANTIATE_TEST_SUITE_P(Modes, VirtualAudioQueue, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "OnAudioThread" : "AtOnce");
});

TEST_P(VirtualAudioQueue, BuffersComeBackOnTheirOwnThreadOrBeforeTheCallReturns) {
  auto played = std::make_shared<PlayedAudio>();
  VirtualAudioOptions options;
  options.source = Source(testing::PositionSource());
  options.sink = Sink(testing::MemorySink(played));
  auto audio = MakeVirtualAudio(options);
  Callbacks inCalls, outCalls;
  std::unique_ptr<WaveIn> in;
  std::unique_ptr<WaveOut> out;
  ASSERT_EQ(
      audio->OpenWaveIn(&in, 0, WaveFormat::Pcm(8000, 8), &Callbacks::Function, inCalls.instance()),
      kMmSysErrNoError);
  ASSERT_EQ(audio->OpenWaveOut(&out, 0, WaveFormat::Pcm(8000, 8), &Callbacks::Function,
                               outCalls.instance()),
            kMmSysErrNoError);
  // Header 0 goes to the capture device and header 1 to the render device, 256 bytes each.
  Buffers buffers(2, 256);
  for (WaveHeader& h : buffers.headers) ASSERT_EQ(in->PrepareHeader(&h), kMmSysErrNoError);
  ASSERT_EQ(in->AddBuffer(&buffers.headers[0]), kMmSysErrNoError);
  ASSERT_EQ(in->Start(), kMmSysErrNoError);
  // Counted straight after Start and before any wait. In the at-once mode the buffer must already
  // be back here; on an audio thread the count may be 0 or 1, so only the other branch below
  // checks it.
  std::size_t inBack = 0;
  {
    std::lock_guard lock(inCalls.mutex);
    inBack = inCalls.returned.size();
  }
  ASSERT_EQ(out->PrepareHeader(&buffers.headers[1]), kMmSysErrNoError);
  ASSERT_EQ(out->Write(&buffers.headers[1]), kMmSysErrNoError);
  std::size_t outBack = 0;
  {
    std::lock_guard lock(outCalls.mutex);
    outBack = outCalls.returned.size();
  }
  // These waits make sure each device has reported its buffer, so that threads is not empty when
  // front() is read below.
  inCalls.Next();
  outCalls.Next();
  const auto self = std::this_thread::get_id();
  if (onAudioThread()) {
    EXPECT_NE(inCalls.threads.front(), self);
    EXPECT_NE(outCalls.threads.front(), self);
  } else {
    EXPECT_EQ(inBack, 1u);
    EXPECT_EQ(outBack, 1u);
    EXPECT_EQ(inCalls.threads.front(), self);
    EXPECT_EQ(outCalls.threads.front(), self);
  }
  EXPECT_EQ(buffers.data[0], PositionBytes(0, 256));
  EXPECT_EQ(played->Bytes(), buffers.data[1]);
  ASSERT_EQ(in->Reset(), kMmSysErrNoError);
  ASSERT_EQ(in->Close(), kMmSysErrNoError);
  ASSERT_EQ(out->Close(), kMmSysErrNoError);
  // Three messages per device: open, one buffer done, close. The Reset before the close found
  // nothing queued and so must add no message.
  for (Callbacks* calls : {&inCalls, &outCalls}) {
    std::lock_guard lock(calls->mutex);
    EXPECT_EQ(calls->messages.size(), 3u);
  }
  EXPECT_EQ(inCalls.messages.front(), kWimOpen);
  EXPECT_EQ(inCalls.messages.back(), kWimClose);
  EXPECT_EQ(outCalls.messages.front(), kWomOpen);
  EXPECT_EQ(outCalls.messages.back(), kWomClose);
}

TEST_P(VirtualAudioQueue, CaptureDeliversTheSourceInOrderWithoutLossOrRepeat) {
  VirtualAudioOptions options;
  options.source = Source(testing::PositionSource());
  auto audio = MakeVirtualAudio(options);
  Callbacks calls;
  std::unique_ptr<WaveIn> in;
  ASSERT_EQ(audio->OpenWaveIn(&in, kWaveMapper, WaveFormat::Pcm(8000, 8), &Callbacks::Function,
                              calls.instance()),
            kMmSysErrNoError);
  // Three buffers of 1000 bytes stay in circulation: each one taken from Next is copied and queued
  // again. Fifty rounds collect 50,000 bytes, which must equal the position pattern from 0 with no
  // gap at a buffer's edge.
  Buffers buffers(3, 1000);
  for (WaveHeader& h : buffers.headers) {
    ASSERT_EQ(in->PrepareHeader(&h), kMmSysErrNoError);
    ASSERT_EQ(in->AddBuffer(&h), kMmSysErrNoError);
  }
  ASSERT_EQ(in->Start(), kMmSysErrNoError);
  std::vector<std::uint8_t> got;
  for (int i = 0; i < 50; ++i) {
    WaveHeader* h = calls.Next();
    EXPECT_EQ(h->bytesRecorded, 1000u);
    // The mask leaves out the prepared bit, which stays set. Of the other two, done must be set
    // and in-queue cleared by the time the callback has reported the header.
    EXPECT_EQ(h->flags.load() & (kWaveHeaderDone | kWaveHeaderInQueue), kWaveHeaderDone);
    got.insert(got.end(), h->data, h->data + h->bytesRecorded);
    // The data must be copied out before this line, because queuing the header again lets the
    // device overwrite it.
    ASSERT_EQ(in->AddBuffer(h), kMmSysErrNoError);
  }
  EXPECT_EQ(got, PositionBytes(0, got.size()));
  ASSERT_EQ(in->Reset(), kMmSysErrNoError);
  for (const WaveHeader& h : buffers.headers) EXPECT_FALSE(h.flags.load() & kWaveHeaderInQueue);
  ASSERT_EQ(in->Close(), kMmSysErrNoError);
  std::lock_guard lock(calls.mutex);
  EXPECT_EQ(calls.messages.front(), kWimOpen);
  EXPECT_EQ(calls.messages.back(), kWimClose);
  // Open and close make 2. AddBuffer ran 3 times before the loop and 50 times in it, and each of
  // those 53 buffers is reported once, whether it was filled or handed back by Reset: 2 + 50 + 3 =
  // 55.
  EXPECT_EQ(calls.messages.size(), 2u + 50u + 3u);
}

TEST_P(VirtualAudioQueue, HeadersMustBePreparedAndCannotBeUnpreparedWhileQueued) {
  VirtualAudioOptions options;
  options.source = Source(SilenceSource());
  auto audio = MakeVirtualAudio(options);
  std::unique_ptr<WaveIn> in;
  ASSERT_EQ(audio->OpenWaveIn(&in, 0, WaveFormat::Pcm(8000, 16), nullptr, 0), kMmSysErrNoError);
  Buffers buffers(1, 64);
  WaveHeader& h = buffers.headers[0];
  // A fresh header is refused because it has not been prepared; the refusal must leave it
  // unqueued, or the steps below would answer differently.
  EXPECT_EQ(in->AddBuffer(&h), kWaveErrUnprepared);
  ASSERT_EQ(in->PrepareHeader(&h), kMmSysErrNoError);
  ASSERT_EQ(in->AddBuffer(&h), kMmSysErrNoError);
  // Start is never called, so the buffer stays queued in both modes. While it does, unpreparing
  // it, queuing it a second time and closing the device all give the same refusal.
  EXPECT_EQ(in->UnprepareHeader(&h), kWaveErrStillPlaying);
  EXPECT_EQ(in->AddBuffer(&h), kWaveErrStillPlaying);
  EXPECT_EQ(in->Close(), kWaveErrStillPlaying);
  // Not started: the buffer waits, and a reset hands it back empty.
  ASSERT_EQ(in->Reset(), kMmSysErrNoError);
  EXPECT_EQ(h.bytesRecorded, 0u);
  EXPECT_EQ(in->UnprepareHeader(&h), kMmSysErrNoError);
  // Compares the whole flag word: unpreparing clears the prepared bit, the reset has cleared the
  // in-queue bit, and done alone remains.
  EXPECT_EQ(h.flags.load(), kWaveHeaderDone);
  EXPECT_EQ(in->Close(), kMmSysErrNoError);
}

TEST_P(VirtualAudioQueue, RenderWritesExactlyWhatWasPlayedToTheWavFile) {
  testing::TempDir dir;
  VirtualAudioOptions options;
  options.sink = Sink(WavFileSink(dir / "speaker.wav"));
  auto audio = MakeVirtualAudio(options);
  Callbacks calls;
  std::unique_ptr<WaveOut> out;
  WaveFormat format = WaveFormat::Pcm(22050, 16);
  ASSERT_EQ(audio->OpenWaveOut(&out, kWaveMapper, format, &Callbacks::Function, calls.instance()),
            kMmSysErrNoError);
  // Lengths that are not multiples of the 20 ms piece, one that is shorter than a piece.
  Buffers buffers(3, 0);
  // At 22050 Hz and 16 bits a 20 ms piece is 441 samples or 882 bytes. So 4096 bytes make four
  // pieces and 568 bytes over, 1000 make one and 118 over, and the last buffer is shorter than one
  // piece.
  const std::size_t lengths[] = {4096, 1000, 7};
  std::vector<std::uint8_t> sent;
  for (int round = 0; round < 4; ++round) {
    for (std::size_t i = 0; i < 3; ++i) {
      // A 16-bit mono frame takes two bytes, so an odd length is rounded up: 7 becomes 8, the
      // others stay as they are.
      std::size_t length = lengths[i] + (lengths[i] % 2);
      // The pattern goes on from the bytes already sent, so a lost, doubled or swapped buffer
      // changes the file. The assignment replaces the vector's storage, which is why the header's
      // pointer and length are set anew.
      buffers.data[i] = PositionBytes(sent.size(), length);
      buffers.headers[i].data = buffers.data[i].data();
      buffers.headers[i].bufferLength = static_cast<std::uint32_t>(length);
      sent.insert(sent.end(), buffers.data[i].begin(), buffers.data[i].end());
      ASSERT_EQ(out->PrepareHeader(&buffers.headers[i]), kMmSysErrNoError);
      ASSERT_EQ(out->Write(&buffers.headers[i]), kMmSysErrNoError);
    }
    // All three buffers must be back before the next round replaces the memory their headers point
    // to.
    for (int i = 0; i < 3; ++i) calls.Next();
  }
  ASSERT_EQ(out->Close(), kMmSysErrNoError);
  WaveFormat written;
  std::vector<std::uint8_t> data;
  ASSERT_TRUE(testing::ReadPcmWav(dir / "speaker.wav", &written, &data));
  EXPECT_EQ(written.samplesPerSec, 22050u);
  EXPECT_EQ(written.bitsPerSample, 16);
  EXPECT_EQ(data, sent);
}

TEST_P(VirtualAudioQueue, RenderPauseHoldsBuffersAndResetHandsThemBack) {
  auto played = std::make_shared<PlayedAudio>();
  VirtualAudioOptions options;
  options.sink = Sink(testing::MemorySink(played));
  auto audio = MakeVirtualAudio(options);
  Callbacks calls;
  std::unique_ptr<WaveOut> out;
  ASSERT_EQ(
      audio->OpenWaveOut(&out, 0, WaveFormat::Pcm(8000, 8), &Callbacks::Function, calls.instance()),
      kMmSysErrNoError);
  // Paused before the first write, so that even the at-once device has to keep the buffers instead
  // of playing them inside Write.
  ASSERT_EQ(out->Pause(), kMmSysErrNoError);
  Buffers buffers(2, 512);
  for (WaveHeader& h : buffers.headers) {
    ASSERT_EQ(out->PrepareHeader(&h), kMmSysErrNoError);
    ASSERT_EQ(out->Write(&h), kMmSysErrNoError);
  }
  EXPECT_EQ(out->Close(), kWaveErrStillPlaying);
  ASSERT_EQ(out->Reset(), kMmSysErrNoError);
  {
    std::lock_guard lock(calls.mutex);
    EXPECT_EQ(calls.returned.size(), 2u);  // all back before Reset returned
  }
  // Reset drops what the pause held: the headers come back, but none of their bytes reach the
  // sink.
  EXPECT_TRUE(played->Bytes().empty());
  // Two different halves, so a volume that is cut to 16 bits or has its halves swapped on the way
  // back would show.
  ASSERT_EQ(out->SetVolume(0x8000FFFF), kMmSysErrNoError);
  std::uint32_t volume = 0;
  ASSERT_EQ(out->GetVolume(&volume), kMmSysErrNoError);
  EXPECT_EQ(volume, 0x8000FFFFu);
  ASSERT_EQ(out->Close(), kMmSysErrNoError);
  // Reset and Close together must finish the sink exactly once.
  EXPECT_EQ(played->finished, 1);
}

// The writer's thread may still be in the last buffer's callback when another thread closes
// the device: the close waits for it, and its message comes after.
TEST_P(VirtualAudioQueue, CloseWaitsForACallbackStillRunning) {
  // Records when the done callback starts and ends. The sleep keeps it running long enough for the
  // test's thread to call Close in the middle; the message is stored only after the sleep, so a
  // close that did not wait would put its own message first.
  struct SlowCallback {
    std::atomic<bool> entered{false};
    std::atomic<bool> left{false};
    std::mutex mutex;
    std::vector<std::uint32_t> messages;
    static void Function(std::uintptr_t instance, std::uint32_t message, std::uintptr_t,
                         std::uintptr_t) {
      auto* self = reinterpret_cast<SlowCallback*>(instance);
      if (message == kWomDone) {
        self->entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        self->left = true;
      }
      std::lock_guard lock(self->mutex);
      self->messages.push_back(message);
    }
  } calls;
  auto played = std::make_shared<PlayedAudio>();
  VirtualAudioOptions options;
  options.sink = Sink(testing::MemorySink(played));
  auto audio = MakeVirtualAudio(options);
  std::unique_ptr<WaveOut> out;
  ASSERT_EQ(audio->OpenWaveOut(&out, 0, WaveFormat::Pcm(8000, 8), &SlowCallback::Function,
                               reinterpret_cast<std::uintptr_t>(&calls)),
            kMmSysErrNoError);
  Buffers buffers(1, 64);
  ASSERT_EQ(out->PrepareHeader(&buffers.headers[0]), kMmSysErrNoError);
  // Write needs its own thread: in the at-once mode it runs the callback itself and would not
  // return until the callback is over, leaving no moment to close during it.
  std::thread writer([&] { EXPECT_EQ(out->Write(&buffers.headers[0]), kMmSysErrNoError); });
  while (!calls.entered) std::this_thread::yield();
  // The close succeeds instead of answering that the device is still playing: a buffer whose
  // callback has begun no longer counts as queued. It must return only after the callback has
  // left, which the next check reads.
  EXPECT_EQ(out->Close(), kMmSysErrNoError);
  EXPECT_TRUE(calls.left);
  writer.join();
  std::lock_guard lock(calls.mutex);
  EXPECT_EQ(calls.messages, (std::vector<std::uint32_t>{kWomOpen, kWomDone, kWomClose}));
}

// A writer keeps two buffers going while another thread pauses, restarts, resets and sets
// the volume: every buffer written comes back exactly once, none is stranded in the
// queue, and the device closes.
TEST_P(VirtualAudioQueue, EveryBufferComesBackOnceWhileAnotherThreadControlsTheDevice) {
  auto played = std::make_shared<PlayedAudio>();
  VirtualAudioOptions options;
  options.sink = Sink(testing::MemorySink(played));
  auto audio = MakeVirtualAudio(options);
  Callbacks calls;
  std::unique_ptr<WaveOut> out;
  ASSERT_EQ(
      audio->OpenWaveOut(&out, 0, WaveFormat::Pcm(8000, 8), &Callbacks::Function, calls.instance()),
      kMmSysErrNoError);
  Buffers buffers(2, 128);
  for (WaveHeader& h : buffers.headers) ASSERT_EQ(out->PrepareHeader(&h), kMmSysErrNoError);
  constexpr int kWrites = 3000;
  std::atomic<bool> writing{true};
  // The flag is tested only between rounds, so a round that has begun always runs through its
  // Restart. The device is thus left running when this thread ends, and the last buffers cannot
  // stay held by a pause.
  std::thread control([&] {
    for (std::uint32_t round = 0; writing; ++round) {
      EXPECT_EQ(out->Pause(), kMmSysErrNoError);
      EXPECT_EQ(out->SetVolume(round), kMmSysErrNoError);
      EXPECT_EQ(out->Restart(), kMmSysErrNoError);
      // Reset runs in rounds 0, 3, 6 and so on, so buffers come back both by being played and by
      // being dropped.
      if (round % 3 == 0) {
        EXPECT_EQ(out->Reset(), kMmSysErrNoError);
      }
    }
  });
  for (int i = 0; i < kWrites; ++i) {
    // The first two writes use the two fresh headers; every later one waits for a header to return
    // and writes that one again. At most two buffers are therefore out at any time.
    WaveHeader* h = i < 2 ? &buffers.headers[i] : calls.Next();
    ASSERT_EQ(out->Write(h), kMmSysErrNoError);
  }
  writing = false;
  control.join();
  // The loop took back 2998 of the 3000 buffers it wrote. These two calls take the rest, and they
  // would hang if a buffer were stranded in the queue.
  calls.Next();
  calls.Next();
  ASSERT_EQ(out->Close(), kMmSysErrNoError);
  std::lock_guard lock(calls.mutex);
  EXPECT_TRUE(calls.returned.empty());
  // One open, one close and 3000 done messages. The empty list above and this count together show
  // that no buffer was reported twice.
  EXPECT_EQ(calls.messages.size(), 2u + kWrites);
  // Only an upper bound, 3000 * 128 = 384,000 bytes, because buffers handed back by a Reset may
  // not have been played.
  EXPECT_LE(played->Bytes().size(), kWrites * 128u);
}

TEST(VirtualAudio, RenderRestartPlaysWhatThePauseHeldInOrder) {
  auto played = std::make_shared<PlayedAudio>();
  VirtualAudioOptions options;
  options.sink = testing::MemorySink(played);
  auto audio = MakeVirtualAudio(options);
  Callbacks calls;
  std::unique_ptr<WaveOut> out;
  ASSERT_EQ(
      audio->OpenWaveOut(&out, 0, WaveFormat::Pcm(8000, 8), &Callbacks::Function, calls.instance()),
      kMmSysErrNoError);
  Buffers buffers(2, 512);
  buffers.data[0] = PositionBytes(0, 512);
  buffers.data[1] = PositionBytes(512, 512);
  // The assignments above gave both vectors new storage, so the pointers set by the Buffers
  // constructor no longer hold.
  for (int i = 0; i < 2; ++i) buffers.headers[i].data = buffers.data[i].data();
  ASSERT_EQ(out->PrepareHeader(&buffers.headers[0]), kMmSysErrNoError);
  ASSERT_EQ(out->Write(&buffers.headers[0]), kMmSysErrNoError);
  calls.Next();  // plays while running
  ASSERT_EQ(out->Pause(), kMmSysErrNoError);
  ASSERT_EQ(out->PrepareHeader(&buffers.headers[1]), kMmSysErrNoError);
  ASSERT_EQ(out->Write(&buffers.headers[1]), kMmSysErrNoError);
  EXPECT_EQ(out->Close(), kWaveErrStillPlaying);  // held by the pause
  // The sink has the first buffer only; the second, written during the pause, must not have
  // reached it yet.
  EXPECT_EQ(played->Bytes(), PositionBytes(0, 512));
  ASSERT_EQ(out->Restart(), kMmSysErrNoError);
  calls.Next();
  ASSERT_EQ(out->Close(), kMmSysErrNoError);
  // The held buffer follows the first without a gap, and Restart needed no second Write for it.
  EXPECT_EQ(played->Bytes(), PositionBytes(0, 1024));
}

struct OpenCase {
  const char* name;
  bool render;
  std::uint32_t deviceId;
  WaveFormat format;
  WaveResult expected;
  // Cases that fail, and all capture cases, put 0 here and it is not looked at.
  std::uint32_t usedDevice;  // for render opens that succeed
  const char* detail;        // why it failed, "" when it opened
  // Makes GoogleTest print the case's name instead of the bytes of the struct.
  friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
};

class VirtualAudioOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(VirtualAudioOpen, AnswersWithTheHandheldsCodes) {
  const OpenCase& c = GetParam();
  auto played = std::make_shared<PlayedAudio>();
  VirtualAudioOptions options;
  options.sink = testing::MemorySink(played);
  // Device 0 refuses 8-bit audio, device 1 takes anything.
  options.renderDevices = {VirtualDevice{16, 0, 0}, VirtualDevice{}};
  options.captureDevices = {VirtualDevice{16, 0, 0}, VirtualDevice{}};
  auto audio = MakeVirtualAudio(options);
  WaveResult r;
  if (c.render) {
    std::unique_ptr<WaveOut> out;
    r = audio->OpenWaveOut(&out, c.deviceId, c.format, nullptr, 0);
    // The pointer must be set exactly when the open succeeds; a refused open leaves it null.
    EXPECT_EQ(out != nullptr, r == kMmSysErrNoError);
    if (out) {
      // One entry means that only the chosen device opened its sink. When the mapper passes over
      // device 0 for 8-bit audio, the list holds just device 1.
      ASSERT_EQ(played->devicesOpened.size(), 1u);
      EXPECT_EQ(played->devicesOpened[0], c.usedDevice);
    }
  } else {
    std::unique_ptr<WaveIn> in;
    r = audio->OpenWaveIn(&in, c.deviceId, c.format, nullptr, 0);
    EXPECT_EQ(in != nullptr, r == kMmSysErrNoError);
  }
  EXPECT_EQ(r, c.expected);
  EXPECT_EQ(audio->LastErrorDetail(), c.detail);
}

// Makes a PCM format whose fields disagree. Only the two given fields change; the byte rate stays
// that of 16-bit mono, 8000 * 2 = 16000, which is why the expected messages of these cases speak
// of 16000 bytes per second.
WaveFormat Odd(std::uint16_t bits, std::uint16_t blockAlign) {
  WaveFormat f = WaveFormat::Pcm(8000, 16);
  f.bitsPerSample = bits;
  f.blockAlign = blockAlign;
  return f;
}

// Each refusal is checked with its exact wording. A plain PCM format that one device refuses is
// described briefly, while a format whose fields don't fit together also gets its frame size and
// byte rate spelled out, so the reader can see what is off.
INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualAudioOpen,
    ::testing::Values(
        OpenCase{"RenderFirstDeviceTakes16Bit", true, 0, WaveFormat::Pcm(8000, 16), 0, 0, ""},
        OpenCase{"RenderFirstDeviceRefuses8Bit", true, 0, WaveFormat::Pcm(8000, 8),
                 kWaveErrBadFormat, 0, "render device 0 does not take 8000 Hz 8-bit mono"},
        OpenCase{"RenderSecondDeviceTakes8Bit", true, 1, WaveFormat::Pcm(8000, 8), 0, 1, ""},
        OpenCase{"RenderMapperFindsTheDeviceFor8Bit", true, kWaveMapper, WaveFormat::Pcm(8000, 8),
                 0, 1, ""},
        OpenCase{"RenderNoSuchDevice", true, 2, WaveFormat::Pcm(8000, 16), kMmSysErrBadDeviceId, 0,
                 "no render device 2"},
        OpenCase{"RenderGsmOnADeviceId", true, 0, WaveFormat::Gsm610(), kWaveErrBadFormat, 0,
                 "GSM 06.10 is coded only behind the wave mapper"},
        OpenCase{"RenderGsmOnTheMapper", true, kWaveMapper, WaveFormat::Gsm610(), 0, 0, ""},
        OpenCase{"Render12BitPcm", true, kWaveMapper, Odd(12, 2), kWaveErrBadFormat, 0,
                 "no device takes 8000 Hz 12-bit mono with 2-byte frames and 16000 bytes per "
                 "second"},
        OpenCase{"RenderWrongBlockAlign", true, 1, Odd(16, 3), kWaveErrBadFormat, 0,
                 "no device takes 8000 Hz 16-bit mono with 3-byte frames and 16000 bytes per "
                 "second"},
        OpenCase{"CaptureGsmOnADeviceId", false, 1, WaveFormat::Gsm610(), kWaveErrBadFormat, 0,
                 "GSM 06.10 is coded only behind the wave mapper"},
        OpenCase{"CaptureGsmOnTheMapper", false, kWaveMapper, WaveFormat::Gsm610(), 0, 0, ""},
        OpenCase{"CaptureNoSuchDevice", false, 7, WaveFormat::Pcm(8000, 8), kMmSysErrBadDeviceId, 0,
                 "no capture device 7"},
        OpenCase{"CaptureUnknownTag", false, kWaveMapper,
                 [] {
                   WaveFormat f = WaveFormat::Pcm(8000, 16);
                   // Everything but the tag is a valid PCM format, so the tag alone can be the
                   // reason for the refusal. The message prints it with four hex digits.
                   f.formatTag = 0x55;
                   return f;
                 }(),
                 kWaveErrBadFormat, 0, "no device takes the wave format 0x0055"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VirtualAudio, NoDevicesAtAllMeansNoDriver) {
  VirtualAudioOptions options;
  // The default options have a capture device, so the list must be emptied. The mapper then
  // answers that there is no driver, while a plain device id, even 0, answers that the id is bad.
  options.captureDevices.clear();
  auto audio = MakeVirtualAudio(options);
  std::unique_ptr<WaveIn> in;
  EXPECT_EQ(audio->OpenWaveIn(&in, kWaveMapper, WaveFormat::Pcm(8000, 8), nullptr, 0),
            kMmSysErrNoDriver);
  EXPECT_EQ(audio->LastErrorDetail(), "no capture device is configured");
  EXPECT_EQ(audio->OpenWaveIn(&in, 0, WaveFormat::Pcm(8000, 8), nullptr, 0), kMmSysErrBadDeviceId);
}

// A recording pass and the screen's sounds open devices on their own threads at once: each
// thread reads the reason of its own open.
TEST(VirtualAudio, AFailedOpenLeavesItsReasonForItsOwnThread) {
  VirtualAudioOptions options;
  options.captureDevices = {VirtualDevice{16, 0, 0}};
  auto audio = MakeVirtualAudio(options);
  std::unique_ptr<WaveIn> in;
  ASSERT_EQ(audio->OpenWaveIn(&in, 0, WaveFormat::Pcm(8000, 8), nullptr, 0), kWaveErrBadFormat);
  // A starting text that LastErrorDetail would not return, so that the empty string checked below
  // must come from the call itself.
  std::string otherThreadSaw = "not asked";
  std::thread other([&] {
    otherThreadSaw = audio->LastErrorDetail();
    std::unique_ptr<WaveOut> out;
    // Fails with a different reason on this thread; the main thread must still read its own reason
    // after the join.
    EXPECT_EQ(audio->OpenWaveOut(&out, 5, WaveFormat::Pcm(8000, 8), nullptr, 0),
              kMmSysErrBadDeviceId);
  });
  other.join();
  EXPECT_EQ(otherThreadSaw, "");
  EXPECT_EQ(audio->LastErrorDetail(), "capture device 0 does not take 8000 Hz 8-bit mono");
  // An open that succeeds leaves no reason behind.
  ASSERT_EQ(audio->OpenWaveIn(&in, 0, WaveFormat::Pcm(8000, 16), nullptr, 0), kMmSysErrNoError);
  EXPECT_EQ(audio->LastErrorDetail(), "");
}

// Writes a PCM WAV file of the given frames (already in its own format).
void WriteWav(const std::string& path, std::uint32_t rate, std::uint16_t bits,
              std::uint16_t channels, const std::vector<std::uint8_t>& data) {
  // Writes the low n bytes of v, lowest first, whatever the byte order of the host: le(f, 16, 4)
  // puts out 10 00 00 00 in hex.
  auto le = [](std::ofstream& f, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f.put(static_cast<char>(v >> (8 * i)));
  };
  std::ofstream f(path, std::ios::binary);
  // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4.
  std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk with its header and
  // 8 for the data chunk's header make 36, plus the samples. Four 16-bit mono samples give 44.
  le(f, 36 + static_cast<std::uint32_t>(data.size()), 4);
  f.write("WAVEfmt ", 8);
  le(f, 16, 4);
  le(f, 1, 2);
  le(f, channels, 2);
  le(f, rate, 4);
  le(f, rate * align, 4);
  le(f, align, 2);
  le(f, bits, 2);
  f.write("data", 4);
  le(f, static_cast<std::uint32_t>(data.size()), 4);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Lays samples out as little-endian 16-bit PCM. Negative values keep their two's complement bytes:
// -200 is 0xFF38 and becomes 38 FF.
std::vector<std::uint8_t> S16(std::initializer_list<int> samples) {
  std::vector<std::uint8_t> bytes;
  for (int s : samples) {
    bytes.push_back(static_cast<std::uint8_t>(s & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
  }
  return bytes;
}

struct WavSourceCase {
  const char* name;
  std::uint32_t fileRate;
  std::uint16_t fileBits;
  std::uint16_t fileChannels;
  std::vector<std::uint8_t> fileData;
  bool loop;
  WaveFormat capture;
  // Its size also sets how much is asked of the source, so a case that expects more than the file
  // holds tests what follows the end.
  std::vector<std::uint8_t> expected;  // the first bytes captured
  friend void PrintTo(const WavSourceCase& c, std::ostream* os) { *os << c.name; }
};

class WavSource : public ::testing::TestWithParam<WavSourceCase> {};

TEST_P(WavSource, ConvertsSimplyToTheOpenedFormat) {
  const WavSourceCase& c = GetParam();
  testing::TempDir dir;
  WriteWav(dir / "mic.wav", c.fileRate, c.fileBits, c.fileChannels, c.fileData);
  VirtualSourceFactory factory = WavFileSource(dir / "mic.wav", c.loop);
  std::string error;
  // Calls the factory directly, with no device in between, so only the source's own conversion is
  // tested.
  auto source = factory(0, c.capture, &error);
  ASSERT_TRUE(source) << error;
  std::vector<std::uint8_t> got(c.expected.size());
  source->Fill(got.data(), got.size());
  EXPECT_EQ(got, c.expected);
}

// Halving the rate takes every second sample without averaging: 10, 30, 50. Doubling it puts
// midpoints between neighbours: 0, 50, 100, 150. Stereo to mono is the mean, (1000 + 3000) / 2 =
// 2000. Eight-bit samples are unsigned around 0x80, so 0x4000 becomes 0x40 + 0x80 = 0xC0, and 0xC0
// turns back into 0x4000, copied to both channels.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavSource,
    ::testing::Values(WavSourceCase{"SameFormatOnceThenSilence", 8000, 16, 1, S16({100, -200, 300}),
                                    false, WaveFormat::Pcm(8000, 16), S16({100, -200, 300, 0, 0})},
                      WavSourceCase{"Looped", 8000, 16, 1, S16({100, -200, 300}), true,
                                    WaveFormat::Pcm(8000, 16), S16({100, -200, 300, 100, -200})},
                      WavSourceCase{"HalfTheRate", 16000, 16, 1, S16({10, 20, 30, 40, 50, 60}),
                                    false, WaveFormat::Pcm(8000, 16), S16({10, 30, 50})},
                      WavSourceCase{"TwiceTheRateInterpolates", 4000, 16, 1, S16({0, 100, 200}),
                                    false, WaveFormat::Pcm(8000, 16), S16({0, 50, 100, 150})},
                      WavSourceCase{"StereoMixedToMono", 8000, 16, 2,
                                    S16({1000, 3000, -1000, -3000}), false,
                                    WaveFormat::Pcm(8000, 16), S16({2000, -2000})},
                      WavSourceCase{"SixteenToEightBit",
                                    8000,
                                    16,
                                    1,
                                    S16({0x4000, -0x8000, 0}),
                                    false,
                                    WaveFormat::Pcm(8000, 8),
                                    {0xC0, 0x00, 0x80}},
                      WavSourceCase{"EightToSixteenBitStereo",
                                    8000,
                                    8,
                                    1,
                                    {0x80, 0xC0},
                                    false,
                                    WaveFormat::Pcm(8000, 16, 2),
                                    S16({0, 0, 0x4000, 0x4000})}),
    [](const auto& info) { return std::string(info.param.name); });

// A file far longer than what the source reads of it at a time: every sample tells its
// own position, so a window read at the wrong offset, a lost or doubled sample at a window
// edge or a wrong turn at the loop shows at once.
std::int16_t PositionSample(std::uint64_t i) {
  // Cut to 16 bits: frame 0 gives 11, frame 1 gives 48. As 37 is odd, no value repeats within
  // 65,536 consecutive frames.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(i * 37 + 11));
}

struct LongWavCase {
  const char* name;
  std::uint32_t fileRate;
  std::uint16_t fileChannels;
  WaveFormat capture;
  // The file's rate divided by the capture rate, so 16000 Hz read at 8000 Hz gives 2.
  std::uint64_t step;  // file frames per captured frame
  friend void PrintTo(const LongWavCase& c, std::ostream* os) { *os << c.name; }
};

class LongWavSource : public ::testing::TestWithParam<LongWavCase> {};

TEST_P(LongWavSource, ReadsAcrossWindowsAndLoopsInOrder) {
  const LongWavCase& c = GetParam();
  constexpr std::uint64_t kFrames = 70001;  // more than two of the source's windows
  std::vector<std::uint8_t> data;
  for (std::uint64_t i = 0; i < kFrames; ++i) {
    const auto sample = static_cast<std::uint16_t>(PositionSample(i));
    // Every channel gets the same sample, so mixing a stereo file down to mono must give back that
    // very value.
    for (int ch = 0; ch < c.fileChannels; ++ch) {
      data.push_back(static_cast<std::uint8_t>(sample & 0xFF));
      data.push_back(static_cast<std::uint8_t>(sample >> 8));
    }
  }
  testing::TempDir dir;
  WriteWav(dir / "long.wav", c.fileRate, 16, c.fileChannels, data);
  std::string error;
  auto source = WavFileSource(dir / "long.wav", true)(0, c.capture, &error);
  ASSERT_TRUE(source) << error;

  // Two and a half times through the file, in pieces whose ends fall anywhere in a window.
  const std::uint64_t frames = kFrames * 5 / 2 / c.step;
  const bool eightBit = c.capture.bitsPerSample == 8;
  std::vector<std::uint8_t> got;
  // 4093 bytes for 8-bit audio and 2047 whole samples for 16-bit, so a piece never splits a
  // sample.
  std::vector<std::uint8_t> piece(eightBit ? 4093 : 2 * 2047);
  // The last piece may run past the goal; the loop below compares only the first frames.
  while (got.size() < frames * c.capture.blockAlign) {
    source->Fill(piece.data(), piece.size());
    got.insert(got.end(), piece.begin(), piece.end());
  }
  for (std::uint64_t k = 0; k < frames; ++k) {
    // Wraps at the file's length. That length is odd, so at step 2 the second pass lands on the
    // odd frames: captured frame 35001 is file frame 70002 % 70001 = 1.
    const std::int16_t expected = PositionSample(k * c.step % kFrames);
    const std::int16_t sample = eightBit
                                    ? static_cast<std::int16_t>((got[k] - 128) * 256)
                                    : static_cast<std::int16_t>(got[2 * k] | (got[2 * k + 1] << 8));
    // Eight-bit capture keeps only the high byte, so the expected value loses its low one. File
    // frame 10 is 381: its high byte 1 is captured as 129, and both sides come to 256.
    const std::int16_t want =
        eightBit ? static_cast<std::int16_t>((expected >> 8) * 256) : expected;
    ASSERT_EQ(sample, want) << "captured frame " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongWavSource,
    ::testing::Values(LongWavCase{"SameRate", 8000, 1, WaveFormat::Pcm(8000, 16), 1},
                      LongWavCase{"SameRateEightBit", 8000, 1, WaveFormat::Pcm(8000, 8), 1},
                      LongWavCase{"HalfTheRate", 16000, 1, WaveFormat::Pcm(8000, 16), 2},
                      LongWavCase{"StereoFile", 8000, 2, WaveFormat::Pcm(8000, 16), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VirtualAudio, UnreadableMicrophoneFileRefusesTheOpen) {
  testing::TempDir dir;
  { std::ofstream(dir / "gsm.wav") << "RIFF....WAVEfmt not really"; }
  for (const std::string name : {"missing.wav", "gsm.wav"}) {
    VirtualAudioOptions options;
    // Making the factory and the audio system succeeds even for a bad path; the failure must come
    // from the open, with a message that names the file.
    options.source = WavFileSource(dir / name, true);
    auto audio = MakeVirtualAudio(options);
    std::unique_ptr<WaveIn> in;
    EXPECT_EQ(audio->OpenWaveIn(&in, kWaveMapper, WaveFormat::Pcm(8000, 8), nullptr, 0),
              kMmSysErrNotEnabled);
    EXPECT_NE(audio->LastErrorDetail().find(name), std::string::npos) << audio->LastErrorDetail();
  }
}

struct ConfigCase {
  const char* name;
  const char* ini;
  const char* error;  // a part of the message, or null when the config is good
  // Error cases put 0 here; the test returns before it would read it.
  std::uint32_t renderDevices;
  friend void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }
};

class AudioConfig : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(AudioConfig, BuildsTheNamedBackEnd) {
  const ConfigCase& c = GetParam();
  testing::TempDir dir;
  { std::ofstream(dir / "device.ini") << c.ini; }
  IniFile ini;
  ASSERT_TRUE(ini.Load(dir / "device.ini"));
  std::string error;
  auto audio = MakeAudioSystem(ini, dir.path(), &error);
  if (c.error) {
    // A bad config gives no audio system at all, and the message must contain the key or value at
    // fault.
    EXPECT_FALSE(audio);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    return;
  }
  ASSERT_TRUE(audio) << error;
  // Only the configured devices are counted; none is opened, so the ALSA case does not open its
  // playback devices here.
  EXPECT_EQ(audio->WaveOutDeviceCount(), c.renderDevices);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioConfig,
    ::testing::Values(
        ConfigCase{"Empty", "", nullptr, 1},
        ConfigCase{"VirtualTone", "[audio]\nbackend = virtual\ninput = tone\npace = fast\n",
                   nullptr, 1},
        ConfigCase{"SeveralRenderDevices", "[audio]\nrender_devices = pcm16, any, 8000\n", nullptr,
                   3},
        ConfigCase{"Alsa",
                   "[audio]\nbackend = alsa\nalsa_capture = null\nalsa_playback = default, null\n",
                   nullptr, 2},
        ConfigCase{"UnknownBackend", "[audio]\nbackend = oss\n", "backend", 0},
        ConfigCase{"WavWithoutFile", "[audio]\ninput = wav\n", "input_file", 0},
        ConfigCase{"BadPace", "[audio]\npace = slow\n", "pace", 0},
        ConfigCase{"BadDeviceKind", "[audio]\nrender_devices = pcm24\n", "pcm24", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioConfig, WavMicrophoneAndSpeakerFilesAreTakenFromTheDeviceFolder) {
  testing::TempDir dir;
  WriteWav(dir / "mic.wav", 8000, 16, 1, S16({1, 2, 3, 4}));
  {
    // The file names are relative and must be looked up in the folder passed to MakeAudioSystem,
    // not in the working directory.
    std::ofstream(dir / "device.ini") << "[audio]\ninput = wav\ninput_file = mic.wav\n"
                                         "input_loop = false\noutput = wav\n"
                                         "output_file = out.wav\npace = fast\n";
  }
  IniFile ini;
  ASSERT_TRUE(ini.Load(dir / "device.ini"));
  std::string error;
  auto audio = MakeAudioSystem(ini, dir.path(), &error);
  ASSERT_TRUE(audio) << error;
  Callbacks calls;
  std::unique_ptr<WaveIn> in;
  ASSERT_EQ(audio->OpenWaveIn(&in, kWaveMapper, WaveFormat::Pcm(8000, 16), &Callbacks::Function,
                              calls.instance()),
            kMmSysErrNoError);
  // Twelve bytes are six 16-bit samples, two more than the file has. With looping off the rest
  // must be silence, hence the two zeros expected below.
  Buffers buffers(1, 12);
  in->PrepareHeader(&buffers.headers[0]);
  in->AddBuffer(&buffers.headers[0]);
  in->Start();
  // Waits for the buffer to be filled before its data is read; afterwards nothing is queued that
  // could hold up the close.
  calls.Next();
  EXPECT_EQ(buffers.data[0], S16({1, 2, 3, 4, 0, 0}));
  in->Close();

  std::unique_ptr<WaveOut> out;
  ASSERT_EQ(audio->OpenWaveOut(&out, 0, WaveFormat::Pcm(8000, 16), nullptr, 0), kMmSysErrNoError);
  // Destroys the device without calling Close. Even so, and though nothing was played, the output
  // must be left as a readable WAV file.
  out.reset();
  WaveFormat format;
  std::vector<std::uint8_t> data;
  EXPECT_TRUE(testing::ReadPcmWav(dir / "out.wav", &format, &data));
}

}  // namespace
}  // namespace plx
