#include "recorder/recordscreen/audio_screen_sounds.h"

#include <chrono>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "recorder/recordscreen/sound_resources.h"

namespace plx {
namespace {

// The resources have the 44-byte PCM header. (The header helpers of common/ and audio.h
// both define the GSM block constants, so this file reads the two fields itself.)
constexpr std::size_t kHeader = 44;

std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
  return v;
}

void OnDone(std::uintptr_t instance, std::uint32_t message, std::uintptr_t, std::uintptr_t) {
  if (message == kWomDone) reinterpret_cast<std::atomic<bool>*>(instance)->store(true);
}

}  // namespace

AudioScreenSounds::AudioScreenSounds(AudioSystem& audio, std::function<void()> beep)
    : audio_(audio), beep_(std::move(beep)) {}

AudioScreenSounds::~AudioScreenSounds() { Wait(); }

void AudioScreenSounds::Play(std::u16string_view resourceName) {
  std::vector<std::uint8_t> wav = SoundResource(resourceName);
  if (wav.size() <= kHeader) return;
  cut_ = true;
  Wait();
  cut_ = false;
  player_ = std::thread([this, wav = std::move(wav)]() mutable { PlayOnDevice(std::move(wav)); });
}

void AudioScreenSounds::WarningBeep() {
  if (beep_) beep_();
}

void AudioScreenSounds::InformationBeep() {
  if (beep_) beep_();
}

void AudioScreenSounds::Silence() {
  cut_ = true;
  Wait();
}

void AudioScreenSounds::Wait() {
  if (player_.joinable()) player_.join();
}

void AudioScreenSounds::PlayOnDevice(std::vector<std::uint8_t> wav) {
  std::atomic<bool> done{false};
  std::unique_ptr<WaveOut> device;
  WaveFormat format = WaveFormat::Pcm(Le(wav, 24, 4), static_cast<std::uint16_t>(Le(wav, 34, 2)));
  if (audio_.OpenWaveOut(&device, kWaveMapper, format, &OnDone,
                         reinterpret_cast<std::uintptr_t>(&done)) != kMmSysErrNoError ||
      !device) {
    return;  // the device is busy or missing: the screen goes on without the sound
  }
  WaveHeader header;
  header.data = wav.data() + kHeader;
  header.bufferLength = static_cast<std::uint32_t>(wav.size() - kHeader);
  bool queued = device->PrepareHeader(&header) == kMmSysErrNoError &&
                device->Write(&header) == kMmSysErrNoError;
  // At most a few seconds, less when the next sound cuts this one.
  for (int i = 0; queued && !done && !cut_ && i < 300; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  device->Reset();
  device->UnprepareHeader(&header);
  device->Close();
}

}  // namespace plx
