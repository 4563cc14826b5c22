// Waveform audio: capture and render devices that take the program's buffers, fill or
// play them on the platform's audio thread and hand them back with a callback.
//
// The model is the handheld's: a device is opened with a wave format and a device id (or
// the wave mapper, which picks a device and also codes GSM 06.10); the program prepares
// buffer headers, queues them, and learns of each finished buffer through the callback,
// which runs on the device's own audio thread. A device that needs no time to move data (an
// unpaced virtual one) has no audio thread: the callback then runs on the program thread
// whose call let the buffer move, before that call returns. Results are the handheld's
// multimedia error codes below; nothing throws.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plx {

using WaveResult = std::uint32_t;

inline constexpr WaveResult kMmSysErrNoError = 0;
inline constexpr WaveResult kMmSysErrError = 1;        // unspecified (see LastErrorDetail)
inline constexpr WaveResult kMmSysErrBadDeviceId = 2;  // no device with that id
inline constexpr WaveResult kMmSysErrNotEnabled = 3;
inline constexpr WaveResult kMmSysErrAllocated = 4;  // the device is busy
inline constexpr WaveResult kMmSysErrInvalidHandle = 5;
inline constexpr WaveResult kMmSysErrNoDriver = 6;  // no sound hardware behind the device
inline constexpr WaveResult kMmSysErrNoMemory = 7;
inline constexpr WaveResult kMmSysErrNotSupported = 8;
inline constexpr WaveResult kMmSysErrInvalidParameter = 11;
inline constexpr WaveResult kWaveErrBadFormat = 32;     // the device does not take the format
inline constexpr WaveResult kWaveErrStillPlaying = 33;  // buffers are still queued
inline constexpr WaveResult kWaveErrUnprepared = 34;    // the header is not prepared

// The device id that lets the platform choose: the first device that takes the format;
// the only id on which GSM 06.10 is accepted.
inline constexpr std::uint32_t kWaveMapper = 0xFFFFFFFFu;

inline constexpr std::uint16_t kWaveFormatPcm = 0x0001;
inline constexpr std::uint16_t kWaveFormatGsm610 = 0x0031;

// GSM 06.10 as recordings carry it: 8000 Hz mono, 65-byte blocks of 320 samples (two
// frames of 160), 1625 bytes per second.
inline constexpr std::uint32_t kGsmBlockBytes = 65;
inline constexpr std::uint32_t kGsmSamplesPerBlock = 320;

struct WaveFormat {
  std::uint16_t formatTag = kWaveFormatPcm;
  std::uint16_t channels = 1;
  std::uint32_t samplesPerSec = 8000;
  std::uint32_t avgBytesPerSec = 8000;
  std::uint16_t blockAlign = 1;
  std::uint16_t bitsPerSample = 8;
  std::uint16_t extraSize = 0;        // bytes of format-specific data that follow
  std::uint16_t samplesPerBlock = 0;  // the two extra bytes of GSM 06.10 (320)

  static WaveFormat Pcm(std::uint32_t rate, std::uint16_t bits, std::uint16_t channels = 1);
  static WaveFormat Gsm610();
};

// Header flags.
inline constexpr std::uint32_t kWaveHeaderDone = 0x01;
inline constexpr std::uint32_t kWaveHeaderPrepared = 0x02;
inline constexpr std::uint32_t kWaveHeaderInQueue = 0x10;

// One buffer as it travels between the program and a device. The program sets data,
// bufferLength and user; the device sets bytesRecorded (capture) and the done and
// in-queue flags, and publishes them before the done callback.
struct WaveHeader {
  std::uint8_t* data = nullptr;
  std::uint32_t bufferLength = 0;  // capture: room to fill; render: bytes to play
  std::uint32_t bytesRecorded = 0;
  std::uintptr_t user = 0;  // the program's own field
  std::atomic<std::uint32_t> flags{0};
};

