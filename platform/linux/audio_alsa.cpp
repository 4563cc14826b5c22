// The ALSA back end: the host's microphone and speaker.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "audio_port.h"
#include "platform/audio_backends.h"

namespace plx {
namespace {

// alsa-lib prints its configuration errors to stderr; the back end reports through its
// results instead.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The alsa-lib error handler is one setting for the whole process. Both the AlsaAudioSystem
// constructor and ListAlsaDevices come through here, and whichever runs first installs it.
void SilenceAlsaOnce() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(QuietAlsa); });
}

// ALSA returns errors as negative errno values, hence the sign change before the switch. A code
// not listed here becomes the general error.
WaveResult FromAlsaOpenError(int error) {
  switch (-error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EINVAL:  // a card number that does not exist
      return kMmSysErrNoDriver;
    case EBUSY:
    case EAGAIN:
      return kMmSysErrAllocated;
    case ENOMEM:
      return kMmSysErrNoMemory;
    default:
      return kMmSysErrError;
  }
}

// Scales 16-bit or 8-bit samples by the handheld's two-channel volume word.
void ApplyVolume(const WaveFormat& pcm, std::uint32_t level, std::uint8_t* data,
                 std::size_t bytes) {
  // The low half of the word is the left gain and the high half the right: 0x8000FFFF plays the
  // left channel in full and the right at about half.
  std::uint32_t left = level & 0xFFFF;
  std::uint32_t right = level >> 16;
  std::size_t width = pcm.bitsPerSample / 8;
  for (std::size_t at = 0, i = 0; at + width <= bytes; at += width, ++i) {
    // Mono takes the left gain alone. In stereo the odd samples are the right channel, which holds
    // only if data starts on a frame boundary.
    std::uint32_t gain = (pcm.channels == 2 && i % 2 == 1) ? right : left;
    if (width == 1) {
      // 8-bit samples are unsigned around 128, so they are centred before scaling: 228 at gain
      // 32768 becomes 100 * 32768 / 65535 = 50, stored as 178.
      int v = (data[at] - 128) * static_cast<int>(gain) / 65535;
      data[at] = static_cast<std::uint8_t>(v + 128);
    } else {
      auto s = static_cast<std::int16_t>(data[at] | (data[at + 1] << 8));
      // The extreme product, -32768 * 65535 = -2147450880, just fits a 32-bit int, so a gain wider
      // than 16 bits would overflow here.
      int v = s * static_cast<int>(gain) / 65535;
      data[at] = static_cast<std::uint8_t>(v & 0xFF);
      data[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
  }
}

// The device works without blocking and the port waits for it with snd_pcm_wait, so a
// device that stops moving data cannot hold the audio thread (and a Reset) for ever.
constexpr int kStallMs = 2000;

// Owns an open PCM handle from construction to destruction. Once the device fails beyond recovery,
// broken_ stays set and the port only keeps time.
class AlsaPort : public AudioPort {
 public:
  AlsaPort(snd_pcm_t* pcm, const WaveFormat& format, bool capture)
      : pcm_(pcm), format_(format), capture_(capture) {}
  ~AlsaPort() override { snd_pcm_close(pcm_); }

  // Moves whole frames until the request is met or the device is given up; whatever is left then
  // passes as silence in real time.
  void Transfer(std::uint8_t* data, std::size_t bytes) override {
    const std::uint8_t* out = data;
    // Scaling happens in a copy, so the caller's buffer keeps its samples. At full volume on both
    // channels the copy is skipped.
    if (!capture_ && volume_ != 0xFFFFFFFFu) {
      scratch_.assign(data, data + bytes);
      ApplyVolume(format_, volume_, scratch_.data(), bytes);
      out = scratch_.data();
    }
    snd_pcm_uframes_t frames = bytes / format_.blockAlign;
    snd_pcm_uframes_t done = 0;
    // A nonblocking read or write may move fewer frames than asked, so the loop resumes at frame
    // `done` until the count is reached.
    while (done < frames && !broken_) {
      snd_pcm_sframes_t n =
          capture_ ? snd_pcm_readi(pcm_, data + done * format_.blockAlign, frames - done)
                   : snd_pcm_writei(pcm_, out + done * format_.blockAlign, frames - done);
      if (n >= 0) {
        done += static_cast<snd_pcm_uframes_t>(n);
      } else if (n == -EAGAIN) {
        // Waits for the device, but not for ever: a device that stops moving data
        // (suspended, unplugged) counts as gone.
        int ready = snd_pcm_wait(pcm_, kStallMs);
        // Zero from snd_pcm_wait means the time ran out, which ends the device's use. A negative
        // result may be an overrun or a suspend, so recovery is tried first and the loop then goes
        // round again.
        if (ready == 0 || (ready < 0 && snd_pcm_recover(pcm_, ready, 1) < 0)) broken_ = true;
      } else if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) {
        broken_ = true;
      }
    }
    if (done < frames) {
      // The device has gone: go on in real time with silence, so that the program
      // neither hangs nor records at full speed.
      std::size_t rest = (frames - done) * format_.blockAlign;
      if (capture_) std::memset(data + done * format_.blockAlign, SilenceByte(format_), rest);
      // The sleep lasts as long as the missing bytes would play: 320 bytes at 16000 bytes per
      // second give 20000 microseconds. The 64-bit cast keeps the multiplication from overflowing
      // where size_t has 32 bits.
      std::this_thread::sleep_for(std::chrono::microseconds(static_cast<std::int64_t>(rest) *
                                                            1'000'000 / format_.avgBytesPerSec));
    }
  }
  std::size_t PieceBytes() const override { return PieceFor(format_); }
  std::size_t Granularity() const override { return format_.blockAlign; }
  void Drop() override {
    if (broken_) return;
    // snd_pcm_drop leaves the stream stopped and unprepared, so it must be prepared again before
    // the next Transfer can read or write.
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
  }
  // Lets the device play what it holds, for no longer than that should take.
  void Finish() override {
    if (capture_ || broken_) return;
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm_, &delay) == 0 && delay > 0) {
      // The delay is counted in frames, and the wait is capped at two seconds' worth: 1600 frames
      // at 8000 Hz sleep for 200 ms.
      auto frames = std::min<snd_pcm_sframes_t>(delay, format_.samplesPerSec * 2);
      std::this_thread::sleep_for(
          std::chrono::microseconds(frames * 1'000'000 / format_.samplesPerSec));
    }
  }
  void SetVolume(std::uint32_t level) override { volume_ = level; }

 private:
  snd_pcm_t* const pcm_;
  const WaveFormat format_;
  const bool capture_;
  // Set by Transfer and never cleared. From then on Transfer makes no ALSA calls, and Drop and
  // Finish return at once.
  bool broken_ = false;
  std::uint32_t volume_ = 0xFFFFFFFFu;
  // A member rather than a local, so that its storage is reused from piece to piece.
  std::vector<std::uint8_t> scratch_;
};

