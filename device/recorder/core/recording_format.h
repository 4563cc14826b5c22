// The format of the recording that the record/playback screen opens, chosen before any
// pass: from the settings' audio type, or from the header of an existing file.
#pragma once

#include <cstdint>
#include <string>

#include "recorder/core/transport_state.h"

namespace plx {

class WaveFile;

// rate, bits and isGsm of the settings' audioType; an unknown id counts as 8000 Hz 8 bit.
void ChooseRecordingFormat(TransportState& state, std::uint32_t audioType);

// For an existing recording: opens path with the GSM flag already in state, closes it
// again and takes the format from its header (tag 0x31: GSM 6.10; any other: PCM with
// the header's rate and bits). False, leaving state as it was, when the file does not open.
bool ChooseRecordingFormatOfFile(TransportState& state, WaveFile& file, const std::u16string& path);

}  // namespace plx