// Callback messages.
inline constexpr std::uint32_t kWomOpen = 0x3BB;
inline constexpr std::uint32_t kWomClose = 0x3BC;
inline constexpr std::uint32_t kWomDone = 0x3BD;
inline constexpr std::uint32_t kWimOpen = 0x3BE;
inline constexpr std::uint32_t kWimClose = 0x3BF;
inline constexpr std::uint32_t kWimData = 0x3C0;

// Runs on the device's audio thread (or the program thread, see above) with the instance
// value given at open. For the done messages param1 is the WaveHeader*, otherwise 0. It
// must not call the device back, nor wait for a lock the program holds around its calls.
using WaveCallback = void (*)(std::uintptr_t instance, std::uint32_t message, std::uintptr_t param1,
                              std::uintptr_t param2);

// An open capture device. Calls come from one program thread at a time.
class WaveIn {
 public:
  virtual ~WaveIn() = default;  // resets and closes what is still open
  // Checks the header and marks it prepared.
  virtual WaveResult PrepareHeader(WaveHeader* header) = 0;
  // kWaveErrStillPlaying while the header is queued.
  virtual WaveResult UnprepareHeader(WaveHeader* header) = 0;
  // Queues a prepared header to be filled; filling begins with Start.
  virtual WaveResult AddBuffer(WaveHeader* header) = 0;
  virtual WaveResult Start() = 0;
  // Stops capture and returns every queued buffer as done (the one being filled with the
  // bytes it has); the callbacks have run when it returns.
  virtual WaveResult Reset() = 0;
  // kWaveErrStillPlaying while buffers are queued; otherwise ends the audio thread after
  // the close message. The object may then only be destroyed.
  virtual WaveResult Close() = 0;
};

// An open render device. Calls come from program threads; Reset may come from another
// thread than the writer's.
class WaveOut {
 public:
  virtual ~WaveOut() = default;
  virtual WaveResult PrepareHeader(WaveHeader* header) = 0;
  virtual WaveResult UnprepareHeader(WaveHeader* header) = 0;
  // Queues a prepared header to be played after the ones already queued.
  virtual WaveResult Write(WaveHeader* header) = 0;
  virtual WaveResult Pause() = 0;
  virtual WaveResult Restart() = 0;
  // Stops playback and returns every queued buffer as done before it returns; a pause
  // stays in force.
  virtual WaveResult Reset() = 0;
  // Left channel in the low 16 bits, right channel in the high 16 bits.
  virtual WaveResult SetVolume(std::uint32_t level) = 0;
  virtual WaveResult GetVolume(std::uint32_t* level) = 0;
  virtual WaveResult Close() = 0;
};

// The audio service of a device.
class AudioSystem {
 public:
  virtual ~AudioSystem() = default;
  virtual std::uint32_t WaveInDeviceCount() = 0;
  virtual std::uint32_t WaveOutDeviceCount() = 0;
  // Opens capture device `deviceId` (or kWaveMapper). On success *device holds it and the
  // open message has been or will be delivered on the audio thread. On failure *device
  // stays empty: kMmSysErrBadDeviceId, kWaveErrBadFormat (also GSM on a device id),
  // kMmSysErrNoDriver (no hardware), kMmSysErrAllocated, ...
  virtual WaveResult OpenWaveIn(std::unique_ptr<WaveIn>* device, std::uint32_t deviceId,
                                const WaveFormat& format, WaveCallback callback,
                                std::uintptr_t instance) = 0;
  virtual WaveResult OpenWaveOut(std::unique_ptr<WaveOut>* device, std::uint32_t deviceId,
                                 const WaveFormat& format, WaveCallback callback,
                                 std::uintptr_t instance) = 0;
  // The back end's own names of its devices, one line each, for status displays.
  virtual std::vector<std::string> DescribeDevices() = 0;
  // Why the calling thread's last open failed, naming the device the way the back end
  // knows it and in its words ("ALSA device \"default\": No such file or directory");
  // "" after an open that succeeded. Opens on other threads do not change it.
  virtual std::string LastErrorDetail() = 0;
};

}  // namespace plx
