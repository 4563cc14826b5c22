/*
 * Reads a WAV file into memory, finds its format and samples, and plays them to the end on a wave
 * output device. ParsePcmWav leaves a pointer into the file's bytes; Play shortens that range,
 * copies it into the buffer for the device and sleeps until Played::Callback reports the buffer
 * done. The callback state, header and buffer are locals of Play, so they must stay in place until
 * the device has finished with them and is closed.
 */
#include "daemon/notification_sound.h"

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/text.h"

namespace plx::host {
namespace {

constexpr std::uint32_t kMaxSeconds = 10;
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

// The top byte is cast before its shift: as an int, a value of 0x80 or more moved up 24 bits would
// not fit.
std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// data points into the vector given to ParsePcmWav, so it holds only while that vector lives
// unchanged.
struct PcmSound {
  WaveFormat format;
  const std::uint8_t* data = nullptr;
  std::size_t length = 0;
};

// The format and audio of a PCM WAV file, found by a walk of its chunks within the file.
bool ParsePcmWav(const std::vector<std::uint8_t>& bytes, PcmSound* sound, std::string* why) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    *why = "not a WAV file";
    return false;
  }
  bool haveFormat = false;
  std::size_t at = 12;
  // A chunk header takes 8 bytes; this test also keeps body within the file, so available cannot
  // wrap below zero.
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = Le32(bytes.data() + at + 4);
    const std::size_t body = at + 8;
    const std::size_t available = bytes.size() - body;
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16 && available >= 16) {
      const std::uint8_t* f = bytes.data() + body;
      const std::uint16_t tag = Le16(f), channels = Le16(f + 2), bits = Le16(f + 14);
      const std::uint32_t rate = Le32(f + 4);
      if (tag != kWaveFormatPcm || channels < 1 || channels > 2 || (bits != 8 && bits != 16) ||
          rate < 1000 || rate > 192000) {
        *why = "not a PCM sound of 8 or 16 bits";
        return false;
      }
      sound->format = WaveFormat::Pcm(rate, bits, channels);
      haveFormat = true;
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      // Without a format the samples have no meaning, so audio ahead of its "fmt " chunk is
      // refused.
      if (!haveFormat) break;
      sound->data = bytes.data() + body;
      // A size beyond the end of the file is cut to what is there, then to whole sample frames:
      // with a blockAlign of 4, 1003 bytes become 1000.
      sound->length = std::min<std::size_t>(size, available);
      sound->length -= sound->length % sound->format.blockAlign;
      return true;
    }
    if (size > available) break;
    // Chunks are padded to an even length: one of 5 bytes moves the walk on by 6.
    at = body + size + (size & 1);
  }
  *why = "no sound in the file";
  return false;
}

struct Played {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  static void Callback(std::uintptr_t instance, std::uint32_t message, std::uintptr_t,
                       std::uintptr_t) {
    if (message != kWomDone) return;
    auto* self = reinterpret_cast<Played*>(instance);
    // Notifying under the lock keeps Played alive: Play cannot return from its wait, and destroy
    // it, before this lock is released.
    std::lock_guard lock(self->mutex);
    self->done = true;
    self->changed.notify_all();
  }
};

}  // namespace

std::string NotificationSound::Play(const std::u16string& path) {
  std::unique_ptr<FileStream> stream = fs_.Open(path, OpenMode::kRead);
  if (!stream) return "cannot open " + N(path);
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[8192];
  // A longer file is not refused; reading just stops at the limit.
  while (bytes.size() < kMaxFileBytes) {
    const std::size_t n = stream->Read(chunk, sizeof chunk);
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  stream.reset();
  PcmSound sound;
  std::string why;
  if (!ParsePcmWav(bytes, &sound, &why)) return N(path) + ": " + why;
  // With avgBytesPerSec at 44100, the limit is 441000 bytes.
  sound.length = std::min<std::size_t>(sound.length, kMaxSeconds * sound.format.avgBytesPerSec);
  if (sound.length == 0) return N(path) + ": no sound in the file";

  Played played;
  std::unique_ptr<WaveOut> device;
  const WaveResult opened =
      audio_.OpenWaveOut(&device, kWaveMapper, sound.format, &Played::Callback,
                         reinterpret_cast<std::uintptr_t>(&played));
  if (opened != kMmSysErrNoError) return "the speaker does not open: " + audio_.LastErrorDetail();
  WaveHeader header;
  std::vector<std::uint8_t> data(sound.data, sound.data + sound.length);
  header.data = data.data();
  header.bufferLength = static_cast<std::uint32_t>(data.size());
  std::string result;
  if (device->PrepareHeader(&header) != kMmSysErrNoError ||
      device->Write(&header) != kMmSysErrNoError) {
    result = "the speaker refused the sound";
    // No wait on this path: a refused buffer may never bring a done message.
    device->Reset();
  } else {
    std::unique_lock lock(played.mutex);
    // The predicate covers a sound that finished before the wait began, as well as spurious
    // wakeups.
    played.changed.wait(lock, [&] { return played.done; });
  }
  device->UnprepareHeader(&header);
  device->Close();
  return result;
}

}  // namespace plx::host