// Maps device ids to configured ALSA names: at most one capture device, and one render device for
// each entry of options_.render, with the id as its index.
class AlsaAudioSystem : public PortAudioSystem {
 public:
  explicit AlsaAudioSystem(AlsaAudioOptions options) : options_(std::move(options)) {
    SilenceAlsaOnce();
  }

  std::uint32_t WaveInDeviceCount() override { return options_.capture.empty() ? 0 : 1; }
  std::uint32_t WaveOutDeviceCount() override {
    return static_cast<std::uint32_t>(options_.render.size());
  }

  std::vector<std::string> DescribeDevices() override {
    std::vector<std::string> lines;
    if (!options_.capture.empty()) lines.push_back("alsa capture 0: " + options_.capture);
    for (std::size_t i = 0; i < options_.render.size(); ++i)
      lines.push_back("alsa render " + std::to_string(i) + ": " + options_.render[i]);
    // The indented lines list what ALSA itself reports, whether or not it is configured here.
    for (const std::string& line : ListAlsaDevices()) lines.push_back("  " + line);
    return lines;
  }

 protected:
  // The id is ignored because there is at most one capture device, so a valid id can only be 0.
  WaveResult OpenCapturePort(std::uint32_t, const WaveFormat& pcm,
                             std::unique_ptr<AudioPort>* port) override {
    return Open(options_.capture, SND_PCM_STREAM_CAPTURE, pcm, port);
  }
  WaveResult OpenRenderPort(std::uint32_t deviceId, const WaveFormat& pcm,
                            std::unique_ptr<AudioPort>* port) override {
    // The index is not checked here: PortAudioSystem compares it with WaveOutDeviceCount before
    // calling.
    return Open(options_.render[deviceId], SND_PCM_STREAM_PLAYBACK, pcm, port);
  }

