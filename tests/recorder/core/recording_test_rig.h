// A recorder and a player on virtual audio over a real file system in a temporary folder,
// for the engine tests: the recordings are host files that sox and ffprobe can read.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "audio_helpers.h"
#include "common/wave_file.h"
#include "common/wave_out_device.h"
#include "platform/audio.h"
#include "platform/audio_backends.h"
#include "platform/context.h"
#include "platform/device.h"
#include "platform/fs.h"
#include "platform/fs_device.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "recorder/core/playback_engine.h"
#include "recorder/core/recording_engine.h"
#include "recorder/core/transport_state.h"
#include "recorder/core/wave_in_device.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace plx::testing {

struct FormatCase {
  const char* name;
  std::uint32_t rate;  // timing pair: sample rate, or 1625 for GSM
  std::uint32_t bits;  // bits per sample, or 8 for GSM
  bool isGsm;
  std::uint32_t sampleRate() const { return isGsm ? 8000 : rate; }
  std::uint32_t byteRate() const { return rate * bits / 8; }
  std::uint32_t block() const { return isGsm ? 1625 : 1024; }
};

inline void PrintTo(const FormatCase& format, std::ostream* out) { *out << format.name; }

inline constexpr FormatCase kAllFormats[] = {
    {"Pcm8k8", 8000, 8, false},     {"Pcm8k16", 8000, 16, false},   {"Pcm11k8", 11025, 8, false},
    {"Pcm11k16", 11025, 16, false}, {"Pcm22k8", 22050, 8, false},   {"Pcm22k16", 22050, 16, false},
    {"Pcm44k8", 44100, 8, false},   {"Pcm44k16", 44100, 16, false}, {"Gsm610", 1625, 8, true},
};

