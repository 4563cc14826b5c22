// The audio service and the device wrappers, for units that also use the WAV header
// definitions: platform/audio.h and common/wave_header.h both declare
// plx::kGsmSamplesPerBlock (320, as 32 and as 16 bits), so the audio one is read under
// another name here. Include this before any other audio header.
#pragma once

#define kGsmSamplesPerBlock kAudioGsmSamplesPerBlock
#include "platform/audio.h"
#include "recorder/core/wave_in_device.h"
#include "recorder/core/wave_out_device.h"
#undef kGsmSamplesPerBlock
