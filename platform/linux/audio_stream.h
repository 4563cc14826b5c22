// The open wave devices of every back end: a queue of the program's buffers and one
// audio thread that moves them through a port and hands each back with its callback.
#pragma once

#include <memory>

#include "audio_port.h"

namespace plx {

std::unique_ptr<WaveIn> MakeQueuedWaveIn(std::unique_ptr<AudioPort> port, WaveCallback callback,
                                         std::uintptr_t instance);
std::unique_ptr<WaveOut> MakeQueuedWaveOut(std::unique_ptr<AudioPort> port, WaveCallback callback,
                                           std::uintptr_t instance);

}  // namespace plx