inline std::uint32_t Le32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// A WAV file written by hand, independent of the engine's own header code.
inline std::vector<std::uint8_t> WavBytes(const FormatCase& format,
                                          const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  out.reserve(52 + data.size());
  auto put16 = [&](std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
  };
  auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  const auto size = static_cast<std::uint32_t>(data.size());
  tag("RIFF");
  put32(size + (format.isGsm ? 44 : 36));
  tag("WAVE");
  tag("fmt ");
  if (format.isGsm) {
    put32(24);
    put16(0x31), put16(1), put32(8000), put32(1625), put16(65), put16(0), put16(2), put16(320);
    put32(0);
  } else {
    put32(16);
    put16(1), put16(1), put32(format.rate), put32(format.byteRate()), put16(format.bits / 8);
    put16(format.bits);
  }
  tag("data");
  put32(size);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Hears the engines and lets a test act at a chosen block or chunk.
class ScriptedListener : public TransportListener {
 public:
  std::function<void(std::uint64_t captured, bool kept)> onBlock;
  std::function<void(std::uint32_t offset)> onPosition;

  void OnBlockCaptured(std::uint64_t captured, bool kept) override {
    if (onBlock) onBlock(captured, kept);
  }
  void OnPlayPosition(std::uint32_t offset) override {
    {
      std::lock_guard lock(mutex_);
      positions_.push_back(offset);
    }
    if (onPosition) onPosition(offset);
  }
  void OnPlaybackPassEnded() override { ++passesEnded; }
  void OnRecordingPassEndedByItself() override { ++recordingsEndedByThemselves; }

  std::vector<std::uint32_t> positions() {
    std::lock_guard lock(mutex_);
    return positions_;
  }
  std::atomic<int> passesEnded{0};
  std::atomic<int> recordingsEndedByThemselves{0};

 private:
  std::mutex mutex_;
  std::vector<std::uint32_t> positions_;
};

inline VirtualAudioOptions FastAudio(VirtualSourceFactory source = PositionSource()) {
  VirtualAudioOptions options;
  options.realTime = false;
  options.source = std::move(source);
  return options;
}

// device.ini of a device with a storage card "\\SD Card" in its folder card/.
inline constexpr const char* kDeviceWithCard =
    "[device]\noem = Test\n[card SD Card]\nfolder = card\ninserted = yes\n";

// The file system of a device folder made at deviceDir ("\\" is deviceDir/fs), with
// device.ini as given (a plain device when empty).
inline std::unique_ptr<FileSystem> MakeTestFileSystem(const std::string& deviceDir,
                                                      const std::string& ini = "") {
  const DevicePaths paths = DevicePaths::For(deviceDir);
  std::filesystem::create_directories(paths.fs);
  std::filesystem::create_directories(paths.run);
  std::filesystem::create_directories(deviceDir + "/card");
  if (!ini.empty()) {
    std::ofstream(paths.ini, std::ios::trunc) << ini;
  } else if (!std::filesystem::exists(paths.ini)) {
    std::ofstream(paths.ini) << "[device]\noem = Test\n";
  }
  IniFile config;
  config.Load(paths.ini);
  return MakeDeviceFileSystem(paths, config);
}

class EngineRig {
 public:
  explicit EngineRig(
      VirtualAudioOptions options = FastAudio(),
      std::function<std::unique_ptr<FileSystem>(std::unique_ptr<FileSystem>)> wrapFs = nullptr,
      const std::string& deviceIni = "")
      : played(std::make_shared<PlayedAudio>()) {
    if (!options.sink) options.sink = MemorySink(played);
    fs = MakeTestFileSystem(dir.path(), deviceIni);
    if (wrapFs) fs = wrapFs(std::move(fs));
    audio = MakeVirtualAudio(std::move(options));
    platform.fs = *fs;
    platform.audio = *audio;
    platform.messageBoxes = boxes;
    file = std::make_unique<WaveFile>(platform);
    in = std::make_unique<WaveInDevice>(platform);
    out = std::make_unique<WaveOutDevice>(platform);
    recorder = std::make_unique<RecordingEngine>(platform, state, *file, *in, nullptr, &listener);
    player = std::make_unique<PlaybackEngine>(platform, state, *file, *out, nullptr, &listener);
  }
  ~EngineRig() {
    recorder.reset();
    player.reset();
    file->Close();
  }

  void UseFormat(const FormatCase& format) {
    state.rate = format.rate;
    state.bits = format.bits;
    state.isGsm = format.isGsm;
  }
  static std::u16string Path(const std::string& name) { return u"\\" + W(name); }
  std::string HostPath(const std::string& name) { return fs->HostPath(Path(name)); }

  // A new recording: the created file, then one pass of `blocks` captured blocks.
  void RecordNew(const std::string& name, std::uint64_t blocks,
                 std::function<void(std::uint64_t)> atBlock = nullptr) {
    file->Create(Path(name), state.isGsm);
    file->Close();
    Record(name, blocks, std::move(atBlock));
  }
  // One pass on an existing file, as appendMode and overwriteOffset say.
  void Record(const std::string& name, std::uint64_t blocks,
              std::function<void(std::uint64_t)> atBlock = nullptr) {
    listener.onBlock = [this, blocks, atBlock](std::uint64_t captured, bool) {
      if (atBlock) atBlock(captured);
      if (captured >= blocks) state.recording = false;
    };
    recorder->StartRecordingPass(Path(name));
    WaitForPass();
    recorder->StopRecordingPass(std::chrono::milliseconds(1));
    listener.onBlock = nullptr;
  }

  // Plays the file from its start; `atChunk` may steer the pass.
  void Play(const std::string& name, std::function<void(std::uint32_t)> atChunk = nullptr,
            const std::u16string& locationLabel = u"Main Memory") {
    file->Reopen(Path(name), state.isGsm);
    listener.onPosition = std::move(atChunk);
    player->StartPlaybackPass(locationLabel);
    WaitForPass();
    player->StopPlaybackPass(true, std::chrono::milliseconds(1));
    listener.onPosition = nullptr;
  }

  void WaitForPass() {
    while (!state.passFinished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A recording pass that nobody stops: true once it has said it ended by itself (within
  // a bound far beyond any slowness).
  bool WaitUntilRecordingEndsByItself() {
    for (int i = 0; i < 20000 && listener.recordingsEndedByThemselves == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return listener.recordingsEndedByThemselves == 1;
  }

  std::vector<std::uint8_t> ReadFile(const std::string& name) {
    std::ifstream in(HostPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(HostPath(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  int CountShown(const std::string& text) {
    int n = 0;
    for (const auto& shown : boxes.shown()) n += shown.text == text;
    return n;
  }
  // Messages whose text begins with prefix (a title line and its details).
  int CountShownStarting(const std::string& prefix) {
    int n = 0;
    for (const auto& shown : boxes.shown()) n += shown.text.rfind(prefix, 0) == 0;
    return n;
  }

  TempDir dir;
  std::unique_ptr<FileSystem> fs;
  RecordingMessageBoxes boxes;
  std::shared_ptr<PlayedAudio> played;
  std::unique_ptr<AudioSystem> audio;
  testing::TestPlatform platformFakes;
  Platform& platform = platformFakes.platform;
  TransportState state;
  ScriptedListener listener;
  std::unique_ptr<WaveFile> file;
  std::unique_ptr<WaveInDevice> in;
  std::unique_ptr<WaveOutDevice> out;
  std::unique_ptr<RecordingEngine> recorder;
  std::unique_ptr<PlaybackEngine> player;
};

}  // namespace plx::testing