 private:
  WaveResult Open(const std::string& name, snd_pcm_stream_t stream, const WaveFormat& pcm,
                  std::unique_ptr<AudioPort>* port) {
    snd_pcm_t* handle = nullptr;
    // Opened without blocking, so that a busy or absent server cannot hang the caller.
    int error = snd_pcm_open(&handle, name.c_str(), stream, SND_PCM_NONBLOCK);
    if (error < 0) {
      SetErrorDetail("ALSA device \"" + name + "\": " + snd_strerror(error));
      return FromAlsaOpenError(error);
    }
    // The 1 lets ALSA resample when the hardware lacks the rate. Latency is passed in
    // microseconds, so 200 ms becomes 200000. The sample formats match the layouts ApplyVolume
    // works on.
    error = snd_pcm_set_params(handle,
                               pcm.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE,
                               SND_PCM_ACCESS_RW_INTERLEAVED, pcm.channels, pcm.samplesPerSec, 1,
                               options_.latencyMs * 1000);
    if (error < 0) {
      SetErrorDetail("ALSA device \"" + name + "\" does not take " + DescribePcm(pcm) + ": " +
                     snd_strerror(error));
      // No AlsaPort owns the handle yet, so this path has to close it itself.
      snd_pcm_close(handle);
      return kWaveErrBadFormat;
    }
    *port = std::make_unique<AlsaPort>(handle, pcm, stream == SND_PCM_STREAM_CAPTURE);
    return kMmSysErrNoError;
  }

  const AlsaAudioOptions options_;
};

// alsa-lib hands over an allocated string, or null when the hint is absent; the string is copied
// and freed here. Line breaks become spaces because a description may span lines and each device
// gets one.
std::string HintText(void* hint, const char* id) {
  char* text = snd_device_name_get_hint(hint, id);
  if (!text) return "";
  std::string s = text;
  std::free(text);
  for (char& c : s)
    if (c == '\n') c = ' ';
  return s;
}

}  // namespace

std::unique_ptr<AudioSystem> MakeAlsaAudio(AlsaAudioOptions options) {
  return std::make_unique<AlsaAudioSystem>(std::move(options));
}

std::vector<std::string> ListAlsaDevices() {
  SilenceAlsaOnce();
  std::vector<std::string> lines;
  // Starting from -1 asks for the first card, and snd_card_next sets card back to -1 after the
  // last one.
  for (int card = -1; snd_card_next(&card) == 0 && card >= 0;) {
    char* name = nullptr;
    std::string text = "card " + std::to_string(card);
    if (snd_card_get_longname(card, &name) == 0 && name) {
      text += std::string(": ") + name;
      std::free(name);
    }
    lines.push_back(text);
  }
  void** hints = nullptr;
  if (snd_device_name_hint(-1, "pcm", &hints) == 0) {
    // The hint array ends with a null pointer. Entries without a name are passed over, as they
    // could not be opened by name.
    for (void** hint = hints; *hint; ++hint) {
      std::string name = HintText(*hint, "NAME");
      if (name.empty()) continue;
      // ALSA gives no IOID for a device that works in both directions, so such a line has no
      // bracketed part.
      std::string io = HintText(*hint, "IOID");
      std::string line = "pcm " + name;
      if (!io.empty()) line += " (" + io + ")";
      std::string description = HintText(*hint, "DESC");
      if (!description.empty()) line += ": " + description;
      lines.push_back(line);
    }
    snd_device_name_free_hint(hints);
  }
  return lines;
}

}  // namespace plx
