// GSM 06.10 behind the wave mapper: ports that code the 65-byte blocks of the WAV layout
// (two frames of 160 samples, 33 + 32 bytes) over an 8000 Hz 16-bit mono port.
#pragma once

#include <memory>

#include "audio_port.h"

namespace plx {

// The PCM format the coded ports need beneath them.
WaveFormat GsmCarrierFormat();
// True for the one GSM 06.10 format recordings use (8000 Hz mono, block align 65).
bool IsValidGsm(const WaveFormat& format);

// Capture: delivers whole blocks coded from `pcm`. Null when the coder cannot be made.
std::unique_ptr<AudioPort> MakeGsmEncodingPort(std::unique_ptr<AudioPort> pcm);
// Render: decodes whole blocks into `pcm`; a trailing part of a block is dropped.
std::unique_ptr<AudioPort> MakeGsmDecodingPort(std::unique_ptr<AudioPort> pcm);

}  // namespace plx
